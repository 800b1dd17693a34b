/*
 * Turns named animation events on a fighter's model into calls on the fighter above it. Awake
 * binds the hero or, failing that, the arena opponent, so at most one of the two handles is set
 * there and the relay methods try the hero first. PlayEffect differs, going to the slash effect
 * player. The same component swaps the weapon and shield models and gives the camera its point to
 * follow.
 */
#include "game/battle/PlayerAnimEvent.h"

#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/battle/CamFollow.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/PlayerNetWork.h"
#include "game/battle/Playermovement.h"
#include "game/battle/SlashEffectPlayer.h"
#include "platform/text/NumberText.h"

// The owners are looked up among the parents, so the model must already hang under its fighter
// when this runs. PlayerNetWork::SkinChange sees to that by passing its own object to Instantiate
// as the parent.
void PlayerAnimEvent::Awake() {
  if (auto* slash = gameObject().GetComponentInParent<SlashEffectPlayer>()) effecter = slash->handle<SlashEffectPlayer>();
  if (auto* hero = gameObject().GetComponentInParent<Playermovement>()) {
    player = hero->handle<Playermovement>();
  } else if (auto* opponent = gameObject().GetComponentInParent<PlayerNetWork>()) {
    playerNet = opponent->handle<PlayerNetWork>();
  }
}

void PlayerAnimEvent::LateUpdate() {
  // Read before the carry, so prepos holds the local position as the animation left it.
  prepos = transform().localPosition;
  CarryRootMotion(transform(), kRootMotionShare);
}

// The strings must match the event names set in the animation clips; an unknown name is dropped
// without a log entry.
void PlayerAnimEvent::OnAnimationEvent(std::string_view functionName, int intParameter) {
  if (functionName == "OnAttack") OnAttack();
  else if (functionName == "OnMeDistAttack") OnMeDistAttack();
  else if (functionName == "OnFrontDistAttack") OnFrontDistAttack();
  else if (functionName == "PlayEffect") PlayEffect(intParameter);
  else if (functionName == "PlayParticleEffect") PlayParticleEffect(intParameter);
  else if (functionName == "OnHealMe") OnHealMe();
  else if (functionName == "OnSkillObj") OnSkillObj(intParameter);
  else if (functionName == "SkillEnd") SkillEnd();
}

// Only direct children are searched. A model without a RigPelvis there is followed by its own root
// object.
void PlayerAnimEvent::SetCam() {
  if (!CamFollow::current) return;
  tv::GameObject* pelvis = nullptr;
  for (tv::GameObject* child : gameObject().children())
    if (child->name == "RigPelvis") {
      pelvis = child;
      break;
    }
  CamFollow::current->Pelvistarget = (pelvis ? pelvis : &gameObject())->handle();
}

void PlayerAnimEvent::Mount(const tv::Handle<tv::GameObject>& mount, std::string_view folder, int index) {
  tv::GameObject* point = mount.Get();
  if (!point) return;
  // Works on a copy of the child list, because destroying children may alter the original during
  // the walk.
  const std::vector<tv::GameObject*> old = point->children();
  for (tv::GameObject* child : old) tv::Destroy(child);
  // The index is the last part of the path: weapon 7 loads EquipItem/R/7. The mount has been
  // emptied by now, so it stays bare when no template is found.
  const std::string path = std::string(folder) + tv::text::FormatInt(index);
  if (auto prefab = tv::Resources::Load<tv::TemplateRef>(path))
    prefab->Instantiate(point->transform().position(), point->transform().rotation(), point);
}

void PlayerAnimEvent::ChangeWeapon(int index) { Mount(Weapontrans, "EquipItem/R/", index); }

void PlayerAnimEvent::ChangeShiled(int index) { Mount(Shiledtrans, "EquipItem/L/", index); }

void PlayerAnimEvent::OnAttack() {
  if (player) player->OnAttack();
  else if (playerNet) playerNet->OnAttack();
}

void PlayerAnimEvent::OnMeDistAttack() {
  if (player) player->OnMeDistAttack();
  else if (playerNet) playerNet->OnMeDistAttack();
}

void PlayerAnimEvent::OnFrontDistAttack() {
  if (player) player->OnFrontDistAttack();
  else if (playerNet) playerNet->OnFrontDistAttack();
}

void PlayerAnimEvent::PlayEffect(int index) {
  if (effecter) effecter->Play(index);
}

void PlayerAnimEvent::PlayParticleEffect(int index) {
  if (player) player->PlayParticleEffect(index);
  else if (playerNet) playerNet->PlayParticleEffect(index);
}

void PlayerAnimEvent::OnHealMe() {
  if (player) player->OnHealMe();
  else if (playerNet) playerNet->OnHealMe();
}

void PlayerAnimEvent::OnSkillObj(int index) {
  if (player) player->OnSkillObject(index);
  else if (playerNet) playerNet->OnSkillObject(index);
}

void PlayerAnimEvent::SkillEnd() {
  if (player) player->SkillEnd();
  else if (playerNet) playerNet->SkillEnd();
}
