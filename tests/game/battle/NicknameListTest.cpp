// The shipped nickname list keeps its rules: its size, the names a draw can reach and how many
// of them differ, the length of each name in UTF-16 units, and the scripts it mixes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/battle/ArenaRules.h"
#include "game/battle/NicknameList.h"
#include "game/battle/PlayerNetWork.h"

namespace {

// The code points of a UTF-8 text; a malformed sequence gives an empty result.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the number of bytes that follow: 0xE4 >> 4 is 0xE, so
    // two more. A continuation byte in lead position matches no pattern and gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // Refuses a sequence that runs past the end before its bytes are read. With three bytes in all
    // and a lead at 0 that needs two more, 2 >= 3 is false and the sequence is accepted.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return {};
    // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next >> 6) != 0x2) return {};
      // Each following byte adds six bits. E4 B8 AD runs 0x4, then 0x138, then 0x4E2D.
      cp = (cp << 6) | (next & 0x3F);
    }
    points.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return points;
}

size_t Utf16Units(const std::vector<char32_t>& points) {
  size_t units = 0;
  // Code points above 0xFFFF take a surrogate pair in UTF-16, so they count as two units.
  for (char32_t cp : points) units += cp > 0xFFFF ? 2 : 1;
  return units;
}

// Both ends of the range are included, and one matching code point is enough, so a name that mixes
// scripts counts for each of them.
bool HasIn(const std::vector<char32_t>& points, char32_t from, char32_t to) {
  for (char32_t cp : points)
    if (cp >= from && cp <= to) return true;
  return false;
}

TEST(NicknameListTest, ShippedListKeepsItsRules) {
  const std::vector<std::string>& names = nickname_list::Entries();
  ASSERT_EQ(names.size(), 5189u);
  // The set drops repeats: 4,999 entries with 4,942 distinct names means 57 repeats, which are
  // part of the rule and must survive an edit of the list.
  const std::set<std::string> reachable(names.begin(), names.begin() + 4999);
  EXPECT_EQ(reachable.size(), 4942u);

  int astral = 0, innerSpaces = 0;
  struct Script {
    const char* name;
    char32_t from, to;
    int entries = 0;
  };
  // The order matters: the comparisons at the end of the test pick Latin, CJK, Hangul and Cyrillic
  // by index 0 to 3.
  Script scripts[] = {{"Latin", U'A', U'z'},          {"CJK", 0x4E00, 0x9FFF},      {"Hangul", 0xAC00, 0xD7A3},
                      {"Cyrillic", 0x0400, 0x04FF},   {"digits", U'0', U'9'},        {"Hiragana", 0x3040, 0x309F},
                      {"Katakana", 0x30A0, 0x30FF},   {"Arabic", 0x0600, 0x06FF},    {"Thai", 0x0E00, 0x0E7F},
                      {"Greek", 0x0370, 0x03FF}};
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + ": " + names[i]);
    const std::vector<char32_t> points = CodePoints(names[i]);
    // This has to stop the test, because front() and back() below are undefined on an empty
    // vector.
    ASSERT_FALSE(points.empty()) << "valid UTF-8, not empty";
    const size_t units = Utf16Units(points);
    EXPECT_GE(units, 1u);
    EXPECT_LE(units, 18u);
    EXPECT_NE(points.front(), U' ');
    EXPECT_NE(points.back(), U' ');
    if (HasIn(points, 0x10000, 0x10FFFF)) ++astral;
    // The first and last code points were just checked not to be spaces, so a space found here
    // lies inside the name.
    if (HasIn(points, U' ', U' ')) ++innerSpaces;
    for (Script& script : scripts)
      if (HasIn(points, script.from, script.to)) ++script.entries;
  }
  EXPECT_EQ(astral, 17);
  EXPECT_GT(innerSpaces, 0);
  for (const Script& script : scripts) EXPECT_GT(script.entries, 0) << script.name;
  EXPECT_GT(scripts[0].entries, scripts[3].entries) << "mostly Latin, CJK and Hangul, then Cyrillic";
  EXPECT_GT(scripts[1].entries, scripts[3].entries);
  EXPECT_GT(scripts[2].entries, scripts[3].entries);
}

// The cases fix the edges: empty text gives no names, a last line without a newline still counts,
// a carriage return is dropped, blank lines are skipped and a space inside a name is kept.
TEST(NicknameListTest, ParseTakesOneNameALine) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {}},
      {"Ab\n", {"Ab"}},
      {"Ab\ncd", {"Ab", "cd"}},
      {"Ab\r\ncd\r\n", {"Ab", "cd"}},
      {"Ab\n\ncd\n", {"Ab", "cd"}},
      {"a b\n", {"a b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(nickname_list::Parse(c.text), c.names) << c.text;
}

TEST(NicknameListTest, ADrawRPicksEntryRMinusOneAndNeverPastTheReachablePart) {
  const std::vector<std::string>& names = nickname_list::Entries();
  // Guards the indexing below, which goes up to names[4997].
  ASSERT_GE(names.size(), 4999u);
  tv::ScriptedRandom script;
  tv::Random::SetSource(&script);
  struct Case {
    int scripted;
    size_t entry;
  };
  // The draw's upper bound is excluded: the highest draw is 4,998, entry 4,997.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{4998, 4997}}) {
    // The value is queued just before the call, so each name comes from exactly this draw.
    script.PushInt(c.scripted);
    EXPECT_EQ(PlayerNetWork::GetRandName(), names[c.entry]) << c.scripted;
  }
  // The script is a local object, so the global source must let go of it before the test returns.
  tv::Random::SetSource(nullptr);
}

}  // namespace
