// Checks over the catalogue file that the game compiles in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuotedEnglishTexts.h"
#include "game/localisation/catalogue/CatalogueParser.h"

namespace {

constexpr int kCount = 1302;

// Names and codes that every language writes the same way.
const std::set<std::string, std::less<>> kSameInEveryLanguage = {"none", "PVP", "PC", "1+1", "Pollik", "Tolvarin"};

struct EmptyRange {
  int first;
  int last;
};
const std::vector<EmptyRange> kEmptyEnglish = {{1046, 1046}, {1164, 1164}, {1270, 1270}};
const std::vector<EmptyRange> kEmptyKorean = {{1015, 1019}};
const std::vector<EmptyRange> kEmptyJapanese = {{1009, 1012}, {1015, 1019}};

bool InRanges(const std::vector<EmptyRange>& ranges, int index) {
  for (const auto& r : ranges)
    if (index >= r.first && index <= r.last) return true;
  return false;
}

std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += length;
  }
  return out;
}

bool HasHangul(std::string_view text) {
  for (const char32_t c : CodePoints(text))
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
  return false;
}

bool HasKanaOrKanji(std::string_view text) {
  for (const char32_t c : CodePoints(text))
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0xFF66 && c <= 0xFF9F))
      return true;
  return false;
}

class MessageData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(TOLVARIN_MESSAGES_FILE, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << TOLVARIN_MESSAGES_FILE;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    parsed = message_catalogue::ParseCatalogue(text, kCount);
  }
  void SetUp() override {
    ASSERT_TRUE(parsed.ok()) << TOLVARIN_MESSAGES_FILE << ':' << parsed.errorLine << ": " << parsed.error;
  }
  static inline message_catalogue::ParseResult parsed;
};

TEST_F(MessageData, HoldsOneWellFormedRowPerMessage) { EXPECT_EQ(parsed.entries.size(), static_cast<size_t>(kCount)); }

TEST_F(MessageData, KeepsTheQuotedEnglishTextsWordForWord) {
  for (const auto& quoted : kQuotedEnglishTexts)
    EXPECT_EQ(parsed.entries.at(quoted.index).english, quoted.text) << "index " << quoted.index;
}

TEST_F(MessageData, LeavesEmptyExactlyTheEntriesMeantToBeEmpty) {
  for (int i = 0; i < kCount; ++i) {
    const auto& e = parsed.entries[i];
    EXPECT_EQ(e.english.empty(), InRanges(kEmptyEnglish, i)) << "English " << i << ": \"" << e.english << '"';
    EXPECT_EQ(e.korean.empty(), InRanges(kEmptyKorean, i)) << "Korean " << i << ": \"" << e.korean << '"';
    EXPECT_EQ(e.japanese.empty(), InRanges(kEmptyJapanese, i)) << "Japanese " << i << ": \"" << e.japanese << '"';
  }
}

TEST_F(MessageData, WritesKoreanInHangulAndJapaneseInKanaOrKanji) {
  for (int i = 0; i < kCount; ++i) {
    const auto& e = parsed.entries[i];
    if (!e.korean.empty() && !kSameInEveryLanguage.contains(e.korean)) {
      EXPECT_TRUE(HasHangul(e.korean)) << "Korean " << i << ": \"" << e.korean << '"';
    }
    if (!e.japanese.empty() && !kSameInEveryLanguage.contains(e.japanese)) {
      EXPECT_TRUE(HasKanaOrKanji(e.japanese)) << "Japanese " << i << ": \"" << e.japanese << '"';
    }
  }
}

// A leading space separates a message from the number or name put in front of it on screen.
// Korean keeps that space; Japanese writes a particle or counter straight after the number
// ("3回強化"), so its entry starts without one.
TEST_F(MessageData, SeparatesAMessageFromTheNumberBeforeItAsEachLanguageWrites) {
  for (int i = 0; i < kCount; ++i) {
    const auto& e = parsed.entries[i];
    if (e.english.empty() || e.english.front() != ' ') continue;
    if (!e.korean.empty()) {
      EXPECT_EQ(e.korean.front(), ' ') << "Korean " << i << ": \"" << e.korean << '"';
    }
    if (!e.japanese.empty()) {
      EXPECT_NE(e.japanese.front(), ' ') << "Japanese " << i << ": \"" << e.japanese << '"';
    }
  }
}

// Each thing has one name per language; these are the other names that crept in before.
struct RetiredTerm {
  bool korean;  // else Japanese
  std::string_view term;
  int allowedAt;  // an entry where the word means something else, or -1
};
const std::vector<RetiredTerm> kRetiredTerms = {
    {true, "데미지", -1},     // damage is 피해
    {true, "영웅", 911},      // a hero is 용사; 영웅 is only the EPIC grade
    {true, "빨간 후드", -1},  // Red Hood is 빨간 두건
    {true, "개방", -1},       // unlock is 해금
    {false, "ジュエル", -1},   // jewel is 宝石
    {false, "スクロール", -1}, // scroll is 巻物
    {false, "致命率", -1},     // critical rate is クリティカル率
    {false, "開放", -1},       // unlock is 解放
    {false, "能力", -1},       // stats are ステータス
    {false, "英雄", -1},       // a hero is 勇者
    {false, "ヘルモード", -1}, // Hell mode is 地獄モード
    {false, "赤いフード", -1}, // Red Hood is 赤ずきん
};

TEST_F(MessageData, NamesEachThingOneWayPerLanguage) {
  for (const auto& retired : kRetiredTerms) {
    for (int i = 0; i < kCount; ++i) {
      if (i == retired.allowedAt) continue;
      const auto& e = parsed.entries[i];
      const std::string& text = retired.korean ? e.korean : e.japanese;
      EXPECT_EQ(text.find(retired.term), std::string::npos)
          << (retired.korean ? "Korean " : "Japanese ") << i << ": \"" << text << "\" uses \"" << retired.term << '"';
    }
  }
}

// Japanese text takes the full-width marks; a half-width one is a slip of the translation.
TEST_F(MessageData, WritesJapaneseExclamationAndQuestionMarksFullWidth) {
  for (int i = 0; i < kCount; ++i) {
    const auto& japanese = parsed.entries[i].japanese;
    EXPECT_EQ(japanese.find_first_of("!?"), std::string::npos) << "Japanese " << i << ": \"" << japanese << '"';
  }
}

}  // namespace
