/*
 * Draws the parts that several slot kinds have in common, through handles that may be empty: a
 * part that is gone is skipped and the others are still drawn.
 */
#include "game/meta/ItemSlotLook.h"

#include "game/state/ImageManager.h"
#include "platform/text/NumberText.h"

namespace item_slot_look {

void SetGradeFrame(const tv::Handle<tv::Image>& frame, const std::string& letter) {
  tv::Image* image = frame.Get();
  ImageManager* images = ImageManager::current.Get();
  if (image && images) image->sprite = images->GetGradeFrameImage(letter);
}

void DrawCount(const tv::Handle<tv::Image>& icon, const tv::Handle<tv::Slider>& gauge,
               const tv::Handle<tv::Text>& countText, int count, int gaugeMax) {
  // Only -1 means not owned: with a maximum of 5, a count of 0 still gives a white icon and an
  // empty gauge with "0/5".
  const bool owned = count != -1;
  if (tv::Image* image = icon.Get()) image->color = owned ? tv::Color::white() : tv::Color::black();
  tv::Slider* slider = gauge.Get();
  if (slider) slider->gameObject().SetActive(owned);
  if (!owned) return;
  if (slider) {
    // The maximum comes first, so the value is set against the new range.
    slider->SetMaxValue(static_cast<float>(gaugeMax));
    slider->SetValue(static_cast<float>(count));
  }
  if (tv::Text* text = countText.Get()) text->text = tv::text::FormatInt(count) + "/" + tv::text::FormatInt(gaugeMax);
}

void ShowChild(tv::GameObject& slot, const char* name, bool active) {
  if (tv::GameObject* child = slot.Find(name)) child->SetActive(active);
}

}  // namespace item_slot_look
