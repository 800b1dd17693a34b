// The hero's hits and skill actions, landed by its model's animation events: the melee hit with
// its splash, skill area hits, the heal, skill objects, particle effects and the attack buff.
#include <string>

#include "engine/audio/AudioSource.h"
#include "base/Log.h"
#include "game/battle/HealthObject.h"
#include "game/battle/Playermovement.h"
#include "game/battle/SkillManager.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kMeleeBudget = 3;
constexpr double kSplashShare = 0.3;
constexpr float kFrontReach = 2.0f;
constexpr int kBuffEffectA = 6;
constexpr int kBuffEffectB = 12;
constexpr double kNoBuff = 1.0;

// The living fighter behind a tag-search entry, or nullptr once it has been destroyed or has
// died meanwhile (a hit in the same walk can end the stage and clear the map).
HealthObject* LiveEnemy(tv::GameObject* object) {
  if (object->IsDestroyed() || !object->CompareTag("Enemy")) return nullptr;
  return object->GetComponent<HealthObject>();
}

double Roll(DMAGE_TEXT_TYPE& kind) {
  kind = DMAGE_TEXT_TYPE::NORMAL;
  return PlayDataManager::current ? PlayDataManager::current->GetTotalDamage(kind) : 0.0;
}

}  // namespace

void Playermovement::OnAttack() {
  if (!target) return;
  FindAttack(kMeleeRange);
  tv::GameObject* followed = target.Get();
  const HealthObject* health = followed ? followed->GetComponent<HealthObject>() : nullptr;
  if (!health || health->GetCurrentHp() <= 0.0) {
    MoveEnd();
    target.Reset();
  }
}

void Playermovement::FindAttack(float dist) {
  if (!target) return;
  int budget = kMeleeBudget;
  for (tv::GameObject* enemy : tv::FindGameObjectsWithTag("Enemy")) {
    const tv::GameObject* aimed = target.Get();
    if (!aimed) return;
    HealthObject* health = LiveEnemy(enemy);
    if (!health) continue;
    const float d = tv::Vector3::Distance(enemy->transform().position(), aimed->transform().position());
    if (d > dist) continue;
    DMAGE_TEXT_TYPE kind;
    double damage = Roll(kind) * BuffAtk;
    if (d != 0.0f) damage *= kSplashShare;
    health->OnDamage(damage);
    health->DamageTextCreate(damage, kind, d != 0.0f);
    if (--budget == 0) return;
  }
}

void Playermovement::OnMeDistAttack() { SkillAttack(transform().position()); }

void Playermovement::OnFrontDistAttack() { SkillAttack(transform().position() + transform().forward() * kFrontReach); }

void Playermovement::SkillAttack(tv::Vector3 point) {
  if (PlayingSkill == -1) return;
  const float radius = SkSkillData.Distance;
  int budget = SkSkillData.GetTargetCount();
  if (budget <= 0) return;
  for (tv::GameObject* enemy : tv::FindGameObjectsWithTag("Enemy")) {
    HealthObject* health = LiveEnemy(enemy);
    if (!health) continue;
    if (tv::Vector3::Distance(enemy->transform().position(), point) > radius) continue;
    DMAGE_TEXT_TYPE kind;
    const double roll = Roll(kind);
    const double damage = BuffAtk * (roll * SkSkillData.Damage);
    health->OnDamage(damage);
    health->DamageTextCreate(damage, kind, false);
    if (--budget == 0) return;
  }
}

void Playermovement::OnHealMe() {
  HealthObject* health = PlayerHealth.Get();
  if (!health || PlayingSkill == -1) return;
  const double amount = health->GetMaxHp() * SkSkillData.Damage;
  health->Healing(amount);
  health->DamageTextCreate(amount, DMAGE_TEXT_TYPE::HEAL, false);
}

void Playermovement::OnSkillObject(int index) {
  if (PlayingSkill == -1 || !SkillManager::current) return;
  SkillManager::current->CreateSkill(index, BuffAtk * SkSkillData.Damage, SkSkillData.Distance,
                                     SkSkillData.GetTargetCount(), &gameObject());
}

void Playermovement::PlayParticleEffect(int index) {
  if (index < 0 || index >= static_cast<int>(Testparticle.size())) {
    tv::Log::Warning("Playermovement: no skill particle effect " + tv::text::FormatInt(index));
  } else if (tv::ParticleSystem* effect = Testparticle[static_cast<size_t>(index)].Get()) {
    effect->Play();
    if (auto* sound = effect->GetComponent<tv::AudioSource>()) sound->Play();
  }
  if (index == kBuffEffectA || index == kBuffEffectB) StartBuff(SkSkillData.Damage);
}

// Each buff event replaces the running buff; its timer ends only the buff it was started for,
// so an older timer can never cut a newer buff short.
void Playermovement::StartBuff(double multiplier) {
  if (buffRoutine_) StopCoroutine(buffRoutine_);
  buffRoutine_ = {};
  BuffAtk = multiplier;
  ++buffSerial_;
  buffRoutine_ = StartCoroutine("BuffTimer", BuffTimer(buffSerial_));
}

tv::Routine Playermovement::BuffTimer(unsigned serial) {
  co_await tv::WaitForSeconds{kBuffSeconds};
  if (serial == buffSerial_) BuffAtk = kNoBuff;
}

void Playermovement::SkillEnd() {
  PlayingSkill = -1;
  // A stopped or dead hero stays stopped: the skill's end releases only what the skill froze.
  if (stopped_) return;
  if (m_Nav) m_Nav->Resume();
  StopAI = false;
}

bool Playermovement::SkillClick(int skillIndex) {
  if (StopAI) return false;
  const int previousSkill = PlayingSkill;
  const SkillUsingData previousData = SkSkillData;
  PlayingSkill = skillIndex;
  const int level = PlayDataManager::GetSkillLvItem(skillIndex);
  if (GameDataManager::current)
    GameDataManager::current->HaveEquipSKillData(SkEquipBase, SkSkillData, skillIndex, level);
  else
    EquipRules::AddSkillEffect(SkEquipBase, SkSkillData, skillIndex, level);
  if (SkSkillData.Damage == 0.0f) {
    // Refused: what was playing stays as it was.
    PlayingSkill = previousSkill;
    SkSkillData = previousData;
    return false;
  }
  if (animator) animator->SetInteger("Skill", skillIndex);
  StopAI = true;
  if (m_Nav) m_Nav->Stop();
  return true;
}

float Playermovement::GetSkillCoolTime() const { return PlayingSkill == -1 ? 20.0f : SkSkillData.CoolTime; }
