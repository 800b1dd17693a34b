#pragma once
// The ranking-server client, on the third of the server objects the connectivity loop creates.
// For now it connects and keeps its connection alive; the ranking messages come with the
// ranking windows.
#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class RankServer : public ServerMain {
 public:
  static inline tv::Current<RankServer> current;

  void Awake() override;
  void OnDestroy() override;
};
