/*
 * Clears the animator's "Skill" integer on entry to a skill state, so the same value does not
 * start the skill again. Attackend also reports the end on exit, through the PlayerAnimEvent on
 * the animator's object; without one, the report is skipped.
 */
#include "game/battle/SkillStateBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/battle/PlayerAnimEvent.h"

void SkillEnd::OnStateEnter(tv::Animator& animator, const tv::AnimatorStateInfo& /*state*/) {
  animator.SetInteger("Skill", -1);
}

void Attackend::OnStateEnter(tv::Animator& animator, const tv::AnimatorStateInfo& /*state*/) {
  animator.SetInteger("Skill", -1);
}

void Attackend::OnStateExit(tv::Animator& animator, const tv::AnimatorStateInfo& /*state*/) {
  if (PlayerAnimEvent* relay = animator.GetComponent<PlayerAnimEvent>()) relay->SkillEnd();
}

void RegisterSkillStateBehaviours() {
  tv::StateMachineBehaviours::Register<SkillEnd>("SkillEnd");
  tv::StateMachineBehaviours::Register<Attackend>("Attackend");
}
