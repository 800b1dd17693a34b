/*
 * Keeps a fighter's hit points and turns a deadly hit into its consequences. OnDamage is the
 * centre: it lowers Hp, updates the bars and effects, and on death branches by the hero's tag,
 * then by BossEnable, to HeroDeath, BossDeath or KillReward. What a hero's or boss's death leads
 * to depends on the spawner's stage mode. For all but the hero, ClearBody then removes the object
 * after a short delay. DamageTextCreate is separate and only shows a number and plays a sound.
 */
#include "game/battle/HealthObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/battle/CamFollow.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/NetWorkHealth.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PlayerNetWork.h"
#include "game/battle/Playermovement.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/battle/WorldHpBar.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/TopUI.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"

namespace {

constexpr float kBodyStays = 2.0f;  // seconds a dead body keeps its object for its death effects

void PlaySound(SOUNDNAME sound, float volume) {
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(sound, volume);
}

void StopMusic() {
  if (BGMPlayer::current) BGMPlayer::current->PlayStop();
}

void RestartNormalStage() {
  if (ObjectSpawner::current) ObjectSpawner::current->StageStart(STAGETYPE::NORMAL, PlayDataManager::GetStageLevel());
}

STAGETYPE StageModeInForce() {
  return ObjectSpawner::current ? ObjectSpawner::current->GetStageMode() : STAGETYPE::NORMAL;
}

}  // namespace

bool HealthObject::IsHero() const { return gameObject().CompareTag("Player"); }

void HealthObject::Start() {
  objfx = GetComponent<NetWorkHealth>() ? GetComponent<NetWorkHealth>()->handle<NetWorkHealth>() : nullptr;
  // An InitHp made before Start survives this line, because it sets MaxHp as well.
  Hp = MaxHp;
  if (hpbar) hpbar->InitHpbar(MaxHp);
  if (!IsHero()) {
    if (auto* animator = gameObject().GetComponentInChildren<tv::Animator>(true)) anim = animator->handle<tv::Animator>();
    if (hpbar) hpbar->gameObject().SetActive(false);
  } else if (TopUI::current) {
    TopUI::current->OnPlayerHp(Hp, MaxHp);
  }
}

bool HealthObject::OnDamage(double Damage) {
  // A dead body still in the scene can be hit again; returning here keeps the death branch, and so
  // the rewards, from running twice.
  if (m_Die) return true;
  Hp -= Damage;
  if (!IsHero()) {
    if (FxObj) FxObj->Play();
    if (hpbar) hpbar->OnHpRefresh(Hp);
    if (BossEnable == kBoss) {
      if (StageUIInfo::current) StageUIInfo::current->OnEnemyHp(Hp, MaxHp);
      // The whole hit is counted, even the part beyond the remaining Hp. DemonObject reads this
      // sum as the hunt's score.
      TotalGetDamage += Damage;
    }
    if (CamFollow::current) CamFollow::current->ShakingCam();
    if (objfx) objfx->OnDamage();
  } else if (TopUI::current) {
    TopUI::current->OnPlayerHp(Hp, MaxHp);
  }
  if (Hp > 0.0) return false;

  // Set before the death is handled, so a further hit arriving meanwhile is turned away at the
  // top.
  m_Die = true;
  if (IsHero()) {
    HeroDeath();
    return true;
  }
  if (anim) anim->SetTrigger("Die");
  if (BossEnable == kBoss) {
    BossDeath();
  } else {
    // Elites come this way too; BossEnable is handed on so that their coins and clover can differ.
    KillReward();
  }
  if (TopUI::current) TopUI::current->OnRefresh();
  ClearBody();
  if (objfx) objfx->DieEvent();
  return true;
}

void HealthObject::HeroDeath() {
  switch (StageModeInForce()) {
    case STAGETYPE::DEMON:
      if (StageEventUI::current) StageEventUI::current->OpenDemonWindow();
      if (Playermovement::current) Playermovement::current->stopPlayer();
      break;
    case STAGETYPE::PVP:
      if (StageEventUI::current) StageEventUI::current->OpenPVPWindow(1);
      if (Playermovement::current) Playermovement::current->stopPlayer();
      break;
    // Covers the normal stage, the soul tower and FLOW.
    default:
      if (Playermovement::current) Playermovement::current->ActiveDieWindow();
      break;
  }
  StopMusic();
}

void HealthObject::BossDeath() {
  switch (StageModeInForce()) {
    case STAGETYPE::NORMAL:
      // The routine is started on CamFollow, not on this component, which ClearBody may be about
      // to destroy. The normal stage is not restarted here, unlike in the soul, demon and arena
      // modes.
      if (CamFollow::current) CamFollow::current->StartCoroutine("ClearSloWMotion", CamFollow::current->ClearSloWMotion());
      break;
    case STAGETYPE::SOUL:
      if (ResultWindow::current) ResultWindow::current->ResultOpen(STAGETYPE::SOUL);
      RestartNormalStage();
      break;
    case STAGETYPE::DEMON:
      RestartNormalStage();
      break;
    case STAGETYPE::PVP:
      if (StageEventUI::current) StageEventUI::current->OpenPVPWindow(0);
      RestartNormalStage();
      break;
    case STAGETYPE::FLOW:
      break;
  }
  PlaySound(SOUNDNAME::VICTORY, 1.0f);
  StopMusic();
}

// The kill counter moves first, so the 10th kill shows the boss button (or ends a field
// dungeon) before the rewards are paid.
void HealthObject::KillReward() {
  if (StageUIInfo::current) StageUIInfo::current->AddKill();
  PlayDataManager* data = PlayDataManager::current.Get();
  // Without a PlayDataManager the kill has been counted, but no reward, achievement or daily count
  // follows.
  if (!data) return;
  PlayDataManager::AddAchievements(2);
  PlayDataManager::AddDayMonsterKill();
  const double gold = data->CoinReward(BossEnable);
  const double clover = data->CloverReward(BossEnable);
  const float bonus = static_cast<float>(data->GetTotalState(POWERTYPE::EXP_BONUS));
  const float experience = bonus * static_cast<float>(PlayDataManager::GetStageLevel());
  // nearbyint rounds halves to the even number under the default rounding mode: a bonus of 1.5
  // gives 4.5 and so 4 at stage 3, but 7.5 and so 8 at stage 5.
  data->AddGoldCloverExp(gold, clover, static_cast<int>(std::nearbyint(experience)));
}

// Monsters are told from the arena opponent by their EnemyAI. A monster loses its AI and this
// component at once, while the opponent is only stopped; both bodies stay 2 s.
void HealthObject::ClearBody() {
  tv::GameObject& body = gameObject();
  if (auto* ai = GetComponent<EnemyAI>()) {
    ai->StopAI();
    tv::Destroy(&body, kBodyStays);
    tv::Destroy(this);
    if (hpbar) tv::Destroy(&hpbar->gameObject());
    // Searches by the monster's former tag no longer find the body while it waits to be removed.
    body.SetTag("Die");
    return;
  }
  if (auto* opponent = GetComponent<PlayerNetWork>()) opponent->stopPlayer();
  if (hpbar) tv::Destroy(&hpbar->gameObject());
  tv::Destroy(&body, kBodyStays);
}

// Hp is not touched here, so a hit needs its own call to OnDamage. The kind picks the sound and
// its volume, and HEAL stays silent.
void HealthObject::DamageTextCreate(double damage, DMAGE_TEXT_TYPE CriType, bool Small) {
  if (GameDataManager::current) GameDataManager::current->CreateDamageText(damage, &gameObject(), 0.0f, CriType, Small);
  switch (CriType) {
    case DMAGE_TEXT_TYPE::NORMAL:
    case DMAGE_TEXT_TYPE::SUPERCRI:
      PlaySound(SOUNDNAME::SHOOT, 0.4f);
      break;
    case DMAGE_TEXT_TYPE::FIRSTCRI:
      PlaySound(SOUNDNAME::HIT1, 0.4f);
      break;
    case DMAGE_TEXT_TYPE::TWOCRI:
      PlaySound(SOUNDNAME::HIT2, 0.4f);
      break;
    case DMAGE_TEXT_TYPE::PIERCE:
      PlaySound(SOUNDNAME::HIT1, 0.3f);
      break;
    case DMAGE_TEXT_TYPE::HEAL:
      break;
  }
}

void HealthObject::InitHp(double _hp) {
  // Fills the fighter up to the new maximum, but leaves m_Die as it is, so this does not revive a
  // dead one.
  Hp = MaxHp = _hp;
  if (hpbar) hpbar->InitHpbar(_hp);
}

void HealthObject::Healing(double damage) {
  // Healing stops at the maximum: 90 + 30 with a MaxHp of 100 gives 100.
  Hp = std::min(MaxHp, Hp + damage);
  if (hpbar) hpbar->OnHpRefresh(Hp);
  // The hero's bar is written without a test of the tag, so a call on another fighter would show
  // that fighter's Hp there.
  if (TopUI::current) TopUI::current->OnPlayerHp(Hp, MaxHp);
}

void HealthObject::PlayerMaxHpChange() {
  if (PlayDataManager::current) MaxHp = PlayDataManager::current->GetPlayerTotalHp();
  // Healing by 0 applies the cap and redraws. If the maximum falls from 120 to 100, an Hp of 110
  // becomes 100; if it rises, Hp stays as it was.
  Healing(0.0);
}

void HealthObject::PlayerHpRefresh() {
  if (TopUI::current) TopUI::current->OnPlayerHp(Hp, MaxHp);
}

void HealthObject::SetBoss(std::uint8_t objType) {
  BossEnable = objType;
  // The enemy bar receives the Hp of this moment, so InitHp has to come first for the new values
  // to appear.
  if (StageUIInfo::current) StageUIInfo::current->OnEnemyHp(Hp, MaxHp);
}
