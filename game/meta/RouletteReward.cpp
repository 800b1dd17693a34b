/*
 * Fills one wheel segment. The setters for equipment, skills and pets look up the sprite by index
 * and derive the letter and colour from the grade of the same index. A missing icon, text or image
 * manager skips just the part that needs it.
 */
#include "game/meta/RouletteReward.h"

#include "game/state/Grades.h"
#include "game/state/ImageManager.h"

namespace {
// Accepts null so that callers can pass the result of a handle lookup directly.
void ShowGrade(tv::Text* text, const GradeLabel& grade) {
  if (!text) return;
  text->text = grade.letter;
  text->color = grade.color;
}
}  // namespace

void RouletteReward::SetEquip(int type, int data) {
  if (tv::Image* icon = IconSprite.Get(); icon && ImageManager::current) icon->sprite = ImageManager::current->GetEquipImage(type, data);
  ShowGrade(RewardText.Get(), EquipGrade(data));
}

void RouletteReward::SetSkill(int data) {
  if (tv::Image* icon = IconSprite.Get(); icon && ImageManager::current) icon->sprite = ImageManager::current->GetSkillImage(data);
  // Past the last grade the text is left as it was.
  if (const auto grade = SkillGrade(data)) ShowGrade(RewardText.Get(), *grade);
}

void RouletteReward::SetPet(int data) {
  if (tv::Image* icon = IconSprite.Get(); icon && ImageManager::current) icon->sprite = ImageManager::current->GetPetImage(data);
  // As with skills, an index without a grade changes the icon but keeps the previous letter and
  // colour.
  if (const auto grade = PetGrade(data)) ShowGrade(RewardText.Get(), *grade);
}

// Bypasses the image and grade lookups, so it also works without an image manager.
void RouletteReward::SetImage(std::shared_ptr<const tv::Sprite> sprite, const std::string& name, tv::Color colour) {
  if (tv::Image* icon = IconSprite.Get()) icon->sprite = std::move(sprite);
  if (tv::Text* text = RewardText.Get()) {
    text->text = name;
    text->color = colour;
  }
}
