#pragma once
// Clients of the game servers for tests and benchmarks: a connection that keeps every frame
// it receives, and the round a player's game makes with the four servers.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/PROTOCOL.h"
#include "platform/net/Tcp.h"

namespace servertest {

class FrameClient {
 public:
  explicit FrameClient(std::uint16_t port) {
    std::promise<std::shared_ptr<Corrow::CUserToken>> connected;
    auto token = connected.get_future();
    auto frames = frames_;
    tv::net::Network::System().Connect(
        {"127.0.0.1", false}, port,
        [&connected, frames](const std::error_code&, std::shared_ptr<tv::net::TcpStream> s) {
          if (!s) {
            connected.set_value(nullptr);
            return;
          }
          connected.set_value(Corrow::CNetworkService::on_connect_completed(
              std::move(s),
              [frames](const std::shared_ptr<Corrow::CUserToken>& t) { t->set_peer(std::make_shared<Peer>(frames)); }));
        });
    link_ = token.get();
  }
  ~FrameClient() {
    if (link_) link_->disconnect();
  }
  FrameClient(const FrameClient&) = delete;
  FrameClient& operator=(const FrameClient&) = delete;

  bool Send(const Corrow::CPacket& frame) { return link_ && link_->send(frame); }
  // Takes the first received frame of `protocol` (waiting up to `patience`), read past its
  // identifier; the frames before it stay.
  std::optional<Corrow::CPacket> Wait(std::int16_t protocol,
                                      std::chrono::milliseconds patience = std::chrono::seconds(5)) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < patience) {
      {
        std::lock_guard lock(frames_->mutex);
        for (auto it = frames_->received.begin(); it != frames_->received.end(); ++it) {
          Corrow::CPacket packet(*it, nullptr);
          if (packet.pop_protocol_id() != protocol) continue;
          frames_->received.erase(it);
          return packet;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }
  // The server has closed the connection.
  bool ended() const {
    std::lock_guard lock(frames_->mutex);
    return frames_->ended;
  }

 private:
  struct Frames {
    mutable std::mutex mutex;
    std::vector<Corrow::CPacket::Buffer> received;
    bool ended = false;
  };
  class Peer : public Corrow::IPeer {
   public:
    explicit Peer(std::shared_ptr<Frames> f) : frames_(std::move(f)) {}
    void on_message(Corrow::Const<Corrow::CPacket::Buffer> frame) override {
      std::lock_guard lock(frames_->mutex);
      frames_->received.push_back(frame.Value);
    }
    void on_removed() override {
      std::lock_guard lock(frames_->mutex);
      frames_->ended = true;
    }
    bool send(const Corrow::CPacket&) override { return false; }
    void disconnect() override {}
    void process_user_operation(Corrow::CPacket&) override {}

   private:
    std::shared_ptr<Frames> frames_;
  };
  std::shared_ptr<Frames> frames_ = std::make_shared<Frames>();
  std::shared_ptr<Corrow::CUserToken> link_;
};

template <class... Fields>
Corrow::CPacket Request(std::int16_t protocol, Fields... fields) {
  Corrow::CPacket p;
  p.set_protocol(protocol);
  (p.push(fields), ...);
  return p;
}

// Asks the login server at `port` for the account of `email`; the serial number, or -1.
inline std::int32_t SignIn(std::uint16_t port, const std::string& email) {
  FrameClient login(port);
  login.Send(Request(Corrow::FIRST_SN_REQ, std::string_view(email), std::int32_t{3}));
  std::optional<Corrow::CPacket> reply = login.Wait(Corrow::FIRST_SN_REQ);
  if (!reply) return -1;
  reply->pop_byte();
  return reply->pop_int32();
}

struct GamePorts {
  std::uint16_t login = 0, data = 0, ranking = 0, chat = 0;
};

// What one round of a player's game achieved: empty `failure` when every step got its reply.
struct Round {
  std::string failure;
  std::chrono::duration<double> longestWait{0};  // the slowest reply
};

// Signs in with `email`, names the account on the data server, saves a record and loads it
// back, registers with the ranking server and lists the stage ranking, then introduces itself
// to the chat and hears its own line relayed: each step waits for its reply.
inline Round PlayOneRound(const GamePorts& ports, const std::string& email, const std::string& nickname = "Player") {
  Round round;
  const auto timed = [&round](FrameClient& client, std::int16_t protocol) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<Corrow::CPacket> reply = client.Wait(protocol);
    round.longestWait = std::max<std::chrono::duration<double>>(round.longestWait,
                                                                 std::chrono::steady_clock::now() - start);
    if (!reply && round.failure.empty()) round.failure = "no reply " + std::to_string(protocol);
    return reply;
  };
  std::int32_t sn = -1;
  {
    FrameClient login(ports.login);
    login.Send(Request(Corrow::FIRST_SN_REQ, std::string_view(email), std::int32_t{3}));
    std::optional<Corrow::CPacket> reply = timed(login, Corrow::FIRST_SN_REQ);
    if (!reply) return round;
    reply->pop_byte();
    sn = reply->pop_int32();
  }
  {
    FrameClient data(ports.data);
    data.Send(Request(Corrow::SAVE_FIRST_REQ, sn, std::int16_t{3}));
    Corrow::CPacket save = Request(Corrow::SAVE_USERDATA_REQ, std::int16_t{0}, std::string_view(nickname), sn);
    for (int i = 0; i < 862; ++i) save.push(static_cast<std::uint8_t>(i));  // the record's fixed fields
    data.Send(save);
    if (!timed(data, Corrow::SAVE_USERDATA_REQ)) return round;
    data.Send(Request(Corrow::SAVE_LOADDATA_REQ, sn));
    std::optional<Corrow::CPacket> loaded = timed(data, Corrow::SAVE_LOADDATA_REQ);
    if (!loaded) return round;
    if (loaded->pop_byte() != 1) return {"the saved record did not load", round.longestWait};
  }
  {
    FrameClient ranking(ports.ranking);
    ranking.Send(Request(Corrow::RANK_FIRST_REQ, sn, std::string_view(nickname), std::uint8_t{1}, std::int16_t{0}));
    std::optional<Corrow::CPacket> registered = timed(ranking, Corrow::RANK_FIRST_REQ);
    if (!registered) return round;
    if (registered->pop_byte() != 2) return {"registration refused", round.longestWait};
    ranking.Send(Request(Corrow::RANK_STAGE_REG_REQ, std::int32_t{5}));
    ranking.Send(Request(Corrow::RANK_STAGE_REV_REQ));
    std::optional<Corrow::CPacket> list = timed(ranking, Corrow::RANK_STAGE_REV_REQ);
    if (!list) return round;
    if (list->pop_int32() < 1) return {"an empty stage ranking", round.longestWait};
  }
  {
    FrameClient chat(ports.chat);
    chat.Send(Request(Corrow::CHAT_STARTINFO_REQ, std::string_view(nickname), std::int32_t{1}));
    if (!timed(chat, Corrow::CHAT_STARTINFO_REQ)) return round;
    const std::string line = "hello from " + nickname;
    chat.Send(Request(Corrow::CHAT_CHATSEND_REQ, std::string_view(line)));
    std::optional<Corrow::CPacket> relayed = timed(chat, Corrow::CHAT_CHATSEND_REQ);
    if (!relayed) return round;
    relayed->pop_int32();
    if (relayed->pop_string() != line) return {"another line relayed", round.longestWait};
  }
  return round;
}

}  // namespace servertest
