// Fuzzes what the game servers decode from a client: frames of any content arrive on two
// connections of one server (login, data, ranking or chat, over a real database) and are handled
// as the logic thread handles them. A hostile client may be refused or closed, but the server
// must neither fail nor send a frame that is not well formed.
//
// Input layout: byte 0 picks the server; then frames, each a 2-byte head (top bit: which
// connection; the other 15 bits: the body's length, cut to what is left) and its body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "server/storage/ServerDatabase.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The sending end of a connection: every frame the server sends must be one a client can take.
class CheckingLink : public tv::server::ServerLink {
 public:
  bool Send(const Corrow::CPacket& frame) override {
    Corrow::CPacket copy;
    frame.copy_to(copy);
    fuzz::Check(copy.position() >= 4 && copy.position() <= Corrow::CPacket::PACKSIZE);
    copy.record_size();
    sent.push_back(copy.buffer());
    return true;
  }
  void Close() override {}

  std::vector<Corrow::CPacket::Buffer> sent;
};

std::int16_t ProtocolOf(const Corrow::CPacket::Buffer& frame) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(frame[2] | (frame[3] << 8)));
}

// Where a frame's bytes end: its head and the body length the head gives.
int FrameEnd(const Corrow::CPacket::Buffer& frame) {
  return 2 + static_cast<std::int16_t>(static_cast<std::uint16_t>(frame[0] | (frame[1] << 8)));
}

struct Servers {
  Servers() {
    fuzz::Check(db.Open(fuzz::ScratchFolder()));
    all[0] = std::make_unique<tv::server::GameServer>("login", db, tv::server::LoginHandlers());
    all[1] = std::make_unique<tv::server::GameServer>("data", db, tv::server::DataHandlers());
    all[2] = std::make_unique<tv::server::GameServer>("ranking", db, tv::server::RankingHandlers());
    all[3] = std::make_unique<tv::server::GameServer>("chat", db, tv::server::ChatHandlers());
    // One account exists from the start (serial number 1), so that saves have one to go to.
    fuzz::Check(db.FindOrCreateAccount("fuzz@example.com").has_value());
  }
  tv::server::ServerDatabase db;
  std::unique_ptr<tv::server::GameServer> all[4];
  double now = 0.0;
};

Servers& TheServers() {
  static Servers* servers = new Servers();  // one database for the whole run
  return *servers;
}

// A save record the data server stores must come back whole in the load reply: the same
// version it was stored under, serial number and nickname, and every fixed field as sent.
void CheckSaveComesBack(Servers& servers, std::span<const std::uint8_t> saveBody) {
  tv::server::GameServer& data = *servers.all[1];
  auto link = std::make_shared<CheckingLink>();
  const std::uint64_t id = data.Accepted(link);
  const Corrow::CPacket save = fuzz::FrameOf(saveBody);
  data.Received(id, save.buffer());
  data.Poll(servers.now += 1.0);
  const bool stored = link->sent.size() == 1 && ProtocolOf(link->sent[0]) == Corrow::SAVE_USERDATA_REQ;
  if (stored) {
    Corrow::CPacket storedReply(link->sent[0], nullptr);
    storedReply.pop_protocol_id();
    const std::int16_t version = storedReply.pop_int16();
    Corrow::CPacket sentRecord(save.buffer(), nullptr);
    sentRecord.pop_protocol_id();
    sentRecord.pop_int16();
    const std::string nickname = sentRecord.pop_string();
    const std::int32_t sn = sentRecord.pop_int32();

    Corrow::CPacket load;
    load.set_protocol(Corrow::SAVE_LOADDATA_REQ);
    load.push(sn);
    load.record_size();
    data.Received(id, load.buffer());
    data.Poll(servers.now += 1.0);
    fuzz::Check(link->sent.size() == 2 && ProtocolOf(link->sent[1]) == Corrow::SAVE_LOADDATA_REQ);
    Corrow::CPacket reply(link->sent[1], nullptr);
    reply.pop_protocol_id();
    fuzz::Check(reply.pop_byte() == 1);
    fuzz::Check(reply.pop_int16() == version);
    fuzz::Check(reply.pop_int32() == sn);
    fuzz::Check(reply.pop_string() == nickname);
    const int sentTail = FrameEnd(save.buffer()) - sentRecord.position();
    fuzz::Check(FrameEnd(link->sent[1]) - reply.position() == sentTail);
    for (int i = 0; i < sentTail; ++i)
      fuzz::Check(link->sent[1][static_cast<std::size_t>(reply.position() + i)] ==
                  save.buffer()[static_cast<std::size_t>(sentRecord.position() + i)]);
  }
  data.Removed(id);
  data.Poll(servers.now += 1.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Servers& servers = TheServers();
  const int pick = data[0] % 4;
  tv::server::GameServer& server = *servers.all[pick];
  const std::uint64_t ids[2] = {server.Accepted(std::make_shared<CheckingLink>()),
                                server.Accepted(std::make_shared<CheckingLink>())};
  std::span<const std::uint8_t> lastSave;
  std::size_t at = 1;
  while (at + 2 <= size) {
    const int which = data[at] >> 7;
    const std::size_t wanted = static_cast<std::size_t>(((data[at] & 0x7f) << 8) | data[at + 1]);
    at += 2;
    const std::span<const std::uint8_t> body(data + at, std::min(wanted, size - at));
    server.Received(ids[which], fuzz::FrameOf(body).buffer());
    if (body.size() >= 2 && body[0] == Corrow::SAVE_USERDATA_REQ && body[1] == 0) lastSave = body;
    at += body.size();
  }
  server.Poll(servers.now += 1.0);
  server.Removed(ids[0]);
  server.Removed(ids[1]);
  server.Poll(servers.now += 1.0);
  if (pick == 1 && !lastSave.empty()) CheckSaveComesBack(servers, lastSave);
  return 0;
}
