#pragma once
// A battle stage with the stage selection windows laid out under a menu, over a store with a
// chosen number of field dungeons cleared, energy and dungeon passes.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/battle/StageFlowManager.h"
#include "game/scenes/StageSelectLayer.h"
#include "tests/game/battle/BattleWorld.h"

class StageWindowsWorld : public BattleWorld {
 protected:
  // A stage at `stageLevel` with the selection windows laid out; `flow` field dungeons cleared,
  // then `energy` energy and `passes` dungeon passes.
  void Open(int stageLevel, int flow, int energy, int passes) {
    Start(stageLevel);
    FreezeHero();
    for (int i = 0; i < flow; ++i) ASSERT_TRUE(PlayDataManager::AddStageFlow(i));
    ASSERT_TRUE(PlayDataManager::SetEnergyDirect(energy));
    ASSERT_TRUE(PlayDataManager::AddSkipTicketCount(passes));
    menu = tv::GameObject::Create("DungeonMenu", canvas);
    menu->SetActive(false);
    stage_select::BuildStageSelection(canvas, menu);
    menu->SetActive(true);
    ASSERT_TRUE(StageFlowManager::current);
  }
  static StageFlowManager& Flow() { return *StageFlowManager::current; }
  static bool On(const tv::Handle<tv::Button>& button) { return button && button->interactable; }
  tv::GameObject* Window(const char* name) const { return menu->Find(name); }

  tv::GameObject* menu = nullptr;
};
