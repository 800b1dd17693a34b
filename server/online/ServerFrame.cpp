/*
 * Builds an outgoing frame in a fixed buffer: the constructor skips the header and writes the
 * protocol, the pushes append raw bytes through Write, and Packet hands the result over for
 * sending.
 */
#include "server/online/ServerFrame.h"

#include <cstring>

#include "game/net/corrow/Defines.h"

namespace tv::server {

ServerFrame::ServerFrame(std::int16_t protocol) : protocol_(protocol) {
  size_ = Corrow::Defines::HEADERSIZE;  // the body length is written when the frame is sent
  push_int16(protocol);
}

void ServerFrame::push(std::string_view utf8) {
  if (utf8.size() > static_cast<std::size_t>(kMaxBytes)) {
    whole_ = false;
    return;
  }
  // The cast cannot wrap once longer texts are refused above. Count and text are checked together,
  // so no count goes in without its text.
  const auto count = static_cast<std::int16_t>(utf8.size());
  if (size_ + static_cast<int>(sizeof count) + count > kMaxBytes) {
    whole_ = false;
    return;
  }
  push_int16(count);
  Write(utf8.data(), utf8.size());
}

void ServerFrame::Write(const void* bytes, std::size_t count) {
  if (!whole_) return;  // nothing after a cut, or the fields would shift
  if (count > static_cast<std::size_t>(room())) {
    whole_ = false;
    return;
  }
  if (count > 0) std::memcpy(bytes_.data() + size_, bytes, count);
  size_ += static_cast<int>(count);
}

Corrow::CPacket ServerFrame::Packet() const {
  Corrow::CPacket packet;
  packet.set_protocol(protocol_);
  packet.overwrite(bytes_, size_);
  return packet;
}

}  // namespace tv::server
