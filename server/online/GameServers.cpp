#include "server/online/GameServers.h"

#include "base/Log.h"
#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/net/corrow/CUserToken.h"
#include "game/net/corrow/IPeer.h"
#include "platform/net/Tcp.h"
#include "server/online/Handlers.h"

namespace tv::server {
namespace {

// A server's end of one connection, sending through the packet library's token.
class TokenLink : public ServerLink {
 public:
  explicit TokenLink(std::shared_ptr<Corrow::CUserToken> token) : token_(std::move(token)) {}
  bool Send(const Corrow::CPacket& frame) override { return token_->send(frame); }
  void Close() override { token_->disconnect(); }
  std::string Address() const override {
    const std::shared_ptr<net::TcpStream>& stream = token_->socket();
    if (!stream) return {};
    // "host:port", the host in brackets when it holds colons itself.
    std::string text = stream->RemoteText();
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos) text.resize(colon);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    return text;
  }

 private:
  std::shared_ptr<Corrow::CUserToken> token_;
};

// The owner of one accepted connection as the transport sees it: it only queues what arrives
// for the server's next poll, closes the connection at once when its queue runs full, and
// gives its place under the connection caps back when it ends.
class InboxPeer : public Corrow::IPeer {
 public:
  InboxPeer(std::shared_ptr<ServerInbox> inbox, std::uint64_t id, std::weak_ptr<Corrow::CUserToken> token,
            std::shared_ptr<ConnectionCounter> counter, std::shared_ptr<ConnectionPlace> place)
      : inbox_(std::move(inbox)),
        id_(id),
        token_(std::move(token)),
        counter_(std::move(counter)),
        place_(std::move(place)) {}
  void on_message(Corrow::Const<Corrow::CPacket::Buffer> buffer) override {
    counter_->Heard(*place_);
    if (inbox_->Received(id_, buffer.Value)) return;
    if (auto token = token_.lock()) token->disconnect();
  }
  void on_removed() override {
    inbox_->Removed(id_);
    counter_->Release(place_);
  }
  bool send(const Corrow::CPacket& /*msg*/) override { return false; }  // the server sends through its link
  void disconnect() override {}
  void process_user_operation(Corrow::CPacket& /*msg*/) override {}

 private:
  std::shared_ptr<ServerInbox> inbox_;
  std::uint64_t id_;
  std::weak_ptr<Corrow::CUserToken> token_;
  std::shared_ptr<ConnectionCounter> counter_;
  std::shared_ptr<ConnectionPlace> place_;
};

// The limits of a server that lets its connections stay silent (all but the data server).
ServerLimits WithoutSilenceLimit(ServerLimits limits) {
  limits.silenceSeconds = 0.0;
  return limits;
}

// The result is the limiter's kind as well as log text, so it must stay a fixed phrase without the
// address. Meant for refusals alone: Admitted would also yield "too many connections".
const char* RefusalText(ConnectionCounter::Admission admission) {
  return admission == ConnectionCounter::Admission::AddressFull ? "too many connections from its address"
                                                                 : "too many connections";
}

}  // namespace

GameServers::GameServers(const ServerLimits& limits, const ServerRules& rules)
    : limits_(limits),
      counter_(std::make_shared<ConnectionCounter>(limits.maxConnectionsPerAddress, limits.maxConnections)),
      budget_(std::make_shared<InboxBudget>(limits.maxQueuedBytes)),
      login_("login", db_, LoginHandlers(rules), WithoutSilenceLimit(limits), budget_),
      data_("data", db_, DataHandlers(), limits, budget_),
      ranking_("ranking", db_, RankingHandlers(), WithoutSilenceLimit(limits), budget_),
      chat_("chat", db_, ChatHandlers(rules), WithoutSilenceLimit(limits), budget_) {}

GameServers::~GameServers() { Stop(); }

std::shared_ptr<net::TcpListener> GameServers::Listen(GameServer& server, const std::string& address,
                                                      std::uint16_t port) {
  std::string error;
  auto listener = net::TcpListener::Listen(
      address, port,
      [inbox = server.inbox(), counter = counter_, log = acceptLog_,
       name = server.name()](std::shared_ptr<net::TcpStream> stream) {
        std::string address = AddressOf(stream->RemoteText());
        ConnectionCounter::Admitted admitted = counter->Admit(address);
        if (!admitted.place) {
          log->Write(LogLevel::Warning, RefusalText(admitted.result),
                     "The " + name + " server refused a connection from " + address + ": " +
                         RefusalText(admitted.result));
          stream->Close();
          return;
        }
        if (admitted.closeToMakeRoom) {
          log->Write(LogLevel::Warning, "room made",
                     "Every connection place was taken: the connection from " + admitted.madeRoomFrom +
                         " silent for longest was closed to make room for one to the " + name + " server");
          admitted.closeToMakeRoom();
        }
        // The connection is numbered and given its owner before its first receive starts, so
        // no frame can arrive ahead of it.
        Corrow::CNetworkService::on_connect_completed(
            std::move(stream), [&](const std::shared_ptr<Corrow::CUserToken>& token) {
              // What the transport says about a connection its client can make it say as often
              // as it likes, so it goes through the limiter too.
              token->set_log([log](LogLevel level, std::string_view kind, const std::string& line) {
                log->Write(level, kind, line);
              });
              const std::uint64_t id = inbox->Accepted(std::make_shared<TokenLink>(token));
              token->set_peer(std::make_shared<InboxPeer>(inbox, id, token, counter, admitted.place));
              counter->SetClose(admitted.place, [weak = std::weak_ptr<Corrow::CUserToken>(token)] {
                if (auto open = weak.lock()) open->disconnect();
              });
            });
      },
      &error);
  if (!listener) {
    Log::Error("The " + server.name() + " server cannot listen on " + address + ":" + std::to_string(port) + ": " +
               error);
  }
  return listener;
}

bool GameServers::Start(const std::filesystem::path& dataFolder, GameServerPorts ports, const std::string& address) {
  Stop();
  // A restart on the same folder keeps the open database. Paths compare by their text, so another
  // spelling of that folder leads to Open again.
  if (!db_.IsOpen() || db_.FilePath().parent_path() != dataFolder) {
    if (!db_.Open(dataFolder)) return false;
  }
  // Both arrays, listeners_ and the fields of ports_ share the order login, data, ranking, chat;
  // changing one alone would pair a server with another's port.
  GameServer* servers[4] = {&login_, &data_, &ranking_, &chat_};
  const std::uint16_t wanted[4] = {ports.login, ports.data, ports.ranking, ports.chat};
  for (int i = 0; i < 4; ++i) {
    listeners_[i] = Listen(*servers[i], address, wanted[i]);
    if (!listeners_[i]) {
      // If the third port cannot be bound, this closes the two listeners already made.
      Stop();
      return false;
    }
  }
  // Read back from the listeners, since a wanted port of 0 becomes whichever free one was found.
  ports_ = {listeners_[0]->Port(), listeners_[1]->Port(), listeners_[2]->Port(), listeners_[3]->Port()};
  running_ = true;
  return true;
}

void GameServers::Stop() {
  for (auto& listener : listeners_) {
    if (listener) listener->Close();
    listener.reset();
  }
  // Closing connections before the listeners would let a new one arrive after its server had been
  // emptied.
  for (GameServer* server : {&login_, &data_, &ranking_, &chat_}) server->CloseAll();
  ports_ = {};
  running_ = false;
}

void GameServers::Poll(double now) {
  for (GameServer* server : {&login_, &data_, &ranking_, &chat_}) server->Poll(now);
}

int GameServers::PushSuspension(std::int32_t sn) {
  return data_.SendToAccount(sn, NewFrame(Corrow::SN_USER_BAN));
}

int GameServers::PushUpdateNotice(std::int32_t sn, bool required) {
  Corrow::CPacket notice = NewFrame(Corrow::SAVE_UPDATE_REQ);
  // The body is a single byte, 1 for a required update and 0 otherwise; the cast fixes the width
  // sent.
  notice.push(static_cast<std::uint8_t>(required ? 1 : 0));
  return data_.SendToAccount(sn, notice);
}

}  // namespace tv::server
