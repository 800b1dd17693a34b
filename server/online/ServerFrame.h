#pragma once
// A frame the servers send, built up to the 1,024 bytes a client takes in (the packet library's
// own builder stops one byte short). A field that does not fit marks the frame as cut instead
// of being left out, so a reply is either sent whole or not at all.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/net/corrow/CPacket.h"

namespace tv::server {

class ServerFrame {
 public:
  static constexpr int kMaxBytes = Corrow::CPacket::PACKSIZE;

  explicit ServerFrame(std::int16_t protocol);

  void push(std::uint8_t value) { Write(&value, sizeof value); }
  void push_int16(std::int16_t value) { Write(&value, sizeof value); }
  void push(std::int16_t value) { push_int16(value); }
  void push(std::int32_t value) { Write(&value, sizeof value); }
  void push(double value) { Write(&value, sizeof value); }
  // A 16-bit byte count, then the bytes.
  void push(std::string_view utf8);
  // Bytes as they are, with no count.
  void push_bytes(std::span<const std::uint8_t> bytes) { Write(bytes.data(), bytes.size()); }

  std::int16_t protocol() const { return protocol_; }
  int size() const { return size_; }
  // Bytes still free before the frame is full.
  int room() const { return kMaxBytes - size_; }
  // False once a field did not fit.
  bool whole() const { return whole_; }
  // The frame as the transport sends it (meaningful only while whole).
  Corrow::CPacket Packet() const;

 private:
  void Write(const void* bytes, std::size_t count);

  std::int16_t protocol_;
  std::array<std::uint8_t, kMaxBytes> bytes_{};
  int size_ = 0;
  bool whole_ = true;
};

}  // namespace tv::server
