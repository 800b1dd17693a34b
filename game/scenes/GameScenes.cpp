#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/GameScenesInternal.h"
#include "game/scenes/ShellContent.h"
#include "game/scenes/ShellTemplates.h"
#include "game/scenes/StageViewLayer.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

void RegisterGameScenes() {
  RegisterShellContent();
  RegisterShellTemplates();
  stage_view::RegisterContent();
  tv::SceneManager::Register(kBootSceneName, BuildBootScene);
  tv::SceneManager::Register(kLogoSceneName, BuildLogoScene);
  tv::SceneManager::Register(kGameSceneName, BuildGameScene);
}

std::string StatusLine() {
  TopUI* bar = TopUI::current.Get();
  if (!bar || !PlayDataManager::current) return {};
  const auto shown = [](const tv::Handle<tv::Text>& widget) { return widget ? widget->text : std::string(); };
  return "Gold " + shown(bar->GoldText) + "  Gems " + shown(bar->GemText) + "  Clover " + shown(bar->CloverText) + "  " +
         shown(bar->LevelText) + "  Stage " + tv::text::FormatInt(PlayDataManager::GetStageLevel());
}
