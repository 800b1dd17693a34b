#pragma once
// The chat-server client, on the first of the server objects the connectivity loop creates. It
// introduces the player (nickname and stage place) a second after connecting, passes every
// received line to the chat window, and sends what the player types, one line per 3 seconds.
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/Defines.h"
#include "game/net/ServerMain.h"

class ChatServer : public ServerMain {
 public:
  static inline tv::Current<ChatServer> current;
  static constexpr float kSendInterval = 3.0f;
  // The longest line the chat server relays: its relay frame carries the sender's rank and the
  // line's byte count after the header and the protocol id, within the packet's 1,023 bytes.
  static constexpr int kMaxLineBytes = Corrow::CPacket::PACKSIZE - 1 - (Corrow::Defines::HEADERSIZE + 2 + 4 + 2);
  static constexpr const char* kLineTooLongText = "The message is too long to send.";

  bool IsConnecting = false;  // the connection has opened
  bool SendAble = true;       // a line may be sent now

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void on_connected() override;
  void on_recv(Corrow::CPacket& msg) override;

  // Sends the nickname and the stage place; also after a new place or a new nickname.
  void CHAT_STARTINFO_REQ_SEND();
  // One line; within 3 seconds of the last one the "Too many messages." toast shows instead.
  // An empty line sends nothing; a line longer than the relay carries, or one the connection
  // refuses, is not sent and the player is told. Only a line that went out starts the wait.
  void CHAT_CHATSEND_REQ_SEND(std::string_view message);
  void TimerClear();

 protected:
  // Hands a finished request to the connection; false when it could not be sent.
  virtual bool Send(Corrow::PooledPacket packet);
};
