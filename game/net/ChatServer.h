#pragma once
// The chat-server client, on the first of the server objects the connectivity loop creates.
// For now it connects and keeps its connection alive; the chat messages come with the chat window.
#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class ChatServer : public ServerMain {
 public:
  static inline tv::Current<ChatServer> current;

  void Awake() override;
  void OnDestroy() override;
};
