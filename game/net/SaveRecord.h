#pragma once
// The player's whole progress as the data server keeps it: the save record the client uploads
// (message 5) and the load reply it restores from (message 6). Both carry the same 336 16-bit
// values in the same order; the fixed fields of the record take 870 bytes, so with its 4-byte
// header and the nickname the frame must stay within the packet's 1,023 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/net/corrow/CPacket.h"

namespace save_record {

inline constexpr int kShortCount = 336;       // the 16-bit values that follow the count field
inline constexpr int kFixedRecordBytes = 874;  // header, protocol id and every field but the name's bytes
inline constexpr int kFixedReplyBytes = 875;   // the same for the load reply, with its result byte
inline constexpr int kMaxFrameBytes = Corrow::CPacket::PACKSIZE - 1;
// The longest nickname (in UTF-8 bytes) that lets the whole record go out.
inline constexpr int kMaxNicknameBytes = kMaxFrameBytes - kFixedRecordBytes;
inline constexpr int kAchievementCount = 13;
// Equipment index 28 rides in the pair of index 0 of its type, which is never owned.
inline constexpr int kEquipCarriedIndex = 28;

// A 32-bit stored value in a 16-bit field: values outside its range saturate, never wrap.
std::int16_t Saturate16(int value);

// Writes the save record's fields (after the protocol id), read from the store now. False,
// with nothing written, when the nickname is too long for the record to fit.
bool WriteSaveRecord(Corrow::CPacket& packet);

// A load reply's fields after its result byte, decoded and checked whole before anything is
// written: `problem` says why one was refused.
struct LoadedRecord {
  std::int16_t version = 0;
  std::int32_t sn = 0;
  std::string nickname;
  std::int32_t gem = 0;
  std::array<double, 5> currencies{};     // gold, clover, stones, skill points, pet points
  std::array<std::int32_t, 6> progress{};  // play minutes, level, exp, best stage, flow, quest
  std::array<std::int32_t, kAchievementCount * 2> achievements{};  // counter, rewarded; per type
  std::array<std::int32_t, 2> gemTotals{};                         // gained, spent
  std::int64_t shopFlags = 0;
  std::array<std::int16_t, kShortCount> shorts{};
};
struct DecodeResult {
  std::optional<LoadedRecord> record;
  std::string problem;
};
DecodeResult DecodeLoadReply(Corrow::CPacket& msg);

// Writes a checked record into the store (the caller has wiped it and restored the account's
// own values): every key straight, without the checksum guard.
void WriteRecordToStore(const LoadedRecord& record);

}  // namespace save_record
