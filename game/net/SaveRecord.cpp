#include "game/net/SaveRecord.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "game/net/corrow/Defines.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "game/state/StatRules.h"

namespace save_record {
namespace {

// One of the 336 16-bit values: its store key, the value read when the key is absent,
// whether it is an owned-state (-1 = not owned) rather than a level or a count, and the
// highest value a restore accepts.
struct ShortField {
  std::string key;
  int fallback;
  bool state;
  int max = std::numeric_limits<std::int16_t>::max();
};

// The highest values a load reply may carry. Each lies well past anything play reaches (a
// record at the 32-bit or 16-bit limit is damaged or forged), and where the game has a cap
// of its own the bound is that cap. Fields the game lets grow without a cap (experience,
// counters, lifetime totals, 16-bit counts and levels without a cap) keep their whole range:
// a record saturated there by long play must still restore.
constexpr std::int32_t kMaxRestoredGem = 1'000'000'000;
constexpr double kMaxRestoredCurrency = 1e306;  // big numbers grow past 10^300, never to the double's end
constexpr std::array<std::int32_t, 6> kMaxRestoredProgress = {
    100 * 366 * 24 * 60,                     // play minutes: a hundred years
    100'000,                                 // hero level
    std::numeric_limits<std::int32_t>::max(),  // experience within the level
    10'000'000,                              // best stage
    10'000'000,                              // stage flow
    1'000'000,                               // quest index
};
// Levels the game caps: equipment, skills and pets stop at the same level (their screens'
// upgrades test it), each relic type at its own limit; the day of the month runs to 31.
constexpr int kItemMaxLevel = PlayDataManager::EquipMaxLevel;
constexpr int kMaxDayOfMonth = 31;

std::string Indexed(std::string_view name, int index) { return std::string(name) + std::to_string(index); }
std::string Indexed(std::string_view name, int type, int index) {
  return std::string(name) + std::to_string(type) + "_" + std::to_string(index);
}

std::vector<ShortField> MakeShortFields() {
  std::vector<ShortField> f;
  f.reserve(kShortCount);
  for (int t = 0; t < 8; ++t) f.push_back({Indexed("GoldStateLevel", t), 1, false});
  for (int t = 0; t < 6; ++t) f.push_back({Indexed("RedGemStateLevel", t), 1, false});
  for (int t = 0; t < StatRules::kRelicCount; ++t)
    f.push_back({Indexed("RelicsLevel", t), 0, false, StatRules::RelicMaxLevel(t)});
  for (int t = 15; t < 26; ++t) f.push_back({Indexed("RelicsCount", t), 0, false});
  for (int i = 0; i < PlayDataManager::EquipMaxCount; ++i) {
    for (int t = 0; t < 3; ++t) {
      const int index = i == 0 ? kEquipCarriedIndex : i;
      f.push_back({Indexed("Item", t, index), -1, true});
      f.push_back({Indexed("ItemLv", t, index), 1, false, kItemMaxLevel});
    }
  }
  for (int i = 0; i < PlayDataManager::SkillMaxCount; ++i) {
    f.push_back({Indexed("Skill", i), -1, true});
    f.push_back({Indexed("SkillLv", i), 1, false, kItemMaxLevel});
  }
  for (int i = 0; i < PlayDataManager::PetMaxCount; ++i) {
    f.push_back({Indexed("Pet", i), -1, true});
    f.push_back({Indexed("PetLv", i), 1, false, kItemMaxLevel});
  }
  for (int i = 0; i < 8; ++i) f.push_back({Indexed("SkinLv", i), 0, false});
  f.push_back({"Energy", 20, false});
  f.push_back({"ToDayVal", 1, false, kMaxDayOfMonth});
  f.push_back({"SkipTicket", 0, false});
  f.push_back({"DevilTicket", 0, false});
  f.push_back({"PVPTicket", 0, false});
  constexpr int kPasses[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}};
  for (const auto& p : kPasses) f.push_back({Indexed("BattlePa", p[0], p[1]), 0, false});
  f.push_back({"cashbuy", 0, false});
  f.push_back({Indexed("SkinLv", 8), 0, false});
  return f;
}

// Built on first use and kept, so the writer, the check and the restore work from the same table
// and the reference stays valid between calls.
const std::vector<ShortField>& ShortFields() {
  static const std::vector<ShortField> fields = MakeShortFields();
  return fields;
}

constexpr const char* kCurrencyKeys[5] = {"Gold", "Clover", "Revamp", "SKpoint", "Petpoint"};
constexpr const char* kProgressKeys[6] = {"PTM", "Level", "Exp", "StageMaxLv", "StageFw", "QuestId"};

// Reads low byte first and leaves the read position alone: the bytes 0x75 0x03 give 885.
std::int16_t Read16(const Corrow::CPacket& msg, int offset) {
  const auto& b = msg.buffer();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8)));
}

}  // namespace

// For example, 40,000 becomes 32,767 and -40,000 becomes -32,768.
std::int16_t Saturate16(int value) {
  if (value > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (value < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(value);
}

bool WriteSaveRecord(Corrow::CPacket& packet) {
  const std::string nickname = PlayDataManager::GetUserName();
  // Tested before the first push, so a refusal leaves the packet as it was. The limit is 1,023 -
  // 874 = 149 bytes, counted in UTF-8, so fewer characters may fit.
  if (static_cast<int>(nickname.size()) > kMaxNicknameBytes) return false;
  packet.push(PlayDataManager::GetSaveFileVr());
  packet.push(std::string_view(nickname));
  // The braces hold the field at its wire width: a getter changed to a wider type would fail to
  // compile instead of shifting the fields behind it.
  packet.push(std::int32_t{PlayDataManager::GetSN()});
  packet.push(std::int32_t{PlayDataManager::GetGem()});
  packet.push(PlayDataManager::GetGold());
  packet.push(PlayDataManager::GetClover());
  packet.push(PlayDataManager::GetRevamp());
  packet.push(PlayDataManager::GetSkillPoint());
  packet.push(PlayDataManager::GetPetPoint());
  packet.push(std::int32_t{PlayDataManager::GetPlayTime()});
  packet.push(std::int32_t{PlayDataManager::GetLevel()});
  packet.push(std::int32_t{PlayDataManager::GetExp()});
  packet.push(std::int32_t{PlayDataManager::GetMaxStageLevel()});
  packet.push(std::int32_t{PlayDataManager::GetStageFlow()});
  packet.push(std::int32_t{PlayDataManager::GetQuestId()});
  for (int t = 0; t < kAchievementCount; ++t) {
    packet.push(std::int32_t{PlayDataManager::GetAchievements(t)});
    packet.push(std::int32_t{PlayDataManager::GetAchievCU(t)});
  }
  packet.push(std::int32_t{PlayDataManager::GetAllGem()});
  packet.push(std::int32_t{PlayDataManager::GetAllSpendGem()});
  packet.push(std::int64_t{SecurityPrefs::GetLong("ShopHave", 0)});
  packet.push(std::int16_t{kShortCount});
  // A missing key travels as its default, so a skill never stored goes out as -1 with level 1.
  for (const ShortField& field : ShortFields()) packet.push(Saturate16(SecurityPrefs::GetInt(field.key, field.fallback)));
  return true;
}

// Expects the protocol id and result byte to be popped already. The reads come first, then the
// range checks, and the first problem found is the one reported.
DecodeResult DecodeLoadReply(Corrow::CPacket& msg) {
  DecodeResult result;
  // Taken from the length field at the start of the frame, which gives the end of the data this
  // reply claims to hold.
  const int frameEnd = Read16(msg, 0) + Corrow::Defines::HEADERSIZE;
  LoadedRecord r;
  try {
    r.version = msg.pop_int16();
    r.sn = msg.pop_int32();
    r.nickname = msg.pop_string();
    // Only the nickname varies in length, so it fixes the exact size: a 10-byte name needs a frame
    // of 885 bytes. Shorter and longer frames are both refused before the remaining fields are
    // read.
    if (frameEnd != kFixedReplyBytes + static_cast<int>(r.nickname.size())) {
      result.problem = "its frame has " + std::to_string(frameEnd) + " bytes where " +
                       std::to_string(kFixedReplyBytes + r.nickname.size()) + " belong";
      return result;
    }
    r.gem = msg.pop_int32();
    for (double& v : r.currencies) v = msg.pop_double();
    for (std::int32_t& v : r.progress) v = msg.pop_int32();
    for (std::int32_t& v : r.achievements) v = msg.pop_int32();
    for (std::int32_t& v : r.gemTotals) v = msg.pop_int32();
    r.shopFlags = msg.pop_int64();
    const std::int16_t count = msg.pop_int16();
    // A different count would mean a different field table, and the values could no longer be
    // matched to their keys by position.
    if (count != kShortCount) {
      result.problem = "it announces " + std::to_string(count) + " 16-bit values where 336 belong";
      return result;
    }
    for (std::int16_t& v : r.shorts) v = msg.pop_int16();
  } catch (const Corrow::PacketReadError& error) {
    result.problem = error.what();
    return result;
  }
  // Values no play can produce mean the record is damaged: better to keep the device's own.
  if (r.version < 0) result.problem = "its save version is negative";
  else if (r.gem < 0 || r.gem > kMaxRestoredGem) result.problem = "its gems are out of range";
  // NaN fails every comparison, so without the finite test it would pass both bounds.
  for (size_t i = 0; i < r.currencies.size() && result.problem.empty(); ++i)
    if (!std::isfinite(r.currencies[i]) || r.currencies[i] < 0.0 || r.currencies[i] > kMaxRestoredCurrency)
      result.problem = std::string("its ") + kCurrencyKeys[i] + " is not a usable amount";
  // Index 1 is the hero level, which starts at 1; the other progress values may be 0.
  for (size_t i = 0; i < r.progress.size() && result.problem.empty(); ++i)
    if (r.progress[i] < (i == 1 ? 1 : 0) || r.progress[i] > kMaxRestoredProgress[i])
      result.problem = std::string("its ") + kProgressKeys[i] + " is out of range";
  for (std::int32_t v : r.achievements)
    if (v < 0 && result.problem.empty()) result.problem = "an achievement counter is negative";
  for (std::int32_t v : r.gemTotals)
    if (v < 0 && result.problem.empty()) result.problem = "a gem total is negative";
  const std::vector<ShortField>& fields = ShortFields();
  // An owned-state may be -1, so a Pet0 of -1 passes, while a PetLv0 of -1 refuses the whole
  // record.
  for (int i = 0; i < kShortCount && result.problem.empty(); ++i)
    if (r.shorts[i] < (fields[i].state ? -1 : 0) || r.shorts[i] > fields[i].max)
      result.problem = "its " + fields[i].key + " is out of range";
  // The record is handed over only when no check failed, so a caller cannot take a partly valid
  // one.
  if (result.problem.empty()) result.record = std::move(r);
  return result;
}

// Runs no checks of its own and relies on DecodeLoadReply having accepted the record. The serial
// number and save version are not among the keys it writes.
void WriteRecordToStore(const LoadedRecord& r) {
  PlayDataManager::SetUserName(r.nickname);
  SecurityPrefs::SetInt("Gem", r.gem);
  for (size_t i = 0; i < r.currencies.size(); ++i) SecurityPrefs::SetDouble(kCurrencyKeys[i], r.currencies[i]);
  for (size_t i = 0; i < r.progress.size(); ++i) SecurityPrefs::SetInt(kProgressKeys[i], r.progress[i]);
  for (int t = 0; t < kAchievementCount; ++t) {
    // Counter and rewarded value alternate: type 3 takes elements 6 and 7.
    SecurityPrefs::SetInt(Indexed("AchievementsCn", t), r.achievements[2 * t]);
    SecurityPrefs::SetInt(Indexed("AchievCU", t), r.achievements[2 * t + 1]);
  }
  SecurityPrefs::SetInt("AllGem", r.gemTotals[0]);
  SecurityPrefs::SetInt("AllSPGem", r.gemTotals[1]);
  SecurityPrefs::SetLong("ShopHave", r.shopFlags);
  const std::vector<ShortField>& fields = ShortFields();
  // Uses the table that built the upload, so the pair carried in place of index 0 returns to the
  // keys of index 28.
  for (int i = 0; i < kShortCount; ++i) SecurityPrefs::SetInt(fields[i].key, r.shorts[i]);
}

}  // namespace save_record
