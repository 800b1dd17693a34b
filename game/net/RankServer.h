#pragma once
// The ranking-server client, on the third of the server objects the connectivity loop creates.
// For now it connects and keeps its connection alive, and holds the arena report the stage
// sends until the ranking messages come with the ranking windows.
#include "engine/core/Singleton.h"
#include "game/net/ServerMain.h"

class RankServer : public ServerMain {
 public:
  static inline tv::Current<RankServer> current;

  void Awake() override;
  void OnDestroy() override;

  // The arena duel's outcome: remembered until the ranking client sends it.
  void RANK_PVP_REG_REQ_SEND(bool won) {
    lastReportWon = won;
    ++reports;
  }

  bool lastReportWon = false;
  int reports = 0;
};
