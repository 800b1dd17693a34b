/*
 * Connects the player to the chat server and relays lines both ways between that connection and
 * the chat window. Awake claims the single instance before it opens a connection, and on_connected
 * hands this client to the window and sets IsConnecting, without which both requests are dropped.
 * Outgoing lines also need SendAble, which a sent line clears and a timer sets again.
 */
#include "game/net/ChatServer.h"

#include <vector>

#include "base/Log.h"
#include "game/net/ChattingManager.h"
#include "game/net/ServerReplies.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr int kTooManyMessagesMsg = 1137;
constexpr int kServerFailedMsg = 698;
}

void ChatServer::Awake() {
  if (!current.ClaimOrDestroy(this, "Double ChatServer")) return;
  AddNetworkManager();
  EnterAccountServer(GameServerKind::Chat);
}

void ChatServer::OnDisable() {
  ServerMain::OnDisable();
  // Only the bound client's loss matters to the window; a refused second client is not it.
  if (current == this) {
    if (ChattingManager* window = ChattingManager::current.Get()) window->OnFailedToConnect();
  }
}

void ChatServer::OnDestroy() { current.Release(this); }

void ChatServer::on_connected() {
  ServerMain::on_connected();
  // The delayed call runs after IsConnecting is set below, so its own guard lets it through.
  Invoke("CHAT_STARTINFO_REQ_SEND", 1.0f, [this] { CHAT_STARTINFO_REQ_SEND(); });
  if (ChattingManager* window = ChattingManager::current.Get()) window->SetServer(this);
  IsConnecting = true;
}

void ChatServer::on_recv(Corrow::CPacket& msg) {
  ServerMain::on_recv(msg);
  const std::int16_t id = msg.pop_protocol_id();
  if (id != Corrow::CHAT_CHATSEND_REQ && id != Corrow::CHAT_STARTINFO_REQ) return;
  // Read whole first: a batch that claims more lines than it holds prints none of them.
  ReplyReader reader(msg);
  // A single line becomes a batch of one, so both kinds share the check and the print loop.
  const std::vector<replies::ChatLine> lines =
      id == Corrow::CHAT_CHATSEND_REQ ? std::vector<replies::ChatLine>{replies::ReadChatLine(reader)}
                                      : replies::ReadChatBatch(reader);
  if (!reader.ok()) {
    reader.LogRefused(id == Corrow::CHAT_CHATSEND_REQ ? "ChatServer: a chat line" : "ChatServer: a start-info batch");
    return;
  }
  ChattingManager* window = ChattingManager::current.Get();
  if (!window) return;
  for (const replies::ChatLine& line : lines) window->RecvData(line.rank, line.line);
}

void ChatServer::CHAT_STARTINFO_REQ_SEND() {
  // A call made too early is not queued; the one on_connected schedules reads the nickname and
  // place when it runs.
  if (!IsConnecting) return;
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::CHAT_STARTINFO_REQ);
  packet->push(std::string_view(PlayDataManager::GetUserName()));
  packet->push(std::int32_t{PlayDataManager::GetStageRanking()});
  Send(std::move(packet));
}

void ChatServer::CHAT_CHATSEND_REQ_SEND(std::string_view message) {
  if (!IsConnecting || message.empty()) return;
  if (!SendAble) {
    if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(ShellMsg(kTooManyMessagesMsg));
    return;
  }
  SystemMsgMgr* toasts = SystemMsgMgr::current.Get();
  // Counts bytes, not characters: of the packet's 1,023 bytes, 8 go to the protocol id, rank and
  // count, leaving 1,015 less the header.
  if (static_cast<int>(message.size()) > kMaxLineBytes) {
    tv::Log::Info("ChatServer: a line of " + std::to_string(message.size()) + " bytes is longer than the chat relays; not sent");
    if (toasts) toasts->AddMsg(kLineTooLongText);
    return;
  }
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::CHAT_CHATSEND_REQ);
  packet->push(message);
  if (!Send(std::move(packet))) {
    tv::Log::Warning("ChatServer: the connection did not take a chat line; not sent");
    if (toasts) toasts->AddMsg(ShellMsg(kServerFailedMsg));
    return;
  }
  // A line sent at second 10 blocks until 13; one tried at 12 is refused without extending the
  // wait.
  SendAble = false;
  Invoke("TimerClear", kSendInterval, [this] { TimerClear(); });
}

void ChatServer::TimerClear() { SendAble = true; }

// Takes the packet over even on failure, so a retry needs a new one.
bool ChatServer::Send(Corrow::PooledPacket packet) {
  Corrow::CNetworkManager* network = network_manager.Get();
  return network && network->send(std::move(packet));
}
