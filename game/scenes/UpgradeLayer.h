#pragma once
// The layout of the upgrade, achievement and relic screens inside their lobby windows: the
// rows and their widgets, the tab strips, and the binding of each row button's press start and
// end to the row's hold.
#include <vector>

#include "engine/core/GameObject.h"

class AchievementsWindow;
class HeroWindow;
class RedGemStateUpgrade;
class RelicsWindow;
class StateUpgrade;
class ToggleSet;

namespace upgrade_layer {

struct GrowthPanels {
  StateUpgrade* gold;
  RedGemStateUpgrade* redGem;
  ToggleSet* tabs;  // page 0 the gold rows, page 1 the red-gem rows
};
// The two upgrade pages of the growth window, whose header shows the red gems.
GrowthPanels BuildGrowthPanels(tv::GameObject* window, HeroWindow* header);
AchievementsWindow* BuildAchievementsPanel(tv::GameObject* window);
RelicsWindow* BuildRelicsPanel(tv::GameObject* window);

}  // namespace upgrade_layer
