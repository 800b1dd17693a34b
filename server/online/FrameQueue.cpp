#include "server/online/FrameQueue.h"

#include <algorithm>
#include <cstring>

namespace tv::server {
namespace {
// Read frames are cut off the front once they are this many bytes and half the queue: a
// queue that is being read keeps its memory near what is still waiting.
constexpr std::size_t kCompactFrom = 4096;
}  // namespace

std::size_t FrameQueue::FrameLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return bytes.size();
  return std::min<std::size_t>({bytes.size(), Corrow::CPacket::PACKSIZE, 2u + (bytes[0] | (bytes[1] << 8))});
}

void FrameQueue::Push(std::span<const std::uint8_t> frame) {
  const std::span<const std::uint8_t> whole = frame.first(FrameLength(frame));
  if (head_ >= kCompactFrom && head_ * 2 >= bytes_.size()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  bytes_.insert(bytes_.end(), whole.begin(), whole.end());
  ++frames_;
}

void FrameQueue::PopInto(Corrow::CPacket::Buffer& into) {
  const std::span<const std::uint8_t> rest(bytes_.data() + head_, bytes_.size() - head_);
  const std::size_t length = FrameLength(rest);
  std::copy_n(rest.begin(), length, into.begin());
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(length), into.end(), std::uint8_t{0});
  head_ += length;
  if (--frames_ == 0) Clear();  // nothing waits: the memory goes back
}

void FrameQueue::Clear() {
  std::vector<std::uint8_t>().swap(bytes_);
  head_ = 0;
  frames_ = 0;
}

}  // namespace tv::server
