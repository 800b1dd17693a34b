#pragma once
// Cuts a connection's byte stream into frames. Every byte of every chunk is consumed; the
// frames a chunk completes are handed to the callback in order, during the call; a partial
// frame waits for the next chunk.
//
// Each frame is assembled straight into a packet of its own, which the callback receives as a
// received packet: its buffer is zero beyond the frame's end and reading starts at the protocol
// identifier. The callback may take the packet (move it away) and keep it, so a frame reaches
// its reader with a single copy out of the receive buffer; a packet left in place is reused
// for the next frame, so then its buffer is valid only during the call.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/Defines.h"
#include "game/net/corrow/ReceivedPackets.h"

namespace Corrow {

class CMessageResolver {
 public:
  // The largest body a frame may have: the whole frame must fit the assembly buffer.
  static constexpr int MAX_BODY = CPacket::PACKSIZE - Defines::HEADERSIZE;

  // Consumes `transferred` bytes of `buffer` from `offset`, calling callback(PooledPacket&)
  // for each completed frame. False when a frame announces a body length below 2 or above
  // MAX_BODY: the stream is broken, nothing was written past the buffer, and the rest of the
  // chunk is left unread (bad_length tells which length it was).
  template <class CompletedMessageCallback>
  bool on_receive(std::span<const std::uint8_t> buffer, int offset, int transferred,
                  CompletedMessageCallback&& callback) {
    remain_bytes = transferred;
    int src_position = offset;
    while (remain_bytes > 0) {
      if (!message_) {
        // The last frame was taken: assemble the next into another packet, whose old bytes
        // are unknown, so all of them beyond the frame get cleared.
        message_ = ReceivedPackets::take();
        dirty = CPacket::PACKSIZE;
      }
      if (current_position < Defines::HEADERSIZE) {
        position_to_read = Defines::HEADERSIZE;
        const std::uint8_t* length_field = buffer.data() + src_position;
        if (current_position > 0 || remain_bytes < Defines::HEADERSIZE) {
          // The length field is cut: assemble it first.
          if (!read_until(buffer, src_position)) return true;  // length field still incomplete
          length_field = message_->buffer_.data();
        }
        // Otherwise it is read where it lies, and the frame is copied whole, length field and
        // all, in one go below.
        message_size = static_cast<std::int16_t>(static_cast<std::uint16_t>(length_field[0] | (length_field[1] << 8)));
        if (message_size < 2 || message_size > MAX_BODY) {
          bad_length_ = message_size;
          std::memset(message_->buffer_.data(), 0, static_cast<size_t>(dirty));
          dirty = 0;
          clear_buffer();
          return false;
        }
        position_to_read = message_size + Defines::HEADERSIZE;
      }
      if (!read_until(buffer, src_position)) return true;  // the frame goes on in the next chunk
      zero_beyond_frame();
      message_->StartReading(current_position);
      clear_buffer();
      callback(message_);  // a packet left in place is dirty only up to this frame's end
    }
    return true;
  }

  int bad_length() const { return bad_length_; }
  // Bytes of the current frame assembled so far.
  int assembled() const { return current_position; }

 private:
  // Copies as much of the wanted bytes as the chunk still holds; true when all have arrived.
  bool read_until(std::span<const std::uint8_t> buffer, int& src_position) {
    const int copy = std::min(remain_bytes, position_to_read - current_position);
    std::memcpy(message_->buffer_.data() + current_position, buffer.data() + src_position, static_cast<size_t>(copy));
    src_position += copy;
    current_position += copy;
    dirty = std::max(dirty, current_position);
    remain_bytes -= copy;
    return current_position >= position_to_read;
  }

  // The packet is handed over zero beyond the frame's end. Only bytes below `dirty` can be
  // non-zero, and the next frame overwrites its own bytes anyway, so only what an earlier,
  // longer frame (or the packet's earlier life) left beyond this one's end needs clearing: a
  // stream of equal frames in a kept packet clears nothing, yet every frame is seen exactly as
  // if the whole buffer had been zeroed before it.
  void zero_beyond_frame() {
    if (dirty > current_position) {
      std::memset(message_->buffer_.data() + current_position, 0, static_cast<size_t>(dirty - current_position));
    }
    dirty = current_position;
  }

  void clear_buffer() {
    message_size = 0;
    current_position = 0;
    position_to_read = Defines::HEADERSIZE;
  }

  int message_size = 0;
  PooledPacket message_;  // the packet the current frame is assembled in; empty until bytes arrive
  int current_position = 0;
  int position_to_read = Defines::HEADERSIZE;
  int remain_bytes = 0;
  int bad_length_ = 0;
  int dirty = 0;  // bytes [dirty, 1024) of message_'s buffer are zero
};

}  // namespace Corrow
