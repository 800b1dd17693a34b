// The chat server: a client introduces itself (nickname and stage place) and gets the recent
// lines; every line it sends is kept and relayed to every connection with its rank. Rules:
// server/README.md.
#include <vector>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"

namespace tv::server {
namespace {

// Lines sent to a client that introduces itself (fewer when they do not fit in one frame).
constexpr int kStartLines = 50;

int EntryBytes(const ChatLine& line) { return 4 + 2 + static_cast<int>(line.line.size()); }

// Request: nickname, stage place (negative: none). Reply: count byte, then rank and line per
// entry, oldest first.
void StartInfo(ServerRequest& request) {
  request.connection.nickname = request.msg.pop_string();
  request.connection.chatRank = request.msg.pop_int32();
  request.connection.introduced = true;
  const std::vector<ChatLine> recent = request.db.RecentChatLines(kStartLines);
  // The newest lines that fit, sent oldest first.
  int bytes = 4 + 1;
  size_t first = recent.size();
  while (first > 0 && bytes + EntryBytes(recent[first - 1]) < Corrow::CPacket::PACKSIZE) {
    bytes += EntryBytes(recent[first - 1]);
    --first;
  }
  Corrow::CPacket reply = NewFrame(Corrow::CHAT_STARTINFO_REQ);
  reply.push(static_cast<std::uint8_t>(recent.size() - first));
  for (size_t i = first; i < recent.size(); ++i) {
    reply.push(recent[i].rank);
    reply.push(std::string_view(recent[i].line));
  }
  request.Reply(reply);
}

// Request: the line. Relayed to everyone, the sender too, as rank and line.
void Say(ServerRequest& request) {
  const std::string line = request.msg.pop_string();
  ServerConnection& from = request.connection;
  if (!from.introduced) {
    Log::Info("chat server: a line from connection " + std::to_string(from.id) + " before its start info; ignored");
    return;
  }
  if (line.empty()) return;
  // The relay carries the rank too: a line that fills its request's frame cannot be relayed.
  if (4 + 4 + 2 + static_cast<int>(line.size()) >= Corrow::CPacket::PACKSIZE) {
    Log::Info("chat server: a line too long to relay from connection " + std::to_string(from.id) + "; ignored");
    return;
  }
  request.db.AddChatLine(from.sn, from.nickname, from.chatRank, line);
  Corrow::CPacket relay = NewFrame(Corrow::CHAT_CHATSEND_REQ);
  relay.push(from.chatRank);
  relay.push(std::string_view(line));
  request.server.Broadcast(relay);
}

}  // namespace

HandlerTable ChatHandlers() {
  return {
      {Corrow::CHAT_STARTINFO_REQ, StartInfo},
      {Corrow::CHAT_CHATSEND_REQ, Say},
  };
}

}  // namespace tv::server
