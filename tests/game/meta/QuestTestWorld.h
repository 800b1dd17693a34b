#pragma once
// The quest bar, its completion window and the pointer manager as the game scene lays them out,
// over the progression screens' small world. A test stores the quest index and whatever else it
// needs, then builds the layer (the manager draws the bar as it comes alive).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/meta/QuestButton.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/QuestManager.h"
#include "game/scenes/QuestLayer.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace questtest {

class QuestWorld : public metatest::MetaWorld {
 protected:
  QuestWorld() {
    RegisterQuestTemplates();
    canvas = tv::GameObject::Create("Canvas");
  }

  void Build() {
    const quest_layer::QuestParts parts = quest_layer::BuildQuestLayer(canvas);
    bar = parts.bar;
    manager = parts.manager;
  }
  static void StoreQuest(int index) { StoreInt("QuestId", index); }
  static int Quest() { return PlayDataManager::GetQuestId(); }

  tv::GameObject* BarObject() const { return canvas->Find("QuestButton"); }
  bool BarShown() const { return BarObject()->activeSelf(); }
  std::string Title() const { return bar->TitleText->text; }
  std::string Goal() const { return bar->QuestText->text; }
  tv::Color TitleColor() const { return bar->TitleText->color; }
  void PressBar() { tv::Input::Click(*BarObject()->GetComponent<tv::Button>()); }

  tv::GameObject* Window() const { return canvas->Find("QuestComplateWindow"); }
  bool WindowShown() const { return Window()->activeSelf(); }
  size_t Slots() const { return canvas->Find("QuestComplateWindow/ResultSlotItem")->children().size(); }
  std::string SlotText(size_t slot) const {
    return canvas->Find("QuestComplateWindow/ResultSlotItem")->children()[slot]->Find("PriceText")->GetComponent<tv::Text>()->text;
  }

  tv::GameObject* canvas = nullptr;
  QuestButton* bar = nullptr;
  QuestManager* manager = nullptr;
};

}  // namespace questtest
