/*
 * Checks the markup used in labels: which tags are taken out, which runs of text with one colour
 * and size result, and which colour names and codes are accepted. Markup that is not understood
 * stays visible as text. Escaping lets outside text pass through the same parser and come out
 * unchanged, without affecting the style. No runtime is needed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

namespace {

TEST(TextMarkup, PlainTextDropsOnlyValidTags) {
  struct Case {
    const char* marked;
    const char* shown;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"<color=#FF0000FF>red</color> and <size=16>Critical</size>\n1234", "red and Critical\n1234"},
      {"<color=red>a<size=8>b</size></color>c", "abc"},
      {"a < b > c", "a < b > c"},             // not a tag
      {"<color=nocolour>x</color>", "<color=nocolour>x"},  // bad value: shown as typed
      {"<size=-3>x</size>", "<size=-3>x"},
      {"<b>bold</b>", "<b>bold</b>"},          // tags we do not draw stay visible
      {"dangling <color=#00FF00", "dangling <color=#00FF00"},
      {"&lt;color=red&gt;", "<color=red&gt;"},
  };
  // In the last case only the escaped opening bracket is turned back. That is enough to keep the
  // text from being a tag, and the decoded bracket is not parsed again.
  for (const auto& c : cases) EXPECT_EQ(tv::StripMarkup(c.marked), c.shown) << c.marked;
}

// A run ends wherever the style changes. The line break lies between two tags and so becomes a run
// of its own, back at the label's size 24.
TEST(TextMarkup, RunsCarryColourAndSize) {
  tv::Text label("<size=16>Critical</size>\n<color=#00FF0080>12</color>3");
  label.fontSize = 24;
  label.color = tv::Color::white();
  const auto runs = label.Runs();
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], (tv::TextRun{"Critical", tv::Color::white(), 16}));
  EXPECT_EQ(runs[1], (tv::TextRun{"\n", tv::Color::white(), 24}));
  EXPECT_EQ(runs[2].text, "12");
  EXPECT_FLOAT_EQ(runs[2].color.g, 1.0f);
  // The last two hex digits are alpha: 80 is 128, so about 0.502.
  EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(runs[3], (tv::TextRun{"3", tv::Color::white(), 24}));
}

TEST(TextMarkup, NamedColoursOfTheChatWindow) {
  for (const char* name : {"grey", "red", "magenta", "yellow", "blue", "green", "brown"}) {
    tv::Color c;
    EXPECT_TRUE(tv::ParseMarkupColor(name, c)) << name;
  }
  tv::Color c;
  // Five digits are not an accepted length, and G is not a hex digit.
  EXPECT_FALSE(tv::ParseMarkupColor("#12345", c));
  EXPECT_FALSE(tv::ParseMarkupColor("#GG0000", c));
}

// The name holds tags, an ampersand and a size, all of which must come out as plain characters.
// Only the yellow tag around it acts, so there are two runs, and the size stays 14 instead of 99.
TEST(TextMarkup, EscapedOutsideTextCannotRestyleAndShowsAsTyped) {
  const std::string name = "<color=red>boss</color> & <size=99>";
  const std::string line = "<color=yellow>" + tv::EscapeMarkup(name) + "</color>: hi";
  const auto runs = tv::ParseMarkup(line, tv::Color::white(), 14);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, name);
  EXPECT_EQ(runs[0].color, (tv::Color{1, 1, 0, 1}));
  EXPECT_EQ(runs[0].size, 14);
  EXPECT_EQ(runs[1].text, ": hi");
}

}  // namespace
