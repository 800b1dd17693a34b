#pragma once
// Every reply the game's server clients act on, as a plain value read whole from its frame.
// Each Read… takes the frame after its protocol id and leaves `reader` refused when the reply
// is cut short, claims more rows than the frame holds, or carries a value the client cannot
// use; the client acts on the value only when reader.ok(). (The load reply's record after its
// result byte is read by save_record::DecodeLoadReply, in the same way.)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/PVPINFO.h"
#include "game/net/ReplyReader.h"

namespace replies {

// Login reply 0. Serial numbers start at 1; the group is 0 or more (3 and above: too old).
struct Login {
  std::uint8_t hasSave = 0;
  std::int32_t sn = 0;
  std::int32_t serverNum = 0;
};
Login ReadLogin(ReplyReader& reader);

// Data reply 5: the save version the server gave the upload (0 and up).
std::int16_t ReadSaveVersion(ReplyReader& reader);
// Data reply 6: the result byte before the record (the record itself: DecodeLoadReply).
std::uint8_t ReadLoadResult(ReplyReader& reader);
// Data reply 9: granted (1) with a positive gem amount, or refused (any other byte).
struct Coupon {
  bool granted = false;
  std::int16_t gems = 0;
};
Coupon ReadCoupon(ReplyReader& reader);
// Data reply 10: non-zero when the update is required.
std::uint8_t ReadUpdateNotice(ReplyReader& reader);

// Ranking reply 11: the registration's result (2: registered).
std::uint8_t ReadRegistration(ReplyReader& reader);
// Ranking reply 14: the player's own stage place.
std::int32_t ReadStagePlace(ReplyReader& reader);
// Ranking replies 13, 16 and 18: the own values, then the rows of list 0, 1 or 2. Lists 0 and
// 2 carry an int32 per row (`value`), list 1 a double (`score`).
struct RankRow {
  std::string name;
  std::int32_t value = 0;
  double score = 0.0;
  std::uint8_t costume = 0;
};
struct RankList {
  int list = 0;
  std::int32_t ownPlace = 0;   // lists 1 and 2
  std::int32_t ownRating = 0;  // list 2
  std::vector<RankRow> rows;
};
RankList ReadRankList(ReplyReader& reader, int list);
// Ranking reply 19: no record when the server offers none (flag 1). The record's indexes
// outside their tables are clamped, hit points, damage and speed that are not finite or not
// positive (and chances and factors that are not finite) take the record's defaults, and skill
// ids outside 0..19 become empty slots (255).
std::optional<PVPINFO> ReadOpponent(ReplyReader& reader);
// Ranking reply 20.
struct DayReward {
  std::int32_t bossRank = 0;
  std::int32_t pvpRank = 0;
  std::int16_t bossGem = 0;
  std::int16_t pvpGem = 0;
};
DayReward ReadDayReward(ReplyReader& reader);

// Chat reply 4, and each entry of reply 3.
struct ChatLine {
  std::int32_t rank = 0;
  std::string line;
};
ChatLine ReadChatLine(ReplyReader& reader);
std::vector<ChatLine> ReadChatBatch(ReplyReader& reader);

}  // namespace replies
