#pragma once
// The owner of one connection as the transport sees it. The transport calls on_message and
// on_removed from the socket layer's pool threads.
#include <cstdint>

#include "game/net/corrow/CPacket.h"

namespace Corrow {

// A holder of one value; a finished frame is handed over as a Const around the assembly buffer.
template <class T>
struct Const {
  const T& Value;
};

class IPeer {
 public:
  virtual ~IPeer() = default;
  // One complete frame, zero beyond its end. The buffer is the reassembler's own and is valid
  // only during the call: keep a copy, not the reference.
  virtual void on_message(Const<CPacket::Buffer> buffer) = 0;
  // The same frame as the received packet it was assembled in (zero beyond the frame's end,
  // reading from the protocol identifier). A peer that keeps frames takes the packet (moves it
  // away) instead of copying the buffer; by default the buffer goes to on_message and the packet
  // stays with the transport.
  virtual void on_received(PooledPacket& frame) { on_message(Const<CPacket::Buffer>{frame->buffer()}); }
  // The connection has ended; called exactly once.
  virtual void on_removed() = 0;
  // Queues a copy of msg on this connection; false when it could not be queued.
  virtual bool send(const CPacket& msg) = 0;
  virtual void disconnect() = 0;
  virtual void process_user_operation(CPacket& msg) = 0;
};

}  // namespace Corrow
