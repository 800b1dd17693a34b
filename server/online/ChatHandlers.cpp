// The chat server: a client introduces itself (nickname and stage place) and gets the recent
// lines; every line it sends is kept and relayed to every connection with its rank. Rules:
// server/README.md.
#include <vector>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "server/online/Nickname.h"

namespace tv::server {
namespace {

// Lines sent to a client that introduces itself (fewer when they do not fit in one frame).
constexpr int kStartLines = 50;

int EntryBytes(const ChatLine& line) { return 4 + 2 + static_cast<int>(line.line.size()); }

std::string Who(const ServerConnection& connection) { return "connection " + std::to_string(connection.id); }

// Request: nickname (kept cut to the nickname bound), stage place (negative: none). Reply:
// count byte, then rank and line per entry, oldest first.
void StartInfo(ServerRequest& request) {
  request.connection.nickname = FitNickname(request.msg.pop_string_view());
  request.connection.chatRank = request.msg.pop_int32();
  request.connection.introduced = true;
  const std::vector<ChatLine> recent = request.db.RecentChatLines(kStartLines);
  ServerFrame reply(Corrow::CHAT_STARTINFO_REQ);
  // The newest lines that fit after the count, sent oldest first: a line too long for the room
  // left is passed over, and the older ones that still fit are kept.
  int room = reply.room() - 1;
  std::vector<const ChatLine*> sent;
  for (size_t i = recent.size(); i > 0; --i) {
    if (EntryBytes(recent[i - 1]) > room) continue;
    room -= EntryBytes(recent[i - 1]);
    sent.push_back(&recent[i - 1]);
  }
  reply.push(static_cast<std::uint8_t>(sent.size()));
  for (auto line = sent.rbegin(); line != sent.rend(); ++line) {
    reply.push((*line)->rank);
    reply.push(std::string_view((*line)->line));
  }
  request.Reply(reply);
}

// True when the line keeps the client's pace. A line sooner is dropped (logged once per run of
// them); a connection that goes on sending them is no client of ours and is closed.
bool InPace(ServerRequest& request, const ServerRules& rules) {
  ServerConnection& from = request.connection;
  ConnectionCounts& counts = from.counts;
  if (request.now - counts.lastChatLine >= rules.chatPaceSeconds - rules.chatPaceLeewaySeconds) {
    counts.chatLinesTooSoon = 0;
    return true;
  }
  if (++counts.chatLinesTooSoon == 1) {
    request.Note(LogLevel::Info, "chat pace",
                 "chat server: lines sooner than every " + std::to_string(static_cast<int>(rules.chatPaceSeconds)) +
                     " s from " + Who(from) + "; dropped");
  }
  if (counts.chatLinesTooSoon >= rules.chatLinesTooSoonBeforeClose && from.link && !from.ended) {
    request.Note(LogLevel::Warning, "chat pace closed",
                 "chat server: " + Who(from) + " keeps sending lines too soon; closed");
    from.link->Close();
  }
  return false;
}

// Request: the line. Relayed to everyone, the sender too, as rank and line.
void Say(ServerRequest& request, const ServerRules& rules) {
  const std::string line = request.msg.pop_string();
  ServerConnection& from = request.connection;
  if (!from.introduced) {
    request.Note(LogLevel::Info, "line before start",
                 "chat server: a line from " + Who(from) + " before its start info; ignored");
    return;
  }
  if (line.empty()) return;
  // The relay carries the rank too: a line that fills its request's frame cannot be relayed.
  ServerFrame relay(Corrow::CHAT_CHATSEND_REQ);
  relay.push(from.chatRank);
  relay.push(std::string_view(line));
  if (!relay.whole()) {
    request.Note(LogLevel::Info, "line too long",
                 "chat server: a line too long to relay from " + Who(from) + "; ignored");
    return;
  }
  if (!InPace(request, rules)) return;
  from.counts.lastChatLine = request.now;
  request.db.AddChatLine(from.sn, from.nickname, from.chatRank, line);
  request.Broadcast(relay);
}

}  // namespace

HandlerTable ChatHandlers(const ServerRules& rules) {
  return {
      {Corrow::CHAT_STARTINFO_REQ, StartInfo},
      {Corrow::CHAT_CHATSEND_REQ, [rules](ServerRequest& request) { Say(request, rules); }},
  };
}

}  // namespace tv::server
