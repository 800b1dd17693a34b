// The ranking server: registration, the stage, boss and arena rankings, arena snapshots and
// opponents, and the daily rank reward. Rules: server/README.md.
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>
#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"
#include "server/online/Nickname.h"

namespace tv::server {
namespace {

constexpr std::uint8_t kRegistered = 2;
constexpr std::uint8_t kRefused = 0;
constexpr int kListRows = 20;
// Costume, weapon, shield (bytes), speed (float), eight doubles, four skills, four levels.
constexpr int kSnapshotBytes = 3 + 4 + 8 * 8 + 4 + 4;
constexpr std::int64_t kStartRating = 1000;
constexpr std::int64_t kWinRating = 20;
constexpr std::int64_t kLossRating = 10;
constexpr std::uint8_t kNoOpponent = 1;
constexpr std::uint8_t kOpponent = 0;

// Boss scores are doubles; the rankings table keeps integers. The bits of a non-negative double
// read as an integer sort in the same order as the doubles, and lose nothing.
std::int64_t BossScoreKey(double score) { return std::bit_cast<std::int64_t>(score); }
double BossScore(std::int64_t key) { return std::bit_cast<double>(key); }

bool Registered(ServerRequest& request) {
  if (request.connection.sn != 0) return true;
  request.Note(LogLevel::Info, "unregistered",
               "ranking server: a request before registration on connection " + std::to_string(request.connection.id) +
                   "; ignored");
  return false;
}

// Bytes a list row takes: name (count + bytes), value, costume.
int RowBytes(const RankingRow& row, int valueBytes) { return 2 + static_cast<int>(row.nickname.size()) + valueBytes + 1; }

// The best rows that fit in `room` bytes after the count.
std::vector<RankingRow> RowsThatFit(std::vector<RankingRow> rows, int room, int valueBytes) {
  room -= 4;  // the count
  size_t fit = 0;
  while (fit < rows.size() && RowBytes(rows[fit], valueBytes) <= room) {
    room -= RowBytes(rows[fit], valueBytes);
    ++fit;
  }
  rows.resize(fit);
  return rows;
}

std::int32_t PlaceOf(ServerDatabase& db, RankingBoard board, std::int32_t sn) {
  const std::optional<RankingRow> row = db.RowOf(board, sn);
  return row ? row->place : 0;
}

std::int64_t RatingOf(ServerDatabase& db, std::int32_t sn) {
  const std::optional<RankingRow> row = db.RowOf(RankingBoard::Arena, sn);
  return row ? row->score : kStartRating;
}

// Request: serial number, nickname (kept cut to the nickname bound), costume, purchase weight.
// Reply: 2 registered, 0 refused (no such account, or a connection registered for another).
void Register(ServerRequest& request) {
  const std::int32_t sn = request.msg.pop_int32();
  const std::string nickname = FitNickname(request.msg.pop_string_view());
  const int costume = request.msg.pop_byte();
  request.msg.pop_int16();  // the purchase weight: not ranked
  ServerFrame reply(Corrow::RANK_FIRST_REQ);
  if (request.connection.sn != 0 && request.connection.sn != sn) {
    request.Note(LogLevel::Warning, "registered elsewhere",
                 "ranking server: connection " + std::to_string(request.connection.id) + ", registered for account " +
                     std::to_string(request.connection.sn) + ", asked to register account " + std::to_string(sn) +
                     "; refused");
    reply.push(kRefused);
    request.Reply(reply);
    return;
  }
  if (!request.db.FindAccount(sn) || !request.db.SetNickname(sn, nickname) || !request.db.SetCostume(sn, costume)) {
    request.Note(LogLevel::Info, "unknown account",
                 "ranking server: registration of unknown account " + std::to_string(sn) + " refused");
    reply.push(kRefused);
    request.Reply(reply);
    return;
  }
  request.connection.sn = sn;
  reply.push(kRegistered);
  request.Reply(reply);
}

void StageScore(ServerRequest& request) {
  const std::int32_t stage = request.msg.pop_int32();
  if (Registered(request)) request.db.SubmitScore(RankingBoard::Stage, request.connection.sn, stage);
}

void BossScoreSubmit(ServerRequest& request) {
  const double score = request.msg.pop_double();
  if (!Registered(request)) return;
  if (!std::isfinite(score) || score < 0.0) {
    request.Note(LogLevel::Info, "bad boss score",
                 "ranking server: a boss score that is not a finite positive number; ignored");
    return;
  }
  request.db.SubmitScore(RankingBoard::Boss, request.connection.sn, BossScoreKey(score));
}

void PushRows(ServerRequest& request, ServerFrame& reply, RankingBoard board) {
  const int valueBytes = board == RankingBoard::Boss ? 8 : 4;
  const std::vector<RankingRow> rows = RowsThatFit(request.db.TopRows(board, kListRows), reply.room(), valueBytes);
  reply.push(static_cast<std::int32_t>(rows.size()));
  for (const RankingRow& row : rows) {
    reply.push(std::string_view(row.nickname));
    if (board == RankingBoard::Boss) {
      reply.push(BossScore(row.score));
    } else {
      reply.push(static_cast<std::int32_t>(row.score));
    }
    reply.push(static_cast<std::uint8_t>(request.db.Costume(row.sn)));
  }
}

void StageList(ServerRequest& request) {
  if (!Registered(request)) return;
  ServerFrame reply(Corrow::RANK_STAGE_REV_REQ);
  PushRows(request, reply, RankingBoard::Stage);
  request.Reply(reply);
}

void StagePlace(ServerRequest& request) {
  if (!Registered(request)) return;
  ServerFrame reply(Corrow::RANK_STAGE_RANKCHECK_REQ);
  reply.push(PlaceOf(request.db, RankingBoard::Stage, request.connection.sn));
  request.Reply(reply);
}

void BossList(ServerRequest& request) {
  if (!Registered(request)) return;
  ServerFrame reply(Corrow::RANK_BOSS_REV_REQ);
  reply.push(PlaceOf(request.db, RankingBoard::Boss, request.connection.sn));
  PushRows(request, reply, RankingBoard::Boss);
  request.Reply(reply);
}

// Request: the outcome byte, then the snapshot, kept as it came (its bytes are what reply 19
// hands to other players). The rating starts at 1000, a win adds 20, a loss takes 10, never
// below 0; a result counts only for a duel this connection was offered (a reply 19, with an
// opponent or without), once each.
void ArenaResult(ServerRequest& request) {
  const bool won = request.msg.pop_byte() == 1;
  if (!Registered(request)) return;
  const Corrow::CPacket::Buffer& buffer = request.msg.buffer();
  std::int16_t bodyLength = 0;
  std::memcpy(&bodyLength, buffer.data(), sizeof bodyLength);
  const int start = request.msg.position();
  if (start + kSnapshotBytes > bodyLength + 2) {
    request.Note(LogLevel::Info, "short arena result",
                 "ranking server: an arena result without a whole snapshot; ignored");
    return;
  }
  const std::int32_t sn = request.connection.sn;
  request.db.StoreArenaSnapshot(sn, std::span<const std::uint8_t>(buffer.data() + start, kSnapshotBytes));
  int& offered = request.connection.counts.opponentsOffered;
  if (offered == 0) {
    request.Note(LogLevel::Info, "arena result unasked",
                 "ranking server: an arena result on connection " + std::to_string(request.connection.id) +
                     " for no duel it was offered; the rating stays");
    return;
  }
  --offered;
  const std::int64_t rating = RatingOf(request.db, sn) + (won ? kWinRating : -kLossRating);
  request.db.SubmitScore(RankingBoard::Arena, sn, std::max<std::int64_t>(rating, 0));
}

void ArenaList(ServerRequest& request) {
  if (!Registered(request)) return;
  const std::int32_t sn = request.connection.sn;
  ServerFrame reply(Corrow::RANK_PVP_REV_REQ);
  const std::optional<RankingRow> own = request.db.RowOf(RankingBoard::Arena, sn);
  reply.push(own ? static_cast<std::int32_t>(own->place) : std::int32_t{0});
  reply.push(static_cast<std::int32_t>(own ? own->score : kStartRating));
  PushRows(request, reply, RankingBoard::Arena);
  request.Reply(reply);
}

// The opponent is the other account with a snapshot whose rating is closest to the asker's;
// on equal distance the earlier account.
void ArenaOpponent(ServerRequest& request) {
  if (!Registered(request)) return;
  const std::int32_t sn = request.connection.sn;
  const std::int64_t mine = RatingOf(request.db, sn);
  std::optional<std::int32_t> best;
  std::int64_t bestDistance = 0;
  for (const std::int32_t owner : request.db.ArenaSnapshotOwners()) {
    if (owner == sn) continue;
    const std::int64_t distance = std::llabs(RatingOf(request.db, owner) - mine);
    if (!best || distance < bestDistance) {
      best = owner;
      bestDistance = distance;
    }
  }
  ServerFrame reply(Corrow::RANK_PVP_START_REQ);
  const std::optional<Bytes> snapshot = best ? request.db.ArenaSnapshot(*best) : std::nullopt;
  if (!snapshot || snapshot->size() != kSnapshotBytes) {
    reply.push(kNoOpponent);
  } else {
    reply.push(kOpponent);
    reply.push(std::string_view(request.db.Nickname(*best).value_or("?")));
    reply.push(PlaceOf(request.db, RankingBoard::Arena, *best));
    reply.push_bytes(*snapshot);
  }
  if (!reply.whole()) {
    request.Reply(reply);  // logs that it does not fit
    return;
  }
  // Either reply lets the client fight (a generated opponent without one), and report once.
  ++request.connection.counts.opponentsOffered;
  request.Reply(reply);
}

// Gems of a place: 1st 100, 2nd-3rd 50, 4th-10th 30, 11th-100th 10, others and no place 0.
std::int16_t RewardGems(std::int32_t place) {
  if (place <= 0) return 0;
  if (place == 1) return 100;
  if (place <= 3) return 50;
  if (place <= 10) return 30;
  if (place <= 100) return 10;
  return 0;
}

void DayReward(ServerRequest& request) {
  if (!Registered(request)) return;
  const std::int32_t sn = request.connection.sn;
  const std::int32_t boss = PlaceOf(request.db, RankingBoard::Boss, sn);
  const std::int32_t arena = PlaceOf(request.db, RankingBoard::Arena, sn);
  ServerFrame reply(Corrow::DAY_RANK_REWARD_REQ);
  reply.push(boss);
  reply.push(arena);
  reply.push_int16(RewardGems(boss));
  reply.push_int16(RewardGems(arena));
  request.Reply(reply);
}

}  // namespace

HandlerTable RankingHandlers() {
  return {
      {Corrow::RANK_FIRST_REQ, Register},          {Corrow::RANK_STAGE_REG_REQ, StageScore},
      {Corrow::RANK_STAGE_REV_REQ, StageList},     {Corrow::RANK_STAGE_RANKCHECK_REQ, StagePlace},
      {Corrow::RANK_BOSS_REG_REQ, BossScoreSubmit}, {Corrow::RANK_BOSS_REV_REQ, BossList},
      {Corrow::RANK_PVP_REG_REQ, ArenaResult},     {Corrow::RANK_PVP_REV_REQ, ArenaList},
      {Corrow::RANK_PVP_START_REQ, ArenaOpponent}, {Corrow::DAY_RANK_REWARD_REQ, DayReward},
  };
}

}  // namespace tv::server
