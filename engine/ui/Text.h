#pragma once
// A label. `text` may carry inline markup: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>
// and <size=N> ... </size>. Text that comes from outside (player names, server messages) goes
// through EscapeMarkup first so it cannot restyle the label.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  std::string text;
  Color color = Color::white();
  int fontSize = 14;

  // The text as shown, with markup tags removed and escapes resolved.
  std::string PlainText() const;
};

// Strips <color=..>, </color>, <size=..>, </size> tags; other text is kept as it stands.
std::string StripMarkup(std::string_view marked);
// Makes outside text safe to put inside markup: a '<' that would start a tag is replaced by the
// look-alike U+FF1C so no tag can be formed, all other characters stay.
std::string EscapeMarkup(std::string_view raw);

}  // namespace tv
