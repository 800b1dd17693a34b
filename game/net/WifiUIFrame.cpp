/*
 * Draws the connectivity and battery readings into the widgets of one status frame. Each widget is
 * reached through a handle and skipped when that is empty, so a frame with only some of them still
 * works.
 */
#include "game/net/WifiUIFrame.h"

#include "engine/math/Color.h"
#include "platform/text/NumberText.h"

namespace {

void ShowIcons(WifiUIFrame& frame, bool reachable) {
  if (tv::GameObject* on = frame.WifiIcon[0].Get()) on->SetActive(reachable);
  if (tv::GameObject* off = frame.WifiIcon[1].Get()) off->SetActive(!reachable);
}

void SetText(const tv::Handle<tv::Text>& text, const char* value) {
  if (tv::Text* t = text.Get()) t->text = value;
}

}  // namespace

void WifiUIFrame::WIFIRefresh(int state) {
  switch (state) {
    case 2:
      SetText(WifiText, "WIFI");
      ShowIcons(*this, true);
      break;
    case 1:
      SetText(WifiText, "LTE");
      ShowIcons(*this, true);
      break;
    case 0:
      SetText(WifiText, "OFF");
      ShowIcons(*this, false);
      break;
    default:
      break;
  }
}

void WifiUIFrame::BattertyLevel(float level) {
  // Both bounds belong to the lower colour: 0.1 is red, 0.5 and 0.8 are white, 0.81 is green. A
  // negative, unknown level also comes out red.
  const tv::Color color = level <= 0.1f ? tv::Color::red() : level <= 0.8f ? tv::Color::white() : tv::Color::green();
  if (tv::Image* image = batteryLevelImg.Get()) {
    image->SetFillAmount(level);
    image->color = color;
  }
  if (tv::Text* text = batteryLevelText.Get()) {
    // Cut towards zero, as the shown level never rounds up to a charge the battery lacks.
    const float percent = level * 100.0f;
    // A level of 0.999 gives 99.9 and shows as "99%".
    text->text = tv::text::FormatInt(tv::text::SaturatingToInt(percent)) + "%";
    text->color = color;
  }
}
