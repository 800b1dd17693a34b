#pragma once
// Server clients whose requests are kept instead of sent, and frames made up as a server would
// send them, for the data and login clients' logic without sockets.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/net/DataServer.h"
#include "game/net/LoginServer.h"
#include "game/net/corrow/CPacket.h"

namespace nettest {

// One request as it would have gone on the wire: the frame with its length written.
struct SentFrame {
  std::int16_t protocol = 0;
  Corrow::CPacket::Buffer buffer{};
  int size = 0;     // bytes of the frame
  float when = 0.0f;  // unscaled time at sending
  // The frame as the other end reads it; the protocol id is already read.
  Corrow::CPacket Read() const {
    Corrow::CPacket msg(buffer, nullptr);
    msg.pop_protocol_id();
    return msg;
  }
};

inline SentFrame Keep(Corrow::PooledPacket& packet) {
  packet->record_size();
  return {packet->protocol_id(), packet->buffer(), packet->position(), tv::Time::unscaledTime()};
}

class RecordingData : public DataServer {
 public:
  std::vector<SentFrame> sent;
  std::vector<SentFrame> Of(std::int16_t protocol) const {
    std::vector<SentFrame> out;
    for (const SentFrame& f : sent)
      if (f.protocol == protocol) out.push_back(f);
    return out;
  }

 protected:
  bool Send(Corrow::PooledPacket packet) override {
    sent.push_back(Keep(packet));
    return true;
  }
};

// A recording data client made as the scenes make one: switched off, marked load-only when
// asked, then switched on.
inline RecordingData* MakeRecordingData(bool loadOnly) {
  tv::GameObject* object = tv::GameObject::Create("DataServer");
  object->SetActive(false);
  auto* client = object->AddComponent<RecordingData>();
  if (loadOnly) client->ServerLoaddata();
  object->SetActive(true);
  return client;
}

class RecordingLogin : public LoginServer {
 public:
  std::vector<SentFrame> sent;
  // The same requests, for a test that outlives this client (a scene reload destroys it).
  std::shared_ptr<std::vector<SentFrame>> sentLog = std::make_shared<std::vector<SentFrame>>();

 protected:
  bool Send(Corrow::PooledPacket packet) override {
    sent.push_back(Keep(packet));
    sentLog->push_back(sent.back());
    return true;
  }
};

// A frame from a server: protocol id and fields pushed by `fill`, length written, ready to read
// from the protocol id on.
template <class Fill>
Corrow::CPacket ServerFrame(std::int16_t protocol, Fill fill) {
  Corrow::CPacket frame;
  frame.set_protocol(protocol);
  fill(frame);
  frame.record_size();
  return Corrow::CPacket(frame.buffer(), nullptr);
}

}  // namespace nettest
