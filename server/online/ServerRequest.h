#pragma once
// One received frame as a handler sees it, and the handler table of a server: a handler per
// protocol identifier, which reads the request's fields (the identifier is already read) and
// answers through Reply, Broadcast or not at all.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "game/net/corrow/CPacket.h"
#include "server/online/ServerConnection.h"
#include "server/online/ServerFrame.h"
#include "server/storage/ServerDatabase.h"

namespace tv::server {

class GameServer;

struct ServerRequest {
  GameServer& server;
  ServerConnection& connection;
  ServerDatabase& db;
  Corrow::CPacket& msg;  // positioned after the protocol identifier
  double now;            // server time, seconds

  // Sends `frame` back on the connection the request came on, or, when it did not fit, logs
  // that and sends nothing (a cut reply would only fail on the client).
  void Reply(const ServerFrame& frame);
  // Sends `frame` to every open connection of the server, the same way.
  void Broadcast(const ServerFrame& frame);
  // Writes a line about this request through the server's limiter: a client that repeats what
  // makes the line makes a few lines a second, not one a frame. `kind` is a fixed name.
  void Note(LogLevel level, std::string_view kind, const std::string& line) const;
};

using Handler = std::function<void(ServerRequest& request)>;
using HandlerTable = std::map<std::int16_t, Handler>;

// A frame of `protocol` with no fields yet, to push a reply's fields onto.
Corrow::CPacket NewFrame(std::int16_t protocol);

}  // namespace tv::server
