/*
 * Feeds small in-memory catalogues to ParseCatalogue and checks the entries that come back, or the
 * error text and line number, then checks the C++ source that TablesSource writes from a list of
 * entries. A catalogue here is a string of tab-separated rows (index, English, Korean, Japanese),
 * passed together with the number of entries it must hold. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/localisation/catalogue/CatalogueParser.h"

namespace {

using message_catalogue::ParseCatalogue;

TEST(CatalogueParser, ReadsEntriesAndTheirEscapes) {
  // The doubled backslashes are for the C++ compiler: the parser receives a backslash and an n,
  // and turns the pair into one line break. Row 2 shows that fields are not trimmed, as its outer
  // spaces must survive.
  const auto result = ParseCatalogue(
      "0\tStart Game\t게임 시작\tゲーム開始\n"
      "1\tLine\\nbreak\t\t\n"
      "2\t a\\\\b \t x\t y\n",
      3);
  ASSERT_TRUE(result.ok()) << result.error;
  // Stops the test on a wrong count, because the indexing below would read past the end of a
  // shorter vector.
  ASSERT_EQ(result.entries.size(), 3u);
  EXPECT_EQ(result.entries[0].korean, "게임 시작");
  EXPECT_EQ(result.entries[0].japanese, "ゲーム開始");
  EXPECT_EQ(result.entries[1].english, "Line\nbreak");
  EXPECT_EQ(result.entries[1].korean, "");
  EXPECT_EQ(result.entries[1].japanese, "");
  EXPECT_EQ(result.entries[2].english, " a\\b ");
  EXPECT_EQ(result.entries[2].korean, " x");
}

TEST(CatalogueParser, AcceptsAMissingFinalLineBreak) {
  const auto result = ParseCatalogue("0\ta\tb\tc\n1\td\te\tf", 2);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.entries[1].japanese, "f");
}

struct MalformedCase {
  const char* what;
  std::string file;
  // Counted from 1; 0 when the file ends with too few entries, since no single row is at fault
  // then.
  int line;
  // Only this part of the message is compared, so the rest of its wording can change freely.
  const char* errorPart;
};

TEST(CatalogueParser, RefusesEveryMalformedFile) {
  const std::vector<MalformedCase> cases = {
      {"three fields", "0\ta\tb\tc\n1\td\te\n", 2, "found 3"},
      {"five fields", "0\ta\tb\tc\td\n1\ta\tb\tc\n", 1, "found 5"},
      {"a blank line", "0\ta\tb\tc\n\n1\ta\tb\tc\n", 2, "found 1"},
      {"an index out of order", "0\ta\tb\tc\n2\ta\tb\tc\n", 2, "expected 1"},
      {"a repeated index", "0\ta\tb\tc\n0\ta\tb\tc\n", 2, "expected 1"},
      {"not starting at 0", "1\ta\tb\tc\n2\ta\tb\tc\n", 1, "expected 0"},
      {"an index that is no number", "0\ta\tb\tc\nx1\ta\tb\tc\n", 2, "not a number"},
      {"a signed index", "+0\ta\tb\tc\n1\ta\tb\tc\n", 1, "not a number"},
      {"an index too large for int", "99999999999\ta\tb\tc\n1\ta\tb\tc\n", 1, "not a number"},
      {"too few entries", "0\ta\tb\tc\n", 0, "found 1 entries, expected 2"},
      {"too many entries", "0\ta\tb\tc\n1\ta\tb\tc\n2\ta\tb\tc\n", 3, "more than 2"},
      {"an empty file", "", 0, "found 0 entries"},
      {"Windows line ends", "0\ta\tb\tc\r\n1\ta\tb\tc\r\n", 1, "carriage return"},
      {"an unknown escape", "0\ta\tb\\tc\tc\n1\ta\tb\tc\n", 1, "Korean text of index 0: unknown escape \\t"},
      {"a lone backslash at the end", "0\ta\tb\tc\\\n1\ta\tb\tc\n", 1, "Japanese text of index 0: a lone backslash"},
      {"a control character", "0\ta\x01\tb\tc\n1\ta\tb\tc\n", 1, "English text of index 0: control character"},
      {"invalid UTF-8", "0\ta\tb\tc\n1\ta\t\xED\x9E\tc\n", 2, "Korean text of index 1: the text is not valid UTF-8"},
      {"an overlong UTF-8 form", "0\t\xC0\xAF\tb\tc\n1\ta\tb\tc\n", 1, "not valid UTF-8"},
      {"a UTF-16 surrogate", "0\ta\tb\t\xED\xA0\x80\n1\ta\tb\tc\n", 1, "not valid UTF-8"},
      {"a byte-order mark", "\xEF\xBB\xBF" "0\ta\tb\tc\n1\ta\tb\tc\n", 1, "byte-order mark"},
  };
  for (const auto& c : cases) {
    const auto result = ParseCatalogue(c.file, 2);
    EXPECT_FALSE(result.ok()) << c.what;
    // A failed parse hands back nothing, not even the good rows before the fault.
    EXPECT_TRUE(result.entries.empty()) << c.what;
    EXPECT_EQ(result.errorLine, c.line) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(CatalogueParser, WritesTablesThatCompileBackToTheSameText) {
  // The second question mark is escaped so that this source holds no trigraph itself; the entry's
  // text is two question marks and an equals sign.
  const std::vector<message_catalogue::Entry> entries = {
      {"Say \"hi\"\\now", "’", "?\?="},
      {"Line\nbreak", "", "7"},
  };
  const std::string source = message_catalogue::TablesSource(entries);
  EXPECT_NE(source.find("kMessageCount == 2"), std::string::npos);
  // Quotes and backslashes escaped, a line break as \n.
  EXPECT_NE(source.find(R"("Say \"hi\"\\now")"), std::string::npos) << source;
  EXPECT_NE(source.find(R"("Line\nbreak")"), std::string::npos) << source;
  // Non-ASCII bytes and '?' as octal escapes: no trigraph, no escape that runs into a digit.
  EXPECT_NE(source.find(R"("\342\200\231")"), std::string::npos) << source;
  // An octal escape ends after three digits, so a digit that follows stays text. '?' is 077, and
  // the '=' needs no escape.
  EXPECT_NE(source.find(R"("\077\077=")"), std::string::npos) << source;
  EXPECT_NE(source.find("constexpr std::string_view kEnglish[kMessageCount]"), std::string::npos);
  EXPECT_NE(source.find("constexpr std::string_view kKorean[kMessageCount]"), std::string::npos);
  EXPECT_NE(source.find("constexpr std::string_view kJapanese[kMessageCount]"), std::string::npos);
}

}  // namespace
