#pragma once
// One message: built field by field on the main thread before it is sent, or read field by
// field after it was received. Every packet carries a full 1,024-byte buffer; the frame on the
// wire is a signed 16-bit little-endian body length, the 16-bit protocol identifier, then the
// fields back to back (integers little-endian, floats IEEE 754 little-endian, strings as a
// 16-bit byte count followed by their UTF-8 bytes).
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/net/corrow/Defines.h"

namespace Corrow {

class CMessageResolver;
class IPeer;
class PooledPacket;

// Raised by a read that would leave the buffer, or a string whose count is negative or runs
// past the end of the received frame. The handling of that one frame ends; later frames go on.
class PacketReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CPacket {
 public:
  static constexpr std::int16_t PACKSIZE = 1024;
  using Buffer = std::array<std::uint8_t, PACKSIZE>;

  // A zeroed buffer, position 0, protocol 0, no owner.
  CPacket();
  // Wraps a received frame (the whole 1,024-byte copy, zero past the frame's end) read from
  // the connection of `owner`; the first read is the protocol identifier.
  CPacket(const Buffer& buffer, std::shared_ptr<IPeer> owner);

  // Takes a packet from the shared pool and starts it as a message of `protocol_id`.
  static PooledPacket create(std::int16_t protocol_id);
  // Returns a packet to the pool (the handle is consumed, so it cannot be returned twice).
  static void destroy(PooledPacket packet);

  // Starts the message: the identifier goes at offset 2 and writing continues at 4. Bytes
  // beyond that are left as they are; they are never sent.
  void set_protocol(std::int16_t protocol_id);

  // Each write appends one field when it fits in the buffer (position + size < 1,024) and
  // otherwise leaves the packet unchanged; a string is never cut.
  void push(std::uint8_t value);
  void push_int16(std::int16_t value);
  void push(std::int16_t value) { push_int16(value); }
  void push(std::int32_t value);
  void push(std::int64_t value);
  void push(float value);
  void push(double value);
  void push(std::string_view utf8);

  // Each read takes its field at position and moves past it. Reading past the end of a
  // received frame yields zeros (and empty strings); leaving the buffer raises PacketReadError.
  // They are inline: a handler reads every field of every frame through them.
  std::int16_t pop_protocol_id() { return pop_int16(); }
  std::uint8_t pop_byte() { return Take<std::uint8_t>(); }
  std::int16_t pop_int16() { return Take<std::int16_t>(); }
  std::int32_t pop_int32() { return Take<std::int32_t>(); }
  std::int64_t pop_int64() { return Take<std::int64_t>(); }
  float pop_float() { return Take<float>(); }
  double pop_double() { return Take<double>(); }
  std::string pop_string() { return std::string(pop_string_view()); }
  // The same read as pop_string, without a copy: the text stays in this packet's buffer and
  // the view is valid while the packet lives and is not written to.
  std::string_view pop_string_view() {
    const int start = position_;
    const int count = pop_int16();
    if (count == 0) return {};
    // A string may not run past its frame: what lies beyond is not part of the message.
    if (count < 0 || position_ + count > readLimit_) StringRunsPastFrame(start, count);
    const std::string_view text(reinterpret_cast<const char*>(buffer_.data() + position_), static_cast<size_t>(count));
    position_ += count;
    return text;
  }

  // Bytes of a received frame not yet read: a reply shorter than its fields reads zeros past
  // the frame, so a reader that needs them all tests this first.
  int unread_bytes() const { return readLimit_ > position_ ? readLimit_ - position_ : 0; }

  // Writes the body length (position - 2) into the length field; the transport does this on
  // its own copy just before sending.
  void record_size();
  // Makes `target` a copy of this message: same identifier, same bytes, same position.
  void copy_to(CPacket& target) const;
  // Copies all of `source` from offset 0 into the buffer, then sets position.
  void overwrite(std::span<const std::uint8_t> source, int position);

  const std::shared_ptr<IPeer>& owner() const { return owner_; }
  // The connection a received packet came from; a pooled packet goes back without one.
  void set_owner(std::shared_ptr<IPeer> owner) { owner_ = std::move(owner); }
  const Buffer& buffer() const { return buffer_; }
  int position() const { return position_; }
  std::int16_t protocol_id() const { return protocol_id_; }
  // The bytes of the frame as built so far (offset 0 up to position).
  std::span<const std::uint8_t> frame() const { return {buffer_.data(), static_cast<size_t>(position_)}; }

 private:
  friend class CMessageResolver;  // assembles received frames straight into a packet's buffer

  bool Fits(int size) const { return position_ + size < PACKSIZE; }
  void WriteRaw(const void* bytes, int size);
  // Makes this a received packet over the frame its buffer holds: reading starts at the
  // protocol identifier, and strings may not run past the frame's end.
  void StartReading();
  // The same for a frame whose length the caller has checked already (HEADERSIZE + 2 to PACKSIZE).
  void StartReading(int frame_end) {
    position_ = Defines::HEADERSIZE;
    protocol_id_ = 0;
    readLimit_ = frame_end;
  }

  template <class T>
  T Take() {
    if (position_ < 0 || position_ + static_cast<int>(sizeof(T)) > PACKSIZE) {
      ReadLeavesBuffer(static_cast<int>(sizeof(T)));
    }
    T value;
    std::memcpy(&value, buffer_.data() + position_, sizeof(T));
    position_ += static_cast<int>(sizeof(T));
    return value;
  }
  // Out of line, so that the checks in the reads stay small.
  [[noreturn]] void ReadLeavesBuffer(int size) const;
  // Puts position back at the string's count, so the frame can be looked at again, and raises.
  [[noreturn]] void StringRunsPastFrame(int start, int count);

  std::shared_ptr<IPeer> owner_;
  Buffer buffer_{};
  int position_ = 0;
  std::int16_t protocol_id_ = 0;
  int readLimit_ = PACKSIZE;  // end of the received frame; strings may not run past it
};

// A packet lent by the pool (or, for a received frame, by ReceivedPackets). It goes back where
// it came from when the handle is destroyed (or handed to CPacket::destroy), exactly once;
// `discard` drops it instead.
class PooledPacket {
 public:
  PooledPacket() = default;
  PooledPacket(PooledPacket&&) noexcept = default;
  PooledPacket& operator=(PooledPacket&& other) noexcept {
    if (this != &other) {
      Return();
      packet_ = std::move(other.packet_);
      received_ = other.received_;
    }
    return *this;
  }
  PooledPacket(const PooledPacket&) = delete;
  PooledPacket& operator=(const PooledPacket&) = delete;
  ~PooledPacket() { Return(); }

  CPacket* operator->() const { return packet_.get(); }
  CPacket& operator*() const { return *packet_; }
  CPacket* get() const { return packet_.get(); }
  explicit operator bool() const { return packet_ != nullptr; }

  // Frees the packet without returning it to the pool.
  void discard() { packet_.reset(); }

 private:
  friend class CPacketBufferManager;
  friend class ReceivedPackets;
  PooledPacket(std::unique_ptr<CPacket> packet, bool received) : packet_(std::move(packet)), received_(received) {}
  // Inline, so that an empty handle (moved away, or never filled) costs nothing.
  void Return() {
    if (packet_) ReturnToPool();
  }
  void ReturnToPool();
  std::unique_ptr<CPacket> packet_;
  bool received_ = false;  // from ReceivedPackets, not from the pool of outgoing packets
};

}  // namespace Corrow
