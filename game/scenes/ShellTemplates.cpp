#include "game/scenes/ShellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/InfoMsg.h"
#include "game/shell/SystemMsg.h"

namespace {

// A toast row: its message on the left, a reward slot (hidden until a reward is shown) on the
// right; the stacking parent places the rows.
void BuildToastRow(tv::GameObject& root) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{600.0f, 60.0f});
  auto* row = root.AddComponent<SystemMsg>();

  auto* text = tv::GameObject::Create("MsgText", &root);
  text->AddComponent<tv::RectTransform>(tv::Vector2{480.0f, 60.0f})->SetAnchoredPosition({-50.0f, 0.0f});
  auto* label = text->AddComponent<tv::Text>();
  label->fontSize = 24;
  row->MsgText = label->handle<tv::Text>();

  auto* slotObject = tv::GameObject::Create("ItemSlot", &root);
  slotObject->SetActive(false);
  slotObject->AddComponent<tv::RectTransform>(tv::Vector2{56.0f, 56.0f})->SetAnchoredPosition({260.0f, 0.0f});
  auto* slot = slotObject->AddComponent<ClearRewardSlot>();
  auto* icon = tv::GameObject::Create("Icon", slotObject);
  icon->AddComponent<tv::RectTransform>(tv::Vector2{48.0f, 48.0f});
  slot->RewardImage = icon->AddComponent<tv::Image>()->handle<tv::Image>();
  auto* price = tv::GameObject::Create("PriceText", slotObject);
  price->AddComponent<tv::RectTransform>(tv::Vector2{56.0f, 20.0f})->SetAnchoredPosition({0.0f, -20.0f});
  auto* priceText = price->AddComponent<tv::Text>();
  priceText->fontSize = 16;
  slot->PriceText = priceText->handle<tv::Text>();
  row->Itemslot = slot->handle<ClearRewardSlot>();
}

// An info or feed line: one text in grey until its kind colours it.
void BuildInfoLine(tv::GameObject& root) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{400.0f, 30.0f});
  auto* line = root.AddComponent<InfoMsg>();
  auto* text = root.AddComponent<tv::Text>();
  text->fontSize = 18;
  line->msgtext = text->handle<tv::Text>();
}

}  // namespace

void RegisterShellTemplates() {
  tv::Templates::Register(shell_templates::kToastRow, BuildToastRow);
  tv::Templates::Register(shell_templates::kInfoLine, BuildInfoLine);
  tv::Templates::Register(shell_templates::kFeedLine, BuildInfoLine);
}
