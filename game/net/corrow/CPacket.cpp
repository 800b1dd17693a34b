/*
 * Writes and reads message fields through one moving position in a fixed buffer. Building starts
 * with set_protocol, after which pushes append fields and record_size fills in the length last. A
 * received buffer goes through StartReading, which takes the readable end from the length field. A
 * write that does not fit is skipped silently, whereas a bad read throws.
 */
#include "game/net/corrow/CPacket.h"

#include <bit>
#include <cstring>

#include "game/net/corrow/CPacketBufferManager.h"

namespace Corrow {
namespace {

// WriteRaw copies values in native byte order, so the wire format depends on this.
static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

std::int16_t ReadInt16(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

CPacket::CPacket() = default;

CPacket::CPacket(const Buffer& buffer, std::shared_ptr<IPeer> owner) : owner_(std::move(owner)), buffer_(buffer) {
  StartReading();
}

void CPacket::StartReading() {
  position_ = Defines::HEADERSIZE;
  protocol_id_ = 0;
  const int bodyLength = ReadInt16(buffer_.data());
  // A body length of 10 makes the end 12; one below 2 or above 1022 falls back to the whole
  // buffer.
  readLimit_ = bodyLength >= 2 && bodyLength + Defines::HEADERSIZE <= PACKSIZE ? bodyLength + Defines::HEADERSIZE
                                                                                : PACKSIZE;
}

PooledPacket CPacket::create(std::int16_t protocol_id) {
  PooledPacket packet = CPacketBufferManager::pop();
  packet->set_protocol(protocol_id);
  return packet;
}

void CPacket::destroy(PooledPacket packet) { CPacketBufferManager::push(std::move(packet)); }

void CPacket::set_protocol(std::int16_t protocol_id) {
  protocol_id_ = protocol_id;
  position_ = Defines::HEADERSIZE;
  push_int16(protocol_id);
}

// Does not check the range itself: callers test Fits first.
void CPacket::WriteRaw(const void* bytes, int size) {
  if (size == 0) return;  // an empty string's data may be null
  std::memcpy(buffer_.data() + position_, bytes, static_cast<size_t>(size));
  position_ += size;
}

void CPacket::push(std::uint8_t value) {
  if (Fits(1)) WriteRaw(&value, 1);
}
void CPacket::push_int16(std::int16_t value) {
  if (Fits(2)) WriteRaw(&value, 2);
}
void CPacket::push(std::int32_t value) {
  if (Fits(4)) WriteRaw(&value, 4);
}
void CPacket::push(std::int64_t value) {
  if (Fits(8)) WriteRaw(&value, 8);
}
void CPacket::push(float value) {
  if (Fits(4)) WriteRaw(&value, 4);
}
void CPacket::push(double value) {
  if (Fits(8)) WriteRaw(&value, 8);
}

void CPacket::push(std::string_view utf8) {
  // A count that does not fit in 16 bits can never fit in the buffer either.
  if (utf8.size() >= static_cast<size_t>(PACKSIZE)) return;
  const int count = static_cast<int>(utf8.size());
  // Count and bytes are tested together, so a count is never written without its text.
  if (!Fits(2 + count)) return;
  const auto count16 = static_cast<std::int16_t>(count);
  WriteRaw(&count16, 2);
  WriteRaw(utf8.data(), count);
}

void CPacket::ReadLeavesBuffer(int size) const {
  throw PacketReadError("packet read of " + std::to_string(size) + " bytes at " + std::to_string(position_) +
                        " leaves the buffer");
}

void CPacket::StringRunsPastFrame(int start, int count) {
  position_ = start;
  throw PacketReadError("packet string of " + std::to_string(count) + " bytes at " + std::to_string(start) +
                        " runs past the frame's " + std::to_string(readLimit_) + " bytes");
}

void CPacket::record_size() {
  // After the identifier and one 32-bit field, position is 8, giving a length of 6.
  const auto bodyLength = static_cast<std::int16_t>(position_ - Defines::HEADERSIZE);
  std::memcpy(buffer_.data(), &bodyLength, 2);
}

void CPacket::copy_to(CPacket& target) const {
  // Needed for protocol_id_, which overwrite leaves alone; the identifier bytes written here are
  // then replaced by the copied buffer.
  target.set_protocol(protocol_id_);
  target.overwrite(buffer_, position_);
}

void CPacket::overwrite(std::span<const std::uint8_t> source, int position) {
  // The smaller size bounds the copy; a shorter source leaves the remaining old bytes in place.
  const size_t n = source.size() < buffer_.size() ? source.size() : buffer_.size();
  if (n > 0) std::memcpy(buffer_.data(), source.data(), n);
  position_ = position < 0 ? 0 : (position > PACKSIZE ? PACKSIZE : position);
}

}  // namespace Corrow
