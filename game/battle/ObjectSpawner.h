#pragma once
// The stage director: which stage kind runs, at which level, and the monsters that keep it
// alive. It makes every monster of every stage kind (hit points and damage by kind and level,
// elites and bosses) from a small cache of templates by monster type.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Resources.h"
#include "game/battle/StageType.h"

class MapLoader;
class PVPINFO;

class ObjectSpawner : public tv::Component {
 public:
  static constexpr int kMonsterTypes = 200;
  static constexpr int kDemonType = 199;
  static inline tv::Current<ObjectSpawner> current;

  std::array<std::optional<tv::TemplateRef>, kMonsterTypes> MonsterPrefabList;
  std::vector<int> SpawnStagelist;
  int Prefabcount = 0;
  STAGETYPE Stagemode = STAGETYPE::NORMAL;
  int StageLevel = 1;
  std::vector<tv::Handle<tv::GameObject>> SpawnObjectList;
  std::string PlayerPVP;  // the arena opponent's template path
  tv::Handle<MapLoader> loadmap;

  void Awake() override;
  void Start() override;

  void StageStart(STAGETYPE _StageMode, int _StageLevel);
  void ClearMap();
  void StageSetting(STAGETYPE type, int stage);
  // The new monster, or nullptr when its type has no template.
  tv::GameObject* AddMonster(int type, int level, bool IsBoss);
  void BossSpawn();
  void BossDungenSpawn(STAGETYPE _StageMode, int _StageLevel);
  void BossDemonSpawn(STAGETYPE _StageMode);
  // `_recvinfo` is none when the server offered no opponent.
  void PVPCharSpawn(STAGETYPE _StageMode, const PVPINFO* _recvinfo);
  tv::Routine SpawnLoop();
  STAGETYPE GetStageMode() const { return Stagemode; }
  int GetCurrentStage() const { return StageLevel; }

  // Monster making.
  tv::GameObject* MonsterSetting(int type, int level, bool IsBoss);
  // The cached template of a monster type; none (logged) for a type outside 0..199.
  std::optional<tv::TemplateRef> GetMonsterPrefab(int type);
  void PrefabClear();
  static void NormalCalcHp(int level, double& Hp, double& Damage);
  // A dungeon monster's hit points by level; the dungeons scale from the normal stages instead.
  static double DungeonCalcHp(int level);

  // Writes the demon's score from the damage it has taken (when a demon is on the stage).
  void DemonScoreRefresh();
  // How many listed monsters are alive and not dying.
  int LiveMonsterCount() const;

 private:
  void PruneSpawnList();
  void ShowTitle(const std::string& title);
};
