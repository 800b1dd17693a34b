#pragma once
// State behaviours of the hero's skill states: entering the state puts the controller's
// integer "Skill" back to -1, so that the skill plays once; leaving a state that carries
// Attackend ends the skill on the model's event relay (for skills without an end event).
#include "engine/anim/StateMachineBehaviour.h"

class SkillEnd : public tv::StateMachineBehaviour {
 public:
  void OnStateEnter(tv::Animator& animator, const tv::AnimatorStateInfo& state) override;
};

class Attackend : public tv::StateMachineBehaviour {
 public:
  void OnStateEnter(tv::Animator& animator, const tv::AnimatorStateInfo& state) override;
  void OnStateExit(tv::Animator& animator, const tv::AnimatorStateInfo& state) override;
};

// Registers both under their names for the controller files; safe to call again.
void RegisterSkillStateBehaviours();
