#pragma once
// The frames of one connection waiting for the servers' logic, kept as their bytes one after
// another (each with its length field, which tells where the next begins): a queued 4-byte
// frame costs its 4 bytes, not an allocation of its own. Not thread-safe; its inbox locks it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/net/corrow/CPacket.h"

namespace tv::server {

class FrameQueue {
 public:
  // Appends a frame: its bytes from the length field on, as far as the field says (at most the
  // 1,024 of a buffer).
  void Push(std::span<const std::uint8_t> frame);
  // Copies the oldest frame into `into`, zero past its end, and drops it from the queue.
  void PopInto(Corrow::CPacket::Buffer& into);
  // Drops every frame and gives the memory back.
  void Clear();

  bool empty() const { return frames_ == 0; }
  std::size_t frames() const { return frames_; }
  // The heap bytes the queue holds, which is what the bound over all connections counts.
  std::size_t heldBytes() const { return bytes_.capacity(); }

  // The length of the frame at the start of `bytes`, length field included, as far as `bytes` go.
  static std::size_t FrameLength(std::span<const std::uint8_t> bytes);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t head_ = 0;  // where the oldest frame begins
  std::size_t frames_ = 0;
};

}  // namespace tv::server
