#pragma once
// The arena opponent: another player's hero rebuilt from a snapshot and played by this device
// for one duel. It is the hero's twin facing the other way: it hunts objects tagged "Player",
// takes every figure from its snapshot, rolls its own damage and fires its four skills itself.
// Without a server opponent, InitAI builds the snapshot from the player's own hero.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/PVPINFO.h"
#include "game/state/ItemData.h"

class HealthObject;
class PlayerAnimEvent;

class PlayerNetWork : public tv::Component {
 public:
  static constexpr float kSearchRadius = 6.0f;
  static constexpr float kMeleeRange = 1.0f;
  static constexpr float kSearchEvery = 0.1f;
  static constexpr float kFreezeRelease = 5.0f;
  static constexpr float kBuffSeconds = 10.0f;
  static constexpr float kAutoSkillDelay = 2.0f;
  static constexpr float kAutoSkillStep = 1.0f;
  static constexpr int kSkillSlots = 4;
  static constexpr std::uint8_t kEmptySlot = 255;

  // Set in the template.
  tv::Handle<tv::Text> NameText;
  std::vector<tv::Handle<tv::ParticleSystem>> Testparticle;

  bool StopAI = false;
  int PlayingSkill = -1;
  std::array<float, kSkillSlots> skillcoolTimeArray{};
  tv::Handle<tv::Animator> animator;
  tv::Handle<tv::NavMeshAgent> m_Nav;
  tv::Handle<tv::GameObject> CurrentSkin;
  tv::Handle<PlayerAnimEvent> CurrentPlayer;
  tv::Handle<HealthObject> PlayerHealth;
  float stopaiTimer = 0.0f;
  float AutoAtkTimer = 0.0f;
  tv::Handle<tv::GameObject> target;
  float TargetDistance = 0.0f;
  EquipItemData SkEquipBase;
  SkillUsingData SkSkillData;
  double BuffAtk = 1.0;
  std::optional<PVPINFO> recvinfo;

  void OnEnable() override;
  void Update() override;

  // Set-up, once, by the arena stage.
  void Init(const PVPINFO& info);
  void InitAI();
  void DefaultSetting();
  void SkinChange();
  void ItemEquip();
  void HpFullRefresh(bool FullChange = true);

  std::string GetPlayerName() const;
  std::uint8_t GetPlayerSkin() const { return recvinfo ? recvinfo->skinIndex : std::uint8_t{1}; }
  double GetCurrentHp() const;
  void stopPlayer();
  bool IsStopped() const { return stopped_; }

  // Animation events of the model, forwarded by PlayerAnimEvent.
  void OnAttack();
  void OnMeDistAttack();
  void OnFrontDistAttack();
  void PlayParticleEffect(int index);
  void OnHealMe();
  void OnSkillObject(int index);
  void SkillEnd();

  bool SkillClick(int slotIndex);
  void PlayingSkillDataSetting(int pos);
  float GetSkillCoolTime() const;
  double GetTotalDamage(DMAGE_TEXT_TYPE& CriType) const;

  void FindEnemy();
  void MoveFollow();
  void FindAttack(float dist);
  void SkillAttack(tv::Vector3 pos);

  static std::string GetRandName();

  // One pass of the auto-skill routine's step (public for the routine's own checks).
  void AutoSkillStep();
  int AutoSkillSlot() const { return autoSlot_; }

 private:
  tv::Routine AutoSkill();
  void StartAutoSkill();
  void StartBuff(double multiplier);
  tv::Routine BuffTimer(unsigned serial);

  std::string nameplate_;
  bool setUp_ = false;
  bool stopped_ = false;
  int autoSlot_ = 0;
  unsigned buffSerial_ = 0;
  tv::RoutineHandle buffRoutine_;
};
