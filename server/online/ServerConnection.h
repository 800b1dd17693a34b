#pragma once
// What a game server holds of one client connection: how to send to it and close it, and what
// the client has told the server about itself on it.
#include <cstdint>
#include <memory>
#include <string>

#include "game/net/corrow/CPacket.h"
#include "server/online/ServerRules.h"

namespace tv::server {

// The sending end of one connection (the transport's, or a test's recorder).
class ServerLink {
 public:
  virtual ~ServerLink() = default;
  // Queues a copy of the frame built in `frame` (protocol set, fields pushed); false when the
  // connection can take no more.
  virtual bool Send(const Corrow::CPacket& frame) = 0;
  virtual void Close() = 0;
  // The peer's address without its port ("127.0.0.1"), or empty when unknown.
  virtual std::string Address() const { return {}; }
};

struct ServerConnection {
  std::uint64_t id = 0;  // connections are numbered in the order they were accepted
  std::shared_ptr<ServerLink> link;
  double lastSent = 0.0;  // server time of the last frame sent on it
  // The account this connection is bound to (data: by its first-save or load request; ranking:
  // by registration); 0 before. Requests for any other account are refused.
  std::int32_t sn = 0;
  bool ended = false;     // its end has arrived: its last frames are handled, nothing is sent
  // What a chat client said of itself in its start info: its nickname and stage place.
  bool introduced = false;
  std::string nickname;
  std::int32_t chatRank = -1;
  // Kept by the server's own limits.
  double acceptedAt = 0.0;      // server time it was accepted
  bool heardFrame = false;      // a whole frame has arrived on it
  double lastHeard = 0.0;       // server time of the poll that took its latest frame
  bool closedByServer = false;  // the server closed it (a limit); its end is on its way
  ConnectionCounts counts;
};

}  // namespace tv::server
