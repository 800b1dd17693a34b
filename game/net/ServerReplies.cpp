/*
 * Turns the reply frames of the login, data, ranking and chat servers into plain values. The
 * caller passes a reader standing just after the protocol id, and the functions take the fields in
 * wire order, so the order of the reads is the format itself. A value the client cannot use either
 * refuses the whole reply through the reader or, in the opponent record, is replaced by a usable
 * one. A function returns a value even after a refusal, so the result counts only once the caller
 * has checked reader.ok().
 */
#include "game/net/ServerReplies.h"

#include <algorithm>
#include <cmath>

#include "game/state/PlayDataManager.h"

namespace replies {
namespace {

// Snapshot tables: costumes 0..8, equipment 0..28 per type, skills 0..19.
constexpr int kCostumeCount = 9;
constexpr int kEquipIndexCount = PlayDataManager::EquipMaxCount + 1;
constexpr std::uint8_t kEmptySkill = 255;
constexpr int kPadSlots = 4;
constexpr std::uint8_t kNoOpponent = 1;

// The least a row can take on the wire: a string's count, its value and the costume byte.
constexpr int kStringCountBytes = 2;
// List 1 carries a double, so its smallest row, with an empty name, takes 2 + 8 + 1 = 11 bytes;
// the other lists carry an int32 and need 7.
int MinRankRowBytes(int list) { return kStringCountBytes + (list == 1 ? 8 : 4) + 1; }
constexpr int kMinChatLineBytes = 4 + kStringCountBytes;

// The index is unsigned, so only the upper end needs a bound: with a count of 9, an index of 200
// becomes 8.
std::uint8_t ClampIndex(std::uint8_t index, int count) {
  return static_cast<std::uint8_t>(std::min<int>(index, count - 1));
}

// A positive amount (hit points, damage, speed): anything else is the record's default.
template <class T>
T PositiveOr(T value, T fallback) {
  return std::isfinite(value) && value > T{0} ? value : fallback;
}
// Zero and negative values pass here, unlike in PositiveOr; only infinities and NaN are replaced.
double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

Login ReadLogin(ReplyReader& reader) {
  Login reply;
  reply.hasSave = reader.Byte();
  reply.sn = reader.Int32();
  reply.serverNum = reader.Int32();
  // The login server numbers accounts from 1 and uses 0 for a connection not yet signed in.
  if (reply.sn < 1) reader.Refuse("serial number " + std::to_string(reply.sn) + " is none the login server gives");
  if (reply.serverNum < 0) reader.Refuse("server group " + std::to_string(reply.serverNum) + " is negative");
  return reply;
}

std::int16_t ReadSaveVersion(ReplyReader& reader) {
  const std::int16_t version = reader.Int16();
  // Versions run 1..32767 (0: never saved); anything else would go back out with every record.
  if (version < 0) reader.Refuse("save version " + std::to_string(version) + " is negative");
  return version;
}

std::uint8_t ReadLoadResult(ReplyReader& reader) { return reader.Byte(); }

Coupon ReadCoupon(ReplyReader& reader) {
  Coupon reply;
  reply.granted = reader.Byte() == 1;
  // A refusal ends here without touching the gem field, so a refused reply need not carry one.
  if (!reply.granted) return reply;
  reply.gems = reader.Int16();
  if (reply.gems <= 0) reader.Refuse("a grant of " + std::to_string(reply.gems) + " gems");
  return reply;
}

std::uint8_t ReadUpdateNotice(ReplyReader& reader) { return reader.Byte(); }

std::uint8_t ReadRegistration(ReplyReader& reader) { return reader.Byte(); }

std::int32_t ReadStagePlace(ReplyReader& reader) { return reader.Int32(); }

RankList ReadRankList(ReplyReader& reader, int list) {
  RankList reply;
  reply.list = list;
  if (list == 1) reply.ownPlace = reader.Int32();
  if (list == 2) {
    reply.ownPlace = reader.Int32();
    reply.ownRating = reader.Int32();
  }
  const std::int32_t count = reader.Int32();
  // The announced count is checked against the frame before memory is reserved for it: 100 rows of
  // list 0 need at least 700 bytes.
  if (!reader.RowsFit(count, MinRankRowBytes(list))) return reply;
  // The max keeps a negative count from turning into a huge size_t; the loop below then runs zero
  // times.
  reply.rows.reserve(static_cast<size_t>(std::max(count, 0)));
  // Names vary in length, so a count that passed the minimum check can still overrun the frame;
  // the loop stops at the first failed read, whose incomplete row is already in the list.
  for (std::int32_t i = 0; i < count && reader.ok(); ++i) {
    RankRow row;
    row.name = reader.String();
    if (list == 1) row.score = reader.Double();
    else row.value = reader.Int32();
    row.costume = reader.Byte();
    reply.rows.push_back(std::move(row));
  }
  return reply;
}

std::optional<PVPINFO> ReadOpponent(ReplyReader& reader) {
  if (reader.Byte() == kNoOpponent) return std::nullopt;
  // A default-constructed record supplies the fallback for each number that fails its check.
  const PVPINFO defaults;
  PVPINFO info;
  info.name = reader.String();
  info.ranking = reader.Int32();
  info.skinIndex = ClampIndex(reader.Byte(), kCostumeCount);
  info.WeaponIndex = ClampIndex(reader.Byte(), kEquipIndexCount);
  info.shiedIndex = ClampIndex(reader.Byte(), kEquipIndexCount);
  info.TotalSpeed = PositiveOr(reader.Float(), defaults.TotalSpeed);
  info.myHp = PositiveOr(reader.Double(), defaults.myHp);
  info.TotalDamage = PositiveOr(reader.Double(), defaults.TotalDamage);
  info.nCri = FiniteOr(reader.Double(), defaults.nCri);
  info.sCri = FiniteOr(reader.Double(), defaults.sCri);
  info.pCri = FiniteOr(reader.Double(), defaults.pCri);
  info.ndam = FiniteOr(reader.Double(), defaults.ndam);
  info.sdam = FiniteOr(reader.Double(), defaults.sdam);
  info.pdam = FiniteOr(reader.Double(), defaults.pdam);
  info.skid.assign(kPadSlots, kEmptySkill);
  info.sklv.assign(kPadSlots, 0);
  for (int slot = 0; slot < kPadSlots; ++slot) {
    const std::uint8_t skill = reader.Byte();
    // The id is checked before it is stored, and an emptied slot still keeps the level read for it
    // below.
    info.skid[slot] = skill < PlayDataManager::SkillMaxCount ? skill : kEmptySkill;
  }
  // The four levels follow all four skill ids on the wire, so the two loops cannot be merged.
  for (int slot = 0; slot < kPadSlots; ++slot) info.sklv[slot] = reader.Byte();
  return info;
}

DayReward ReadDayReward(ReplyReader& reader) {
  DayReward reply;
  reply.bossRank = reader.Int32();
  reply.pvpRank = reader.Int32();
  reply.bossGem = reader.Int16();
  reply.pvpGem = reader.Int16();
  return reply;
}

ChatLine ReadChatLine(ReplyReader& reader) {
  ChatLine line;
  line.rank = reader.Int32();
  line.line = reader.String();
  return line;
}

std::vector<ChatLine> ReadChatBatch(ReplyReader& reader) {
  std::vector<ChatLine> lines;
  const int count = reader.Byte();
  if (!reader.RowsFit(count, kMinChatLineBytes)) return lines;
  lines.reserve(static_cast<size_t>(count));
  // The count is one byte, so at most 255 lines are read, and a failed read ends the batch early.
  for (int i = 0; i < count && reader.ok(); ++i) lines.push_back(ReadChatLine(reader));
  return lines;
}

}  // namespace replies
