// Fuzzes what the game servers decode from a client: frames of any content arrive on two
// connections of one server (login, data, ranking or chat, over a real database) and are handled
// as the logic thread handles them. A hostile client may be refused or closed, but the server
// must neither fail nor send a frame that is not well formed.
//
// Input layout: byte 0 picks the server; then frames, each a 2-byte head (top bit: which
// connection; the other 15 bits: the body's length, cut to what is left) and its body.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "server/storage/ServerDatabase.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The sending end of a connection: every frame the server sends must be one a client can take.
class CheckingLink : public tv::server::ServerLink {
 public:
  bool Send(const Corrow::CPacket& frame) override {
    Corrow::CPacket copy;
    frame.copy_to(copy);
    fuzz::Check(copy.position() >= 4 && copy.position() <= Corrow::CPacket::PACKSIZE);
    return true;
  }
  void Close() override {}
};

struct Servers {
  Servers() {
    fuzz::SilenceLog();
    folder = fs::temp_directory_path() / ("tolvarin-fuzz-servers-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fuzz::Check(db.Open(folder));
    all[0] = std::make_unique<tv::server::GameServer>("login", db, tv::server::LoginHandlers());
    all[1] = std::make_unique<tv::server::GameServer>("data", db, tv::server::DataHandlers());
    all[2] = std::make_unique<tv::server::GameServer>("ranking", db, tv::server::RankingHandlers());
    all[3] = std::make_unique<tv::server::GameServer>("chat", db, tv::server::ChatHandlers());
  }
  fs::path folder;
  tv::server::ServerDatabase db;
  std::unique_ptr<tv::server::GameServer> all[4];
  double now = 0.0;
};

Servers& TheServers() {
  static Servers* servers = new Servers();  // one database for the whole run
  return *servers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Servers& servers = TheServers();
  tv::server::GameServer& server = *servers.all[data[0] % 4];
  const std::uint64_t ids[2] = {server.Accepted(std::make_shared<CheckingLink>()),
                                server.Accepted(std::make_shared<CheckingLink>())};
  std::size_t at = 1;
  while (at + 2 <= size) {
    const int which = data[at] >> 7;
    const std::size_t wanted = static_cast<std::size_t>(((data[at] & 0x7f) << 8) | data[at + 1]);
    at += 2;
    const std::size_t n = std::min(wanted, size - at);
    const Corrow::CPacket frame = fuzz::FrameOf(std::span<const std::uint8_t>(data + at, n));
    server.Received(ids[which], frame.buffer());
    at += n;
  }
  servers.now += 1.0;
  server.Poll(servers.now);
  server.Removed(ids[0]);
  server.Removed(ids[1]);
  servers.now += 1.0;
  server.Poll(servers.now);
  return 0;
}
