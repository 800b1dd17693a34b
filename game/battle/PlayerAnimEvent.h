#pragma once
// The relay on a hero or arena-opponent model: it hands the model's animation events to its
// fighter, mounts weapon and shield models, points the camera at the model, and carries the
// model's root motion over to the fighter's object.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class SlashEffectPlayer;
class Playermovement;
class PlayerNetWork;

class PlayerAnimEvent : public tv::Component, public tv::AnimationEventReceiver {
 public:
  static constexpr float kRootMotionShare = 0.4f;

  tv::Handle<SlashEffectPlayer> effecter;
  tv::Handle<Playermovement> player;
  tv::Handle<PlayerNetWork> playerNet;
  tv::Vector3 prepos;
  tv::Handle<tv::GameObject> Weapontrans;
  tv::Handle<tv::GameObject> Shiledtrans;

  void Awake() override;
  void LateUpdate() override;
  void OnAnimationEvent(std::string_view functionName, int intParameter) override;

  void SetCam();
  void ChangeWeapon(int index);
  void ChangeShiled(int index);

  // The animation events.
  void OnAttack();
  void OnMeDistAttack();
  void OnFrontDistAttack();
  void PlayEffect(int index);
  void PlayParticleEffect(int index);
  void OnHealMe();
  void OnSkillObj(int index);
  void SkillEnd();

 private:
  void Mount(const tv::Handle<tv::GameObject>& mount, std::string_view folder, int index);
};
