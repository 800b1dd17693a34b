#pragma once
// The hero: auto-hunt (the nearest monster within 6 units, walked to and attacked), joystick
// steering relative to the camera, the model by worn costume with its weapon and shield, its
// hit points, death and stopping, and the attacks and skill actions its animations land.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/ItemData.h"

class HealthObject;
class PlayerAnimEvent;

class Playermovement : public tv::Component {
 public:
  static inline tv::Current<Playermovement> current;

  static constexpr float kSearchRadius = 6.0f;
  static constexpr float kMeleeRange = 1.0f;
  static constexpr float kSearchEvery = 0.1f;
  static constexpr float kFreezeRelease = 5.0f;
  static constexpr float kBuffCheckEvery = 2.0f;
  static constexpr float kBuffSeconds = 10.0f;
  static constexpr float kBaseAtkSpeed = 1.2f;
  static constexpr float kBuffedAtkSpeed = 2.0f;

  bool AutoHunt = true;
  bool StopAI = false;
  int PlayingSkill = -1;
  tv::Handle<tv::Animator> animator;
  tv::Vector2 m_vJoyDir;
  tv::Vector3 MoveDir;
  tv::Handle<tv::NavMeshAgent> m_Nav;
  tv::Handle<tv::GameObject> CurrentSkin;
  tv::Handle<PlayerAnimEvent> CurrentPlayer;
  tv::Handle<HealthObject> PlayerHealth;
  float AtkSpeed = kBaseAtkSpeed;
  float SpeedBuffTimer = 0.0f;
  float stopaiTimer = 0.0f;
  float AutoAtkTimer = 0.0f;
  tv::Handle<tv::GameObject> target;
  float TargetDistance = 0.0f;
  EquipItemData SkEquipBase;
  SkillUsingData SkSkillData;
  std::vector<tv::Handle<tv::ParticleSystem>> Testparticle;
  double BuffAtk = 1.0;

  void Awake() override;
  void Update() override;

  // Joystick.
  void JoyStickMove(tv::Vector2 _direction) { m_vJoyDir = _direction; }
  void MoveBegin();
  void MoveEnd();

  // Model and hit points.
  void SkinChange();
  void ItemEquip();
  void HpFullRefresh(bool FullChange);
  double GetCurrentHp() const;
  void AtkSpeecBuff();

  // Death and stopping.
  void ActiveDieWindow();
  void stopPlayer();
  // Stopped by death or by the end of a duel or hunt; only a new scene brings the hero back.
  bool IsStopped() const { return stopped_; }

  // Target search (public for the stage's own checks).
  void FindEnemy();

  // Attacks and skills, reached through the model's animation events.
  void OnAttack();
  void OnMeDistAttack();
  void OnFrontDistAttack();
  void PlayParticleEffect(int index);
  void OnHealMe();
  void OnSkillObject(int index);
  void SkillEnd();
  bool SkillClick(int skillIndex);
  float GetSkillCoolTime() const;

 private:
  void MoveFollow();
  void AttackMove();
  void Move();
  tv::GameObject* ViewCamera() const;
  void FindAttack(float dist);
  void SkillAttack(tv::Vector3 point);
  void StartBuff(double multiplier);
  tv::Routine BuffTimer(unsigned serial);

  bool stopped_ = false;
  unsigned buffSerial_ = 0;
  tv::RoutineHandle buffRoutine_;
};
