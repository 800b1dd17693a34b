// The data server: keeps each account's save records (with their versions), its suspension
// code and its coupon, and answers the data client's requests. The client names its account
// in the requests' own fields; the connection remembers it for the requests that do not.
#include <algorithm>
#include <string>

#include "base/Log.h"
#include "game/net/corrow/Defines.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"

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

// Request: the whole save record (version, nickname, sn, then the fixed fields). Reply: the
// version the record is stored under. The record is kept as it came, from the version on.
void SaveUserData(ServerRequest& request) {
  constexpr int kRecordStart = 4;
  request.msg.pop_int16();  // the client's last version: the server counts its own
  const std::string nickname = request.msg.pop_string();
  const std::int32_t sn = request.msg.pop_int32();
  const int end = FrameEnd(request.msg);
  if (end != kFixedRecordFrameBytes + static_cast<int>(nickname.size())) {
    Log::Warning("data server: a save record of " + std::to_string(end) + " bytes on " + Who(request) +
                 " does not have the record's form; not stored");
    return;
  }
  const auto& buffer = request.msg.buffer();
  const std::optional<std::int16_t> version =
      request.db.StoreSaveRecord(sn, std::span<const std::uint8_t>(buffer.data() + kRecordStart, end - kRecordStart));
  if (!version) {
    Log::Warning("data server: a save record for unknown account " + std::to_string(sn) + " on " + Who(request) +
                 "; not stored");
    return;
  }
  request.connection.sn = sn;
  request.db.SetNickname(sn, nickname);
  Corrow::CPacket reply = NewFrame(Corrow::SAVE_USERDATA_REQ);
  reply.push(*version);
  request.Reply(reply);
}

// Request: sn. Reply: result 1 with the latest record (version, sn, nickname, then the fixed
// fields), or result 0 alone when the account has none.
void LoadData(ServerRequest& request) {
  const std::int32_t sn = request.msg.pop_int32();
  request.connection.sn = sn;
  Corrow::CPacket reply = NewFrame(Corrow::SAVE_LOADDATA_REQ);
  const std::optional<SaveRecord> saved = request.db.LatestSaveRecord(sn);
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
  // The reply is one byte longer than the record it carries: for the longest nickname a record
  // holds it takes all 1,024 bytes a client accepts, one more than a pushed field may reach (the
  // bound of what a client sends), so the fixed fields are copied in as stored.
  Corrow::CPacket::Buffer bytes = reply.buffer();
  const std::size_t tail = saved->record.size() - static_cast<std::size_t>(tailStart);
  const auto end = static_cast<std::size_t>(reply.position()) + tail;
  if (end > bytes.size()) {
    Log::Warning("data server: the stored record of account " + std::to_string(sn) + " does not fit a load reply");
    return;
  }
  std::copy_n(saved->record.begin() + tailStart, tail, bytes.begin() + reply.position());
  reply.overwrite(bytes, static_cast<int>(end));
  request.Reply(reply);
}

// Request: sn, int16 record form. Nothing is answered; the connection now names its account.
void FirstSave(ServerRequest& request) { request.connection.sn = request.msg.pop_int32(); }

// Request: the purchase weight of a real-money product. Nothing is kept or answered.
void CashBuy(ServerRequest& request) {
  const std::int32_t cash = request.msg.pop_int32();
  Log::Info("data server: account " + std::to_string(request.connection.sn) + " reports a purchase of weight " +
            std::to_string(cash));
}

// Request: sn, the code of what failed (or 101 after a suspension this server ordered).
void UserBan(ServerRequest& request) {
  const std::int32_t sn = request.msg.pop_int32();
  const int code = request.msg.pop_byte();
  if (!request.db.SetBanCode(sn, code))
    Log::Warning("data server: a suspension report for unknown account " + std::to_string(sn) + "; not kept");
}

// Request: nothing (the account is the connection's). Reply: 1 and the gems the first time
// an account asks, 0 after that.
void Coupon(ServerRequest& request) {
  Corrow::CPacket reply = NewFrame(Corrow::SAVE_COUPON_REQ);
  if (request.connection.sn != 0 && request.db.UseCoupon(request.connection.sn)) {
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
