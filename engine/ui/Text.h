#pragma once
// A label. `text` may carry inline markup: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name
// (<color=red>) up to </color>, and <size=N> up to </size>; tags nest. Text that comes from
// outside (player names, chat lines, server messages) goes through EscapeMarkup first so it
// cannot restyle the label: "<" becomes "&lt;" and "&" becomes "&amp;", which the label shows
// as the plain characters.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

// A stretch of text drawn in one colour and size.
struct TextRun {
  std::string text;
  Color color;
  int size = 0;
  bool operator==(const TextRun&) const = default;
};

// Four corner colours that tint the glyphs, when a label has its gradient switched on.
struct VertexGradient {
  Color topLeft = Color::white(), topRight = Color::white();
  Color bottomLeft = Color::white(), bottomRight = Color::white();
  bool operator==(const VertexGradient&) const = default;
};

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string initial) : text(std::move(initial)) {}

  std::string text;
  Color color = Color::white();
  float fontSize = 14.0f;  // fractional sizes come from scaled labels (a small damage number)
  bool enableVertexGradient = false;
  VertexGradient colorGradient;

  // The text as shown: markup tags removed, escapes resolved.
  std::string PlainText() const;
  // The text as drawn, split where colour or size changes (the label's own colour and size
  // outside any tag). Adjacent runs never share both colour and size.
  std::vector<TextRun> Runs() const;
};

// The shown text of marked-up text (see Text).
std::string StripMarkup(std::string_view marked);
std::vector<TextRun> ParseMarkup(std::string_view marked, Color baseColor, int baseSize);
// Makes outside text safe to place inside markup; it is shown exactly as given.
std::string EscapeMarkup(std::string_view raw);
// The colour of a markup colour value: "#RRGGBB", "#RRGGBBAA" or a name (white, black, grey,
// gray, red, green, blue, cyan, magenta, yellow, brown, orange, purple, ...). False when the
// value is neither.
bool ParseMarkupColor(std::string_view value, Color& out);

}  // namespace tv
