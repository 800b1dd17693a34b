/*
 * Sets the text and colour of row widgets and formats their numbers through the platform's text
 * functions; a setter whose handle finds no widget does nothing.
 */
#include "game/meta/RowLook.h"

#include <utility>

#include "platform/text/NumberText.h"

namespace row_look {

void SetButtonActive(const tv::Handle<tv::Text>& price, const tv::Handle<tv::Image>& face, bool isActive,
                     tv::Color activeText) {
  SetColor(price, isActive ? activeText : tv::Color::red());
  // Price and face are looked up separately, so a missing price does not stop the face from
  // changing.
  if (tv::Image* image = face.Get()) image->color = isActive ? tv::Color::white() : kDimmed;
}

std::string Plain(double value) { return tv::text::FormatDouble(value); }
std::string Hundredfold(double value) { return tv::text::FormatDouble(100.0 * value); }

void SetText(const tv::Handle<tv::Text>& widget, std::string value) {
  if (tv::Text* t = widget.Get()) t->text = std::move(value);
}
void SetColor(const tv::Handle<tv::Text>& widget, tv::Color color) {
  if (tv::Text* t = widget.Get()) t->color = color;
}

}  // namespace row_look
