#pragma once
// Frames as a client receives them, built field by field, and a reader over a request a client
// built, for tests that talk to a client without a server.
#include <functional>

#include "game/net/ServerMain.h"
#include "game/net/corrow/CPacket.h"

namespace nettest {

// A received frame of `protocol` with the fields `fill` pushes; the first read is the identifier.
inline Corrow::CPacket Received(std::int16_t protocol, const std::function<void(Corrow::CPacket&)>& fill = {}) {
  Corrow::CPacket built;
  built.set_protocol(protocol);
  if (fill) fill(built);
  built.record_size();
  return Corrow::CPacket(built.buffer(), nullptr);
}

// A request as the server would read it, positioned after its identifier.
inline Corrow::CPacket AsReceived(const Corrow::CPacket& request) {
  Corrow::CPacket built;
  request.copy_to(built);
  built.record_size();
  Corrow::CPacket read(built.buffer(), nullptr);
  read.pop_protocol_id();
  return read;
}

// Hands a frame to a client as the network component's hand-over does: a read that fails by
// throwing ends that frame's handling, and whatever the client did before it stays done.
inline void DeliverAsTheHandOverDoes(ServerMain& client, Corrow::CPacket& frame) {
  try {
    client.on_recv(frame);
  } catch (const Corrow::PacketReadError&) {
  }
}

}  // namespace nettest
