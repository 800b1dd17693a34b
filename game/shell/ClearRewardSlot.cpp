/*
 * Fills an icon and a text from a reward's kind and index. The typed setters fetch the sprite from
 * ImageManager and write either an amount or a grade letter in the grade's colour, while OnRefresh
 * takes a finished picture and text. Icon and text are handled separately, so a missing manager or
 * widget skips only its own half.
 */
#include "game/shell/ClearRewardSlot.h"

#include "game/state/BigNumberText.h"
#include "game/state/Grades.h"
#include "game/state/ImageManager.h"

void ClearRewardSlot::SetIcon(std::shared_ptr<const tv::Sprite> sprite) {
  if (tv::Image* icon = RewardImage.Get()) icon->sprite = std::move(sprite);
}

void ClearRewardSlot::OnMoneySetting(int index, double data) {
  if (ImageManager* images = ImageManager::current.Get()) SetIcon(images->GetGoldImage(index));
  if (tv::Text* price = PriceText.Get()) price->text = "x" + BigNumberText(data);
}

void ClearRewardSlot::OnEquipItemSetting(int type, int index) {
  if (ImageManager* images = ImageManager::current.Get()) SetIcon(images->GetEquipImage(type, index));
  if (tv::Text* price = PriceText.Get()) {
    const GradeLabel grade = EquipGrade(index);
    price->text = grade.letter;
    price->color = grade.color;
  }
}

void ClearRewardSlot::OnSkillSetting(int index) {
  if (ImageManager* images = ImageManager::current.Get()) SetIcon(images->GetSkillImage(index));
  tv::Text* price = PriceText.Get();
  if (!price) return;
  // Not every index has a grade; without one the label keeps the text and colour it had before.
  if (const auto grade = SkillGrade(index)) {
    price->text = grade->letter;
    price->color = grade->color;
  }
}

void ClearRewardSlot::OnPetSetting(int index) {
  if (ImageManager* images = ImageManager::current.Get()) SetIcon(images->GetPetImage(index));
  tv::Text* price = PriceText.Get();
  if (!price) return;
  if (const auto grade = PetGrade(index)) {
    price->text = grade->letter;
    price->color = grade->color;
  }
}

void ClearRewardSlot::OnRefresh(std::shared_ptr<const tv::Sprite> image, const std::string& text) {
  SetIcon(std::move(image));
  if (tv::Text* price = PriceText.Get()) price->text = text;
}

std::shared_ptr<const tv::Sprite> ClearRewardSlot::GetImage() const {
  const tv::Image* icon = RewardImage.Get();
  // Null means either that the widget is gone or that it has no sprite, so callers must allow for
  // null.
  return icon ? icon->sprite : nullptr;
}

std::string ClearRewardSlot::GetText() const {
  const tv::Text* price = PriceText.Get();
  return price ? price->text : std::string();
}

void ClearRewardSlot::CopyData(const ClearRewardSlot& other) {
  // Only the handles are copied: both slots then write to the same widgets, and the last write
  // shows.
  PriceText = other.PriceText;
  RewardImage = other.RewardImage;
}
