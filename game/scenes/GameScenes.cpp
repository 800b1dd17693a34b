/*
 * Ties scene names to their builders and describes the running battle as one line of text.
 * Registration stores the content, the templates and the three build functions; no scene is built
 * here. StatusLine reads the top bar's widgets and the live battle objects, and leaves out
 * whatever does not exist at the moment.
 */
#include "game/scenes/GameScenes.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/battle/BattleContent.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/Playermovement.h"
#include "game/battle/StageUIInfo.h"
#include "game/battle/HealthObject.h"
#include "game/scenes/GameScenesInternal.h"
#include "game/scenes/QuestLayer.h"
#include "game/scenes/NetLayer.h"
#include "game/scenes/ShellContent.h"
#include "game/scenes/ShellTemplates.h"
#include "game/scenes/StageViewLayer.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

// Has to run before the first scene is opened, because the builders create objects from the
// templates registered here.
void RegisterGameScenes() {
  RegisterShellContent();
  RegisterShellTemplates();
  RegisterQuestTemplates();
  battle_content::RegisterBattleTemplates();
  stage_view::RegisterContent();
  net_layer::RegisterNetTemplates();
  tv::SceneManager::Register(kBootSceneName, BuildBootScene);
  tv::SceneManager::Register(kLogoSceneName, BuildLogoScene);
  tv::SceneManager::Register(kGameSceneName, BuildGameScene);
}

namespace {

// There is no default case, so a compiler with switch warnings can point out a new kind without a
// name. A value outside the list ends at "?".
const char* StageKindName(STAGETYPE kind) {
  switch (kind) {
    case STAGETYPE::NORMAL: return "normal";
    case STAGETYPE::FLOW: return "field dungeon";
    case STAGETYPE::SOUL: return "soul tower";
    case STAGETYPE::DEMON: return "demon hunt";
    case STAGETYPE::PVP: return "arena";
  }
  return "?";
}

// The stage kind, the kills on the running stage and the hero's hit points.
std::string StageStatus() {
  // Each part begins with its own two spaces and is added only if its source is alive. A normal
  // stage with 12 kills and no hero gives "  (normal)  Kills 12".
  std::string status;
  if (ObjectSpawner::current) status += std::string("  (") + StageKindName(ObjectSpawner::current->GetStageMode()) + ")";
  if (StageUIInfo::current) status += "  Kills " + tv::text::FormatInt(StageUIInfo::current->MonsterKillCount);
  // PlayDataManager is needed here too, since it formats both numbers.
  if (Playermovement::current && Playermovement::current->PlayerHealth && PlayDataManager::current) {
    const HealthObject& hp = *Playermovement::current->PlayerHealth;
    // A last hit can take the hit points below zero; the line then shows 0.
    status += "  HP " + PlayDataManager::current->fDoubleToStringNumber(std::max(hp.GetCurrentHp(), 0.0)) + "/" +
              PlayDataManager::current->fDoubleToStringNumber(hp.GetMaxHp());
  }
  return status;
}

}  // namespace

std::string StatusLine() {
  TopUI* bar = TopUI::current.Get();
  if (!bar || !PlayDataManager::current) return {};
  // A missing widget gives an empty string, so its label stays on the line with nothing after it.
  const auto shown = [](const tv::Handle<tv::Text>& widget) { return widget ? widget->text : std::string(); };
  return "Gold " + shown(bar->GoldText) + "  Gems " + shown(bar->GemText) + "  Clover " + shown(bar->CloverText) + "  " +
         shown(bar->LevelText) + "  Stage " + tv::text::FormatInt(PlayDataManager::GetStageLevel()) + StageStatus();
}
