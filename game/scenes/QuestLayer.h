#pragma once
// The quest chain's layer of the game scene: the quest bar over the stage, the completion
// window, and the tutorial-pointer manager with the controls its pointers are placed on.
#include "engine/core/GameObject.h"

class QuestButton;
class QuestManager;

namespace quest_layer {

inline constexpr const char* kPointerTemplate = "UI/QuestClicker";

struct QuestParts {
  QuestButton* bar;
  QuestManager* manager;
};

// The bar and the window; then the manager, which draws the bar as it comes alive. Built after
// every window whose controls the pointers lead to.
QuestParts BuildQuestLayer(tv::GameObject* canvas);

}  // namespace quest_layer

// Registers the pointer template and the completion window's reward slot.
void RegisterQuestTemplates();
