// The data server: keeps each account's save records (with their versions), its suspension
// code and its coupon, and answers the data client's requests. A connection is bound to one
// account by its first-save request (or, on a device restoring its record, by its load
// request); saves, loads, coupons and purchase reports act only for that account.
#include <string>

#include "base/Log.h"
#include "game/net/corrow/Defines.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"
#include "server/online/Nickname.h"

namespace tv::server {
namespace {

// A save record's fixed fields (with the frame's 4-byte header) and the gems a coupon grants.
constexpr int kFixedRecordFrameBytes = 874;
constexpr std::int16_t kCouponGems = 50;

int FrameEnd(const Corrow::CPacket& msg) {
  const auto& b = msg.buffer();
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8))) + Corrow::Defines::HEADERSIZE;
}

std::string Who(const ServerRequest& request) { return "connection " + std::to_string(request.connection.id); }

// True when the connection is bound to `sn`, binding it first when it is bound to none and
// `sn` is a known account. Anything else is logged and refused.
bool BindTo(ServerRequest& request, std::int32_t sn, const char* what) {
  ServerConnection& connection = request.connection;
  if (connection.sn != 0 && connection.sn == sn) return true;
  if (connection.sn != 0) {
    request.Note(LogLevel::Warning, "bound elsewhere",
                 "data server: " + std::string(what) + " for account " + std::to_string(sn) + " on " + Who(request) +
                     ", which is bound to account " + std::to_string(connection.sn) + "; refused");
    return false;
  }
  if (!request.db.FindAccount(sn)) {
    request.Note(LogLevel::Warning, "unknown account",
                 "data server: " + std::string(what) + " for unknown account " + std::to_string(sn) + " on " +
                     Who(request) + "; refused");
    return false;
  }
  connection.sn = sn;
  return true;
}

// True when the connection is bound to an account; otherwise logged.
bool Bound(const ServerRequest& request, const char* what) {
  if (request.connection.sn != 0) return true;
  request.Note(LogLevel::Warning, "unbound",
               "data server: " + std::string(what) + " on " + Who(request) + " before its first-save request; refused");
  return false;
}

// Request: the whole save record (version, nickname, sn, then the fixed fields). Reply: the
// version the record is stored under. The record is kept as it came, from the version on.
void SaveUserData(ServerRequest& request) {
  constexpr int kRecordStart = 4;
  request.msg.pop_int16();  // the client's last version: the server counts its own
  const std::string nickname = request.msg.pop_string();
  const std::int32_t sn = request.msg.pop_int32();
  const int end = FrameEnd(request.msg);
  // The record is kept as it came, so a longer nickname is refused rather than cut; the
  // client never builds one (its own record stops at this bound).
  if (end != kFixedRecordFrameBytes + static_cast<int>(nickname.size()) || nickname.size() > kMaxNicknameBytes) {
    request.Note(LogLevel::Warning, "malformed record",
                 "data server: a save record of " + std::to_string(end) + " bytes on " + Who(request) +
                     " does not have the record's form; not stored");
    return;
  }
  if (!Bound(request, "a save record") || !BindTo(request, sn, "a save record")) return;
  const auto& buffer = request.msg.buffer();
  const std::optional<std::int16_t> version =
      request.db.StoreSaveRecord(sn, std::span<const std::uint8_t>(buffer.data() + kRecordStart, end - kRecordStart));
  if (!version) {
    Log::Error("data server: the save record on " + Who(request) + " could not be stored");
    return;
  }
  request.db.SetNickname(sn, nickname);
  ServerFrame reply(Corrow::SAVE_USERDATA_REQ);
  reply.push(*version);
  request.Reply(reply);
}

// Request: sn. Reply: result 1 with the latest record (version, sn, nickname, then the fixed
// fields), or result 0 alone when the account has none (or is unknown: the device starts
// afresh, as it does for a new account). A load for another account than the connection's
// is refused and not answered.
void LoadData(ServerRequest& request) {
  const std::int32_t sn = request.msg.pop_int32();
  ServerFrame reply(Corrow::SAVE_LOADDATA_REQ);
  const bool unknown = request.connection.sn == 0 && !request.db.FindAccount(sn);
  if (!unknown && !BindTo(request, sn, "a load request")) return;
  const std::optional<SaveRecord> saved = unknown ? std::nullopt : request.db.LatestSaveRecord(sn);
  if (!saved) {
    reply.push(std::uint8_t{0});
    request.Reply(reply);
    return;
  }
  // The stored bytes: version (2), nickname (2 + n), sn (4), then the fixed fields.
  Corrow::CPacket record;
  record.overwrite(saved->record, 0);
  record.pop_int16();
  const std::string nickname = record.pop_string();
  record.pop_int32();
  const int tailStart = record.position();
  reply.push(std::uint8_t{1});
  reply.push(saved->version);
  reply.push(sn);
  reply.push(std::string_view(nickname));
  reply.push_bytes(std::span<const std::uint8_t>(saved->record).subspan(static_cast<size_t>(tailStart)));
  request.Reply(reply);
}

// Request: sn, int16 record form. Nothing is answered; the connection is now bound to the
// account (a known one, and only the first it names).
void FirstSave(ServerRequest& request) { BindTo(request, request.msg.pop_int32(), "a first-save request"); }

// Request: the purchase weight of a real-money product. Nothing is kept or answered.
void CashBuy(ServerRequest& request) {
  const std::int32_t cash = request.msg.pop_int32();
  if (!Bound(request, "a purchase report")) return;
  request.Note(LogLevel::Info, "purchase",
               "data server: account " + std::to_string(request.connection.sn) + " reports a purchase of weight " +
                   std::to_string(cash));
}

// Request: sn, the code of what failed (or 101 after a suspension this server ordered).
void UserBan(ServerRequest& request) {
  const std::int32_t sn = request.msg.pop_int32();
  const int code = request.msg.pop_byte();
  if (!request.db.SetBanCode(sn, code))
    request.Note(LogLevel::Warning, "unknown suspension",
                 "data server: a suspension report for unknown account " + std::to_string(sn) + "; not kept");
}

// Request: nothing (the account is the connection's). Reply: 1 and the gems the first time
// an account asks, 0 after that and on a connection bound to no account.
void Coupon(ServerRequest& request) {
  ServerFrame reply(Corrow::SAVE_COUPON_REQ);
  if (Bound(request, "a coupon request") && request.db.UseCoupon(request.connection.sn)) {
    reply.push(std::uint8_t{1});
    reply.push(kCouponGems);
  } else {
    reply.push(std::uint8_t{0});
  }
  request.Reply(reply);
}

}  // namespace

HandlerTable DataHandlers() {
  return {
      {Corrow::SN_USER_BAN, UserBan},       {Corrow::SAVE_USERDATA_REQ, SaveUserData},
      {Corrow::SAVE_LOADDATA_REQ, LoadData}, {Corrow::SAVE_FIRST_REQ, FirstSave},
      {Corrow::SAVE_CASH_BUY_REQ, CashBuy},  {Corrow::SAVE_COUPON_REQ, Coupon},
  };
}

}  // namespace tv::server
