#pragma once
// A connection end that records what the server sends, for the servers' logic tests.
#include <memory>
#include <string>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "server/online/ServerConnection.h"

namespace servertest {

using Buffer = Corrow::CPacket::Buffer;

// What every fake link sent, in order across links.
struct SendLog {
  std::vector<std::pair<std::string, Buffer>> frames;  // link name, frame
};

class FakeLink : public tv::server::ServerLink {
 public:
  FakeLink(std::string name, SendLog& log) : name_(std::move(name)), log_(log) {}
  bool Send(const Corrow::CPacket& frame) override {
    Corrow::CPacket copy;
    frame.copy_to(copy);
    copy.record_size();
    log_.frames.emplace_back(name_, copy.buffer());
    sent.push_back(copy.buffer());
    return true;
  }
  void Close() override { closed = true; }

  std::vector<Buffer> sent;
  bool closed = false;

 private:
  std::string name_;
  SendLog& log_;
};

// A received frame: the packet's bytes with its length written, zero past its end.
inline Buffer Received(const Corrow::CPacket& built) {
  Corrow::CPacket copy;
  built.copy_to(copy);
  copy.record_size();
  return copy.buffer();
}

inline Buffer RawFrame(std::initializer_list<std::uint8_t> bytes) {
  Buffer b{};
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return b;
}

inline Corrow::CPacket Read(const Buffer& frame) { return Corrow::CPacket(frame, nullptr); }

}  // namespace servertest
