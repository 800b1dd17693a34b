// Fuzzes the load reply as the data client decodes it, and round-trips what it accepts: the
// accepted record is written to the store as a restore writes it, the save record is encoded
// from that store, and every field must come back as it arrived (the save record carries the
// same fields, with the nickname before the serial number). A record that changes on its way
// through the store would be uploaded changed at the next save.
//
// Input layout: the reply's fields after its result byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/net/SaveRecord.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

// The reply's body: protocol id, result byte 1 (a record follows), then the fuzzed fields.
Corrow::CPacket ReplyOf(const std::uint8_t* data, std::size_t size) {
  std::basic_string<std::uint8_t> body;
  const auto id = static_cast<std::int16_t>(Corrow::SAVE_LOADDATA_REQ);
  body.push_back(static_cast<std::uint8_t>(id & 0xff));
  body.push_back(static_cast<std::uint8_t>((id >> 8) & 0xff));
  body.push_back(1);
  body.append(data, size);
  return fuzz::FrameOf(std::span<const std::uint8_t>(body.data(), body.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const shelltest::World* world = new shelltest::World();
  (void)world;
  Corrow::CPacket reply = ReplyOf(data, size);
  reply.pop_protocol_id();
  reply.pop_byte();
  const save_record::DecodeResult decoded = save_record::DecodeLoadReply(reply);
  fuzz::Check(decoded.record.has_value() == decoded.problem.empty());
  if (!decoded.record) return 0;
  const save_record::LoadedRecord& record = *decoded.record;

  SecurityPrefs::DeleteAll();
  PlayDataManager::SetSN(record.sn);
  PlayDataManager::SetSaveFileVr(record.version);
  save_record::WriteRecordToStore(record);

  Corrow::CPacket encoded;
  encoded.set_protocol(Corrow::SAVE_USERDATA_REQ);
  fuzz::Check(save_record::WriteSaveRecord(encoded));
  encoded.record_size();
  Corrow::CPacket again(encoded.buffer(), nullptr);
  again.pop_protocol_id();
  fuzz::Check(again.pop_int16() == record.version);
  // The store reads an empty text as absent, so an empty nickname comes back as the store's
  // "no name yet" ("?"), which is also what a device that never chose one uploads.
  fuzz::Check(again.pop_string() == (record.nickname.empty() ? "?" : record.nickname));
  fuzz::Check(again.pop_int32() == record.sn);
  // From the gems on, both frames carry the same fields in the same order. The store keeps a
  // double as text with 15 significant digits, so the currencies come back to within that.
  Corrow::CPacket replyAgain(reply.buffer(), nullptr);
  replyAgain.pop_protocol_id();
  replyAgain.pop_byte();
  replyAgain.pop_int16();
  replyAgain.pop_int32();
  replyAgain.pop_string();
  fuzz::Check(again.pop_int32() == replyAgain.pop_int32());
  for (int i = 0; i < 5; ++i) {
    const double sent = replyAgain.pop_double();
    const double kept = again.pop_double();
    fuzz::Check(std::fabs(kept - sent) <= std::fabs(sent) * 1e-14);
  }
  const int replyEnd = save_record::kFixedReplyBytes + static_cast<int>(record.nickname.size());
  const int tailBytes = replyEnd - replyAgain.position();
  fuzz::Check(encoded.position() - again.position() == tailBytes);
  for (int i = 0; i < tailBytes; ++i)
    fuzz::Check(encoded.buffer()[static_cast<std::size_t>(again.position() + i)] ==
                reply.buffer()[static_cast<std::size_t>(replyAgain.position() + i)]);
  return 0;
}
