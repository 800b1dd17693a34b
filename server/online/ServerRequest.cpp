/*
 * Lets a handler answer and log: Reply goes to the asking connection, Broadcast to the server's
 * connections, and both pass Fits first, so a cut frame is logged and dropped.
 */
#include "server/online/ServerRequest.h"

#include <string>

#include "base/Log.h"
#include "server/online/GameServer.h"

namespace tv::server {
namespace {

bool Fits(const ServerRequest& request, const ServerFrame& frame) {
  if (frame.whole()) return true;
  // The changing protocol and connection numbers go in the line, while the kind stays fixed for
  // the limiter.
  request.Note(LogLevel::Warning, "reply too long",
               request.server.name() + " server: reply " + std::to_string(frame.protocol()) + " to connection " +
                   std::to_string(request.connection.id) + " does not fit in one frame; not sent");
  return false;
}

}  // namespace

void ServerRequest::Reply(const ServerFrame& frame) {
  if (Fits(*this, frame)) server.Send(connection, frame.Packet());
}

void ServerRequest::Broadcast(const ServerFrame& frame) {
  if (Fits(*this, frame)) server.Broadcast(frame.Packet());
}

void ServerRequest::Note(LogLevel level, std::string_view kind, const std::string& line) const {
  server.log().Write(level, kind, line, now);
}

}  // namespace tv::server
