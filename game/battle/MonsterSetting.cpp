// How the director makes a monster: its template from the cache, its place, and its hit points
// and damage by stage kind, level, elite and boss.
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "game/battle/CamFollow.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HealthObject.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/Playermovement.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

// Counted in lookups, not in distinct types: every tenth valid GetMonsterPrefab call empties the
// whole cache.
constexpr int kCacheClearEvery = 10;
constexpr float kSpawnSpread = 2.0f;
constexpr int kEliteChancePercent = 10;

// The monster formulas multiply 32-bit integers before widening: wrap as the hardware does
// rather than overflow.
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
  // Unsigned multiplication wraps modulo 2^32, whereas signed overflow would be undefined
  // behaviour.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// One row holds from fromLevel until the next row's level. The factor multiplies level * 100,
// while the damage replaces the earlier value outright.
struct LadderStep {
  int fromLevel;
  int factor;
  double damage;
};

// The normal ladder below level 80; from 80 on the last factors double every five levels.
constexpr LadderStep kLadder[] = {
    {10, 50, 100.0},     {15, 85, 1000.0},    {20, 130, 1000.0},   {25, 230, 2000.0},
    {30, 420, 2000.0},   {35, 800, 3000.0},   {40, 1200, 4000.0},  {45, 1700, 5000.0},
    {50, 2400, 7000.0},  {55, 3700, 9000.0},  {60, 5800, 12000.0}, {65, 7000, 20000.0},
    {70, 10500, 30000.0}, {75, 20000, 40000.0},
};

void HeroRefill() {
  if (Playermovement::current) Playermovement::current->HpFullRefresh(true);
}

}  // namespace

void ObjectSpawner::PrefabClear() {
  ++Prefabcount;
  if (Prefabcount >= kCacheClearEvery) {
    for (auto& slot : MonsterPrefabList) slot.reset();
    Prefabcount = 0;
  }
}

// Gives nullopt for a type out of range, which does not count as a lookup. PrefabClear must run
// before the slot is filled, otherwise the tenth call would wipe the entry it is about to return.
std::optional<tv::TemplateRef> ObjectSpawner::GetMonsterPrefab(int type) {
  if (type < 0 || type >= kMonsterTypes) {
    tv::Log::Error("ObjectSpawner: monster type " + tv::text::FormatInt(type) + " is outside 0..199");
    return std::nullopt;
  }
  PrefabClear();
  auto& slot = MonsterPrefabList[static_cast<size_t>(type)];
  if (!slot) slot = tv::Resources::Load<tv::TemplateRef>("Monster/" + tv::text::FormatInt(type));
  return slot;
}

// Level 12 gives 12 * 100 * 50 = 60000 hit points and 100 damage; level 3 matches no step and
// keeps factor 1, so 300 hit points and 0.1 damage.
void ObjectSpawner::NormalCalcHp(int level, double& Hp, double& Damage) {
  int factor = 1;
  Damage = 0.1;
  if (level >= 4) {
    factor = 10;
    Damage = static_cast<double>(0.2f);
  }
  // The last matching row wins, so kLadder has to stay sorted by rising fromLevel.
  for (const LadderStep& step : kLadder) {
    if (level >= step.fromLevel) {
      factor = step.factor;
      Damage = step.damage;
    }
  }
  double hp = static_cast<double>(Mul32(level, 100)) * factor;
  if (level >= 80) {
    hp = static_cast<double>(Mul32(level, 100)) * 30000.0;
    Damage = 50000.0;
    // Level 80 runs (80 - 75) / 5 + 1 = 2 doublings: 8000 * 30000 becomes 960000000 hit points,
    // and 50000 damage becomes 200000. Level 85 doubles three times.
    for (int i = 0; i < (level - 75) / 5 + 1; ++i) {
      hp *= 2.0;
      Damage *= 2.0;
    }
  }
  Hp = hp;
}

// Makes one monster at a random offset around the spawner, then works out its strength from
// Stagemode, which the caller must have set beforehand. Returns null when the type, the template
// or a needed component is missing; an instance lacking a component is destroyed first. The
// monster is not listed here: AddMonster does that.
tv::GameObject* ObjectSpawner::MonsterSetting(int type, int level, bool IsBoss) {
  const std::optional<tv::TemplateRef> prefab = GetMonsterPrefab(type);
  if (!prefab) return nullptr;

  tv::Vector3 position = transform().position();
  position.x += tv::Random::Range(-kSpawnSpread, kSpawnSpread);
  position.z += tv::Random::Range(-kSpawnSpread, kSpawnSpread);
  const float turn = static_cast<float>(tv::Random::Range(0, 360));
  tv::GameObject* monster = prefab->Instantiate(position, tv::Quaternion::Euler(0.0f, turn, 0.0f));
  if (!monster) return nullptr;
  auto* health = monster->GetComponent<HealthObject>();
  auto* ai = monster->GetComponent<EnemyAI>();
  if (!health || !ai) {
    tv::Log::Error("ObjectSpawner: the template of monster type " + tv::text::FormatInt(type) +
                   " lacks its hit points or behaviour");
    tv::Destroy(monster);
    return nullptr;
  }

  // These starting values, 50 + 10 * level^3 hit points and 0.1 damage, survive only in the PVP
  // case; every other case overwrites both.
  double hp = static_cast<double>(Add32(50, Mul32(level, Mul32(10, Mul32(level, level)))));
  double damage = 0.1;
  PlayDataManager* data = PlayDataManager::current.Get();
  switch (Stagemode) {
    case STAGETYPE::NORMAL:
      NormalCalcHp(level, hp, damage);
      if (IsBoss) {
        monster->transform().localScale = tv::Vector3::one() * 2.2f;
        hp *= 10.0;
        damage *= 10.0;
        if (CamFollow::current) CamFollow::current->BossEventStart(monster);
        // The state value is a plain factor on the hit points: 0.8 would leave 80 percent of them.
        // Without play data the factor is left out.
        if (data) hp *= data->GetTotalState(POWERTYPE::HPDEC_BOSS);
        HeroRefill();
        health->SetBoss(HealthObject::kBoss);
      } else {
        // A roll below 10 makes an elite. Bosses never roll, so the elite and boss factors cannot
        // stack.
        if (tv::Random::Range(0, 100) < kEliteChancePercent) {
          monster->transform().localScale = tv::Vector3::one() * 1.6f;
          hp *= 3.0;
          damage *= 3.0;
          health->SetBoss(HealthObject::kElite);
        }
        if (data) hp *= data->GetTotalState(POWERTYPE::HPDEC_MONS);
      }
      break;
    case STAGETYPE::FLOW:
      damage = static_cast<double>(Mul32(100, level));
      hp = static_cast<double>(Add32(50, Mul32(level, Mul32(100, Mul32(level, level))))) * 100.0;
      // Level 8 runs 8 / 4 + 1 = 3 rounds: (50 + 100 * 512) * 100 = 5125000 hit points become
      // 17296875, and 800 damage becomes 21600.
      for (int i = 0; i < level / 4 + 1; ++i) {
        hp *= 1.5;
        damage *= 3.0;
      }
      if (IsBoss) {
        HeroRefill();
        health->SetBoss(HealthObject::kBoss);
      }
      break;
    case STAGETYPE::SOUL:
      hp = static_cast<double>(Add32(1000, Mul32(level, Mul32(1000, Mul32(level, level)))));
      // Level 1 gives 2000 * 40 = 80000 hit points. Level 2 gives 9000 * 20, then two rounds of
      // ten, so 18000000 hit points and 40001 * 100 = 4000100 damage; a boss then has five times
      // the hit points.
      if (level == 1) {
        hp *= 40.0;
        damage = 2000.0;
      } else {
        damage = static_cast<double>(Add32(Mul32(20000, level), 1));
        hp *= static_cast<double>(Mul32(10, level));
        for (int i = 0; i < level; ++i) {
          hp *= 10.0;
          damage *= 10.0;
        }
      }
      if (IsBoss) {
        monster->transform().localScale = tv::Vector3::one() * 2.0f;
        hp *= 5.0;
        HeroRefill();
        health->SetBoss(HealthObject::kBoss);
      }
      break;
    case STAGETYPE::DEMON:
      // This is the largest finite double, so a factor above 1 applied after it would give
      // infinity; the case applies none.
      hp = std::numeric_limits<double>::max();
      damage = 10000.0;
      if (IsBoss) {
        HeroRefill();
        health->SetBoss(HealthObject::kBoss);
      }
      break;
    case STAGETYPE::PVP:
      break;
  }
  // Strength is handed over once, after every factor, and InitHp follows the SetBoss call of
  // whichever branch ran.
  ai->EnemyDamage = damage;
  health->InitHp(hp);
  return monster;
}

// Works in double throughout, so unlike the formulas above it does not wrap: level 10 gives (50 +
// 2000) * 10 = 20500.
double ObjectSpawner::DungeonCalcHp(int level) {
  const double l = level;
  return (50.0 + l * l * 20.0) * l;
}
