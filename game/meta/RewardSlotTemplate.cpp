/*
 * Registers a builder for the reward slot under its template name. The builder adds the slot
 * component to the root first, then creates the icon and text children and stores their handles in
 * it, so the slot can be filled without searching for its children.
 */
#include "game/meta/RewardSlotTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/ClearRewardSlot.h"

namespace {

void BuildRewardSlot(tv::GameObject& root) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{120.0f, 140.0f});
  auto* slot = root.AddComponent<ClearRewardSlot>();
  auto* icon = tv::GameObject::Create("Icon", &root);
  // The centres of icon and text lie 70 apart and their half heights add up to 65, so with centred
  // pivots a gap of 5 remains.
  icon->AddComponent<tv::RectTransform>(tv::Vector2{100.0f, 100.0f})->SetAnchoredPosition({0.0f, 15.0f});
  slot->RewardImage = icon->AddComponent<tv::Image>()->handle<tv::Image>();
  auto* price = tv::GameObject::Create("PriceText", &root);
  price->AddComponent<tv::RectTransform>(tv::Vector2{120.0f, 30.0f})->SetAnchoredPosition({0.0f, -55.0f});
  auto* priceText = price->AddComponent<tv::Text>();
  priceText->fontSize = 20;
  slot->PriceText = priceText->handle<tv::Text>();
}

}  // namespace

void EnsureRewardSlotTemplate() {
  if (!tv::Templates::Has(meta_templates::kRewardSlot)) tv::Templates::Register(meta_templates::kRewardSlot, BuildRewardSlot);
}
