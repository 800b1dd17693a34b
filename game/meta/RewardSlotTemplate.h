#pragma once
// The reward slot the completion windows create one of per granted item: an icon above a short
// text, carrying a ClearRewardSlot.
namespace meta_templates {
inline constexpr const char* kRewardSlot = "UI/ResultSlotItem";
}  // namespace meta_templates

// Registers the slot template unless it is registered already.
void EnsureRewardSlotTemplate();
