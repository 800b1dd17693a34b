#pragma once
// The chat-server client, on the first of the server objects the connectivity loop creates. It
// introduces the player (nickname and stage place) a second after connecting, passes every
// received line to the chat window, and sends what the player types, one line per 3 seconds.
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class ChatServer : public ServerMain {
 public:
  static inline tv::Current<ChatServer> current;
  static constexpr float kSendInterval = 3.0f;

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
  void CHAT_CHATSEND_REQ_SEND(std::string_view message);
  void TimerClear();
};
