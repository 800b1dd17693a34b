/*
 * Two repeating timers, both started in Start, drive the demon: one raises the strike damage held
 * by EnemyAI, the other copies the damage HealthObject has added up into the current score and on
 * to the stage panel. The score panel component only writes texts, the live one from a number
 * handed to it.
 */
#include "game/battle/DemonObject.h"

#include "engine/ui/Text.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HealthObject.h"
#include "game/battle/StageUIInfo.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr float kFirstDoubling = 7.0f;
constexpr float kDoublingEvery = 5.0f;
constexpr float kScoreEvery = 0.5f;
}  // namespace

void DemonObject::Start() {
  if (auto* h = GetComponent<HealthObject>()) health = h->handle<HealthObject>();
  if (auto* ai = GetComponent<EnemyAI>()) enemyAI = ai->handle<EnemyAI>();
  // The doublings fall 7, 12 and 17 s after Start, so a strike of 10 has become 80 after the
  // third.
  InvokeRepeating("AddDamage", kFirstDoubling, kDoublingEvery, [this] { AddDamage(); });
  InvokeRepeating("DamageRefresh", kScoreEvery, kScoreEvery, [this] { DamageRefresh(); });
  PlayDataManager::SetCurrentScore(0.0);
}

void DemonObject::AddDamage() {
  if (enemyAI) enemyAI->EnemyDamage *= 2.0;
}

void DemonObject::DamageRefresh() {
  if (!health) return;
  // TotalGetDamage grows only while the object's BossEnable is kBoss; for another kind the score
  // would stay at 0.
  PlayDataManager::SetCurrentScore(health->TotalGetDamage);
  if (StageUIInfo::current) StageUIInfo::current->DemonPointUp(health->TotalGetDamage);
}

void DemonPointPrint::OnEnable() {
  if (HighScoreText && PlayDataManager::current) HighScoreText->text = PlayDataManager::current->GetBestScoreText();
  if (CurrentScore) CurrentScore->text = "0";
}

void DemonPointPrint::PointUp(double damage) {
  if (CurrentScore && PlayDataManager::current) CurrentScore->text = PlayDataManager::current->fDoubleToStringNumber(damage);
}
