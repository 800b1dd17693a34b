/*
 * Turns a message number into text in two steps: GetMsg picks a reader by the device language, and
 * that reader hands its table to ReadTable, where the one bounds check for all three tables sits.
 */
#include "game/localisation/LanguageMgr.h"

#include <string_view>

#include "game/localisation/MessageTables.h"

namespace {

// One unsigned comparison covers both ends: every negative index turns into a huge number.
std::string ReadTable(const std::string_view (&table)[message_tables::kMessageCount], int iIndex) {
  const auto index = static_cast<unsigned int>(iIndex);
  // With 1302 messages the last valid index is 1301; 1302 itself already takes the empty return.
  if (index > static_cast<unsigned int>(message_tables::kMessageCount - 1)) return std::string();
  return std::string(table[index]);
}

}  // namespace

void LanguageMgr::Awake() { current.Claim(this, "not Single LanguageMgr"); }

std::string LanguageMgr::GetMsg(int iIndex) const {
  switch (GetMyLanguage()) {
    case tv::SystemLanguage::Japanese:
      return GetJapan(iIndex);
    case tv::SystemLanguage::Korean:
      return GetKorean(iIndex);
    // Any language without its own table lands here, so the switch always yields a text source.
    default:
      return GetEnglish(iIndex);
  }
}

tv::SystemLanguage LanguageMgr::GetMyLanguage() const { return tv::Device::GetSystemLanguage(); }

std::string LanguageMgr::GetKorean(int iIndex) { return ReadTable(message_tables::kKorean, iIndex); }

std::string LanguageMgr::GetJapan(int iIndex) { return ReadTable(message_tables::kJapanese, iIndex); }

std::string LanguageMgr::GetEnglish(int iIndex) { return ReadTable(message_tables::kEnglish, iIndex); }
