/*
 * Runs a stage from its start until the next one clears it. StageStart clears the field, has
 * StageSetting fill SpawnStagelist with monster types, shows the title and, for NORMAL and FLOW,
 * starts SpawnLoop. Bosses, the demon and the arena opponent come in through their own spawn
 * methods. Stagemode has to be set before anything spawns, because MonsterSetting picks its
 * formulas by it. Monsters made through AddMonster are tracked in SpawnObjectList, which limits
 * the loop and tells ClearMap what to destroy.
 */
#include "game/battle/ObjectSpawner.h"

#include "base/Log.h"
#include "game/battle/DemonObject.h"
#include "game/battle/MapLoader.h"
#include "game/battle/PVPINFO.h"
#include "game/battle/PlayerNetWork.h"
#include "game/battle/Playermovement.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/BGMPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kMsgStage = 996;
constexpr int kMsgFieldDungeon = 1115;
constexpr int kMsgSoulTower = 1112;
constexpr int kMsgDemonHunt = 1113;
constexpr int kMsgArena = 1114;
constexpr float kSpawnHalfStep = 0.3f;
constexpr int kDemonMap = 199;
constexpr int kLevelMap = -1;

// Without a language manager the text is empty, so a title still shows its number.
std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

}  // namespace

void ObjectSpawner::Awake() { current.Claim(this, "Not single ObjectSpawner"); }

void ObjectSpawner::Start() { StageStart(STAGETYPE::NORMAL, PlayDataManager::GetStageLevel()); }

void ObjectSpawner::ShowTitle(const std::string& title) {
  if (StageEventUI::current) StageEventUI::current->OpenStageWindow(0, title);
  if (StageUIInfo::current) StageUIInfo::current->SetMainStageText(title);
}

// The order matters: ClearMap stops the old SpawnLoop before a new one can start, and Stagemode
// and SpawnStagelist are set before the new loop, which reads both. NORMAL shows the saved stage
// level in its title, not the argument.
void ObjectSpawner::StageStart(STAGETYPE _StageMode, int _StageLevel) {
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  Stagemode = _StageMode;
  StageLevel = _StageLevel;
  ClearMap();
  if (StageUIInfo::current) StageUIInfo::current->CountClear();
  StageSetting(_StageMode, _StageLevel);
  switch (_StageMode) {
    case STAGETYPE::NORMAL:
      ShowTitle(Msg(kMsgStage) + " " + tv::text::FormatInt(PlayDataManager::GetStageLevel()));
      StartCoroutine("SpawnLoop", SpawnLoop());
      break;
    case STAGETYPE::FLOW:
      // The level is split into tens and units: 37 is shown as "3-7".
      ShowTitle(Msg(kMsgFieldDungeon) + " " + tv::text::FormatInt(_StageLevel / 10) + "-" +
                tv::text::FormatInt(_StageLevel % 10));
      StartCoroutine("SpawnLoop", SpawnLoop());
      break;
    case STAGETYPE::SOUL:
      ShowTitle(Msg(kMsgSoulTower) + " " + tv::text::FormatInt(_StageLevel) + "f");
      break;
    case STAGETYPE::DEMON:
      ShowTitle(Msg(kMsgDemonHunt));
      break;
    case STAGETYPE::PVP:
      ShowTitle(Msg(kMsgArena));
      break;
  }
  if (Playermovement::current) Playermovement::current->HpFullRefresh(true);
  // Minus one lets MapLoader choose by the saved stage level; only the demon hunt asks for a fixed
  // map.
  if (loadmap) loadmap->OnRefresh(_StageMode == STAGETYPE::DEMON ? kDemonMap : kLevelMap);
}

// A kill can bring a stage start (and so this) from inside a hit or the spawn loop: the list is
// taken out first, and entries destroyed meanwhile are skipped.
void ObjectSpawner::ClearMap() {
  // Whatever ends a demon hunt clears its demon away, so the score is taken here first: the
  // damage dealt since the panel's last refresh counts too.
  DemonScoreRefresh();
  std::vector<tv::Handle<tv::GameObject>> spawned;
  spawned.swap(SpawnObjectList);
  for (const auto& monster : spawned)
    if (tv::GameObject* object = monster.Get()) tv::Destroy(object);
  StopCoroutine("SpawnLoop");
  if (BGMPlayer::current) BGMPlayer::current->PlayBGM();
}

// Leaves at most one type in the list. NORMAL 237 gives type 37; FLOW 47 gives 47 % 45 + 50 = 52,
// within 50 to 94; SOUL takes the default, so 7 gives 7 % 3 + 100 = 101. PVP leaves the list
// empty, which makes BossSpawn and SpawnLoop spawn nothing.
void ObjectSpawner::StageSetting(STAGETYPE type, int stage) {
  SpawnStagelist.clear();
  switch (type) {
    case STAGETYPE::NORMAL:
      SpawnStagelist.push_back(stage % 100);
      break;
    case STAGETYPE::FLOW:
      SpawnStagelist.push_back(stage % 45 + 50);
      break;
    case STAGETYPE::DEMON:
      SpawnStagelist.push_back(kDemonType);
      break;
    case STAGETYPE::PVP:
      break;
    default:
      SpawnStagelist.push_back(stage % 3 + 100);
      break;
  }
}

// A monster that could not be made is not recorded, and the caller gets the null.
tv::GameObject* ObjectSpawner::AddMonster(int type, int level, bool IsBoss) {
  tv::GameObject* monster = MonsterSetting(type, level, IsBoss);
  if (monster) SpawnObjectList.push_back(monster->handle());
  return monster;
}

void ObjectSpawner::BossSpawn() {
  if (SpawnStagelist.empty()) {
    tv::Log::Warning("ObjectSpawner: no monster type for a boss on this stage");
    return;
  }
  // Uses the saved stage level rather than StageLevel, as SpawnLoop does for NORMAL monsters.
  AddMonster(SpawnStagelist[0], PlayDataManager::GetStageLevel(), true);
}

// Adds bosses to the field as it stands: it neither clears the map nor starts SpawnLoop.
void ObjectSpawner::BossDungenSpawn(STAGETYPE _StageMode, int _StageLevel) {
  Stagemode = _StageMode;
  StageLevel = _StageLevel;
  StageSetting(_StageMode, _StageLevel);
  // Iterates over a copy, so a change to SpawnStagelist while a monster is being made cannot
  // invalidate the loop.
  const std::vector<int> types = SpawnStagelist;
  for (int type : types) AddMonster(type, StageLevel, true);
}

void ObjectSpawner::BossDemonSpawn(STAGETYPE _StageMode) {
  Stagemode = _StageMode;
  // The 1 only fills the parameter, since the DEMON case ignores the stage. StageLevel keeps its
  // earlier value, which does not affect the demon's strength because MonsterSetting uses fixed
  // numbers there.
  StageSetting(_StageMode, 1);
  const std::vector<int> types = SpawnStagelist;
  for (int type : types) AddMonster(type, StageLevel, true);
}

// With received info the opponent is set up from it; a null pointer means a generated one. The
// opponent is not added to SpawnObjectList, so ClearMap does not destroy it.
void ObjectSpawner::PVPCharSpawn(STAGETYPE _StageMode, const PVPINFO* _recvinfo) {
  Stagemode = _StageMode;
  StageSetting(_StageMode, 1);
  tv::GameObject* opponentObject = nullptr;
  if (auto prefab = tv::Resources::Load<tv::TemplateRef>(PlayerPVP)) opponentObject = prefab->Instantiate();
  PlayerNetWork* opponent = opponentObject ? opponentObject->GetComponent<PlayerNetWork>() : nullptr;
  if (!opponent) {
    tv::Log::Error("ObjectSpawner: the arena opponent's template has no opponent");
    return;
  }
  if (_recvinfo)
    opponent->Init(*_recvinfo);
  else
    opponent->InitAI();
  if (StageEventUI::current) StageEventUI::current->SetPVPPlayer(opponent);
}

// Drops destroyed objects and those tagged "Die". A dying monster thus frees its place in
// SpawnLoop's limit while its object still exists, and from then on ClearMap no longer reaches it.
void ObjectSpawner::PruneSpawnList() {
  std::erase_if(SpawnObjectList, [](const tv::Handle<tv::GameObject>& entry) {
    const tv::GameObject* object = entry.Get();
    return !object || object->CompareTag("Die");
  });
}

// Checks each entry itself, because between two prunes the list can still hold dead or destroyed
// monsters.
int ObjectSpawner::LiveMonsterCount() const {
  int count = 0;
  for (const auto& entry : SpawnObjectList)
    if (const tv::GameObject* object = entry.Get(); object && !object->CompareTag("Die")) ++count;
  return count;
}

tv::Routine ObjectSpawner::SpawnLoop() {
  int cursor = 0;
  int target = 1;
  if (Stagemode == STAGETYPE::FLOW) target = 5;
  // The last digit of the level sets the crowd: level 37 gives 7, level 40 gives 0. With the 2
  // added below, spawning stops at 9 and 2 listed monsters; FLOW stops at 7.
  if (Stagemode == STAGETYPE::NORMAL) target = PlayDataManager::GetStageLevel() % 10;
  while (true) {
    PruneSpawnList();
    co_await tv::WaitForSeconds{kSpawnHalfStep};
    // The count dates from the prune before the wait, so a monster dying in between holds its
    // place until the next pass. A pass adds at most one monster, about 0.6 seconds after the
    // last.
    const bool roomLeft = static_cast<int>(SpawnObjectList.size()) < target + 2;
    if (roomLeft && !SpawnStagelist.empty() && cursor < static_cast<int>(SpawnStagelist.size())) {
      if (Stagemode == STAGETYPE::FLOW) {
        AddMonster(SpawnStagelist[cursor], StageLevel, false);
        ++cursor;
      } else if (Stagemode == STAGETYPE::NORMAL) {
        AddMonster(SpawnStagelist[cursor], PlayDataManager::GetStageLevel(), false);
        ++cursor;
      }
    }
    // Wraps to the first type, so the list repeats for as long as the loop runs.
    if (cursor >= static_cast<int>(SpawnStagelist.size())) cursor = 0;
    co_await tv::WaitForSeconds{kSpawnHalfStep};
  }
}

void ObjectSpawner::DemonScoreRefresh() {
  // Works on a copy of the handles, so a refresh that changes SpawnObjectList cannot break the
  // iteration; objects destroyed meanwhile give null and are passed over.
  const std::vector<tv::Handle<tv::GameObject>> spawned = SpawnObjectList;
  for (const auto& entry : spawned)
    if (tv::GameObject* object = entry.Get())
      if (auto* demon = object->GetComponent<DemonObject>()) demon->DamageRefresh();
}
