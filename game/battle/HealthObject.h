#pragma once
// The hit points of every fighter: the hero (tagged "Player"), each monster and the arena
// opponent. It takes every hit, decides death, and carries out what a death means for the
// stage: the hero's die window, a monster's kill count and rewards, a boss's end of fight.
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/ItemData.h"

class WorldHpBar;
class NetWorkHealth;

class HealthObject : public tv::Component {
 public:
  // Object kinds of `BossEnable`.
  static constexpr std::uint8_t kMonster = 1;
  static constexpr std::uint8_t kElite = 2;
  static constexpr std::uint8_t kBoss = 3;

  double Hp = 0.0;
  double MaxHp = 10.0;
  tv::Handle<WorldHpBar> hpbar;
  tv::Handle<NetWorkHealth> objfx;
  tv::Handle<tv::Animator> anim;
  tv::Handle<tv::ParticleSystem> FxObj;
  double TotalGetDamage = 0.0;
  bool m_Die = false;
  std::uint8_t BossEnable = kMonster;

  void Start() override;

  // True when the fighter is dead after the hit (or already was).
  bool OnDamage(double Damage);
  void DamageTextCreate(double damage, DMAGE_TEXT_TYPE CriType, bool Small);
  void InitHp(double _hp);
  void Healing(double damage);
  void PlayerMaxHpChange();
  void PlayerHpRefresh();
  void SetBoss(std::uint8_t objType);
  double GetCurrentHp() const { return Hp; }
  double GetMaxHp() const { return MaxHp; }
  double GetTotalDamage() const { return TotalGetDamage; }

 private:
  bool IsHero() const;
  void HeroDeath();
  void BossDeath();
  void KillReward();
  void ClearBody();
};
