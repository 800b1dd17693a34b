#include "game/scenes/QuestLayer.h"

#include <utility>

#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/meta/EquipItemInfo.h"
#include "game/meta/PetList.h"
#include "game/meta/QuestButton.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/QuestManager.h"
#include "game/meta/RewardSlotTemplate.h"
#include "game/meta/SkillList.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellContent.h"

namespace quest_layer {
namespace {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::TextWidget;
using scene_build::UiObject;

// The controls of the game scene that pointer steps lead to, by pointer index, as paths under
// the canvas. Indices the scene has no control for stay empty and get no pointer. The dungeon
// menu's tab and start button serve the field dungeon (14, 15), the soul tower (23, 24), the
// demon hunt (25, 26) and the arena (33, 34). On the item screens the pointers lead on from the
// first list slot (pointed at by the manager's slot finders) to what the quest asks of the item:
// the upgrade button (4), the skill's equip button (6, then the pad slot 7), the pet's equip
// button and its first pet slot (30, 31). The shop's box tab leads to the first weapon box (11,
// 12) and to the first skill box (27, 28); the mission pass's level tab to its first free tier
// (19, 20). Index 32, the reward pointer's target, is the quest bar itself.
constexpr std::pair<int, const char*> kTargets[] = {
    {0, "BottomBtn/MenuBtn0"},
    {1, "Window0/StateUpgrade/GoldStateButton0/BuyBtn"},
    {2, "StageHUD/BossButton"},
    {3, "BottomBtn/MenuBtn1"},
    {4, "Window1/EquipScreen/EquipItemInfo/PrintWindow/OptionBtn/RevampBtn"},
    {5, "BottomBtn/MenuBtn2"},
    {6, "Window2/SkillScreen/SkillItemInfo/PrintWindow/OptionBtn/EquipBtn"},
    {7, "SkillPadPlace/SkillPad/SkillSlot0"},
    {8, "BottomBtn/MenuBtn4"},
    {9, "Window4/AchievementsWindow/AchievementsBtn0/BuyBtn"},
    {10, "BottomBtn/MenuBtn3"},
    {11, "Window3/ShopWindow/TapToggle/Tab0"},
    {12, "Window3/ShopWindow/WindowToggle/BoxPage/ShopProduct0"},
    {13, "BottomBtn/MenuBtn5"},
    {14, "Window5/FlowTabBtn"},
    {15, "Window5/StageFlowWindow/EnterBtn"},
    {16, "Window0/Tabs/Tab1"},
    {17, "Window0/RedGemStateUpgrade/RedGemStateButton0/BuyBtn"},
    {18, "BottomBtn/MenuBtn6"},
    {19, "Window6/BattlePassWindow/Tab1"},
    {20, "Window6/BattlePassWindow/BattlePassObj1/Freeslot0"},
    {21, "BottomBtn/MenuBtn7"},
    {22, "Window7/RelicsWindow/GemBuyBtn"},
    {23, "Window5/SoulTabBtn"},
    {24, "Window5/SoulTowerWindow/SoulStartBtn"},
    {25, "Window5/DemonTabBtn"},
    {26, "Window5/DemonWindow/DemonStartBtn"},
    {27, "Window3/ShopWindow/TapToggle/Tab0"},
    {28, "Window3/ShopWindow/WindowToggle/BoxPage/ShopProduct6"},
    {29, "BottomBtn/MenuBtn8"},
    {30, "Window8/PetScreen/PetItemInfo/PrintWindow/OptionBtn/EquipBtn"},
    {31, "Window8/PetScreen/PetEquipWindow/EquipPetSlot0"},
    {33, "Window5/PVPTabBtn"},
    {34, "Window5/PVPStageWindow/PVPStartBtn"},
};

// The first list slot of an item screen, through its panel; nothing while the screen has not
// been made (its panel claims `current` when it first comes alive).
template <class Panel>
tv::GameObject* FirstListSlot() {
  Panel* panel = Panel::current.Get();
  tv::Transform* slot = panel ? panel->GetEquipTransform() : nullptr;
  return slot ? &slot->gameObject() : nullptr;
}

constexpr tv::Vector2 kBarPosition{-170.0f, 430.0f};
constexpr tv::Vector2 kBarSize{360.0f, 90.0f};
constexpr tv::Vector2 kWindowSize{520.0f, 360.0f};

// A pointing hand over the control it is placed on; a click on it removes it.
void BuildPointer(tv::GameObject& root) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{64.0f, 64.0f});
  root.AddComponent<tv::Image>();
  auto* clicker = root.AddComponent<QuestClicker>();
  auto* button = root.AddComponent<tv::Button>();
  button->onClick.AddListener([handle = clicker->handle<QuestClicker>()] {
    if (QuestClicker* c = handle.Get()) c->ClickNDestroy();
  });
}

QuestComplateWindow* BuildCompletionWindow(tv::GameObject* canvas, tv::Slider*& sliderOut) {
  tv::GameObject* root = UiObject("QuestComplateWindow", canvas, {0.0f, 100.0f}, kWindowSize, false);
  root->AddComponent<tv::Image>()->color = tv::Color(0.08f, 0.1f, 0.12f, 0.95f);
  auto* window = root->AddComponent<QuestComplateWindow>();
  window->TitleText = TextWidget("TitleText", root, {0.0f, 130.0f}, {460.0f, 50.0f}, {}, 30)->handle<tv::Text>();
  window->ResultSlotItem = UiObject("ResultSlotItem", root, {0.0f, 0.0f}, {460.0f, 130.0f})->handle();
  window->ResultSlotItemPrefab = meta_templates::kRewardSlot;
  sliderOut = UiObject("CloseSlider", root, {0.0f, -130.0f}, {420.0f, 20.0f})->AddComponent<tv::Slider>();
  return window;
}

}  // namespace

QuestParts BuildQuestLayer(tv::GameObject* canvas) {
  tv::Slider* slider = nullptr;
  QuestComplateWindow* window = BuildCompletionWindow(canvas, slider);

  tv::GameObject* barObject = UiObject("QuestButton", canvas, kBarPosition, kBarSize, false);
  barObject->AddComponent<tv::Image>()->color = tv::Color(0.0f, 0.0f, 0.0f, 0.6f);
  auto* bar = barObject->AddComponent<QuestButton>();
  barObject->AddComponent<tv::Button>()->onClick.AddListener([handle = bar->handle<QuestButton>()] {
    if (QuestButton* b = handle.Get()) b->OnClick();
  });
  bar->questWindow = window->handle<QuestComplateWindow>();
  bar->TitleText = TextWidget("TitleText", barObject, {0.0f, 20.0f}, {340.0f, 36.0f}, {}, 24)->handle<tv::Text>();
  bar->QuestText = TextWidget("QuestText", barObject, {0.0f, -20.0f}, {340.0f, 36.0f}, {}, 20)->handle<tv::Text>();
  bar->ComplateactiveFx = UiObject("ComplateactiveFx", barObject, {0.0f, 0.0f}, kBarSize)
                              ->AddComponent<tv::ParticleSystem>()
                              ->handle<tv::ParticleSystem>();
  bar->CloseSlider = slider->handle<tv::Slider>();
  barObject->SetActive(true);

  tv::GameObject* managerObject = tv::GameObject::Create("QuestManager");
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<QuestManager>();
  manager->Questbtn = bar->handle<QuestButton>();
  manager->QuestClikerPrefab = kPointerTemplate;
  manager->ClickBtnArray.resize(QuestManager::kTargetCount);
  for (const auto& [index, path] : kTargets)
    if (tv::GameObject* control = canvas->Find(path)) manager->ClickBtnArray[static_cast<size_t>(index)] = control->handle();
  manager->ClickBtnArray[QuestManager::kRewardTarget] = barObject->handle();
  manager->EquipSlotTarget = FirstListSlot<EquipItemInfo>;
  manager->SkillSlotTarget = FirstListSlot<SkillItemInfo>;
  manager->PetSlotTarget = FirstListSlot<PetItemInfo>;
  managerObject->SetActive(true);
  return {bar, manager};
}

}  // namespace quest_layer

void RegisterQuestTemplates() {
  EnsureRewardSlotTemplate();
  tv::Templates::Register(quest_layer::kPointerTemplate, quest_layer::BuildPointer);
}
