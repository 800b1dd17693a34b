#pragma once
// The ranking server's client. A stand-in holding only the arena report the stage sends, until
// the ranking client replaces it; `current` stays empty while no client exists.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class RankServer : public tv::Component {
 public:
  static inline tv::Current<RankServer> current;

  void Awake() override { current.ClaimOrDestroy(this, "Double RankServer"); }
  void RANK_PVP_REG_REQ_SEND(bool won) {
    lastReportWon = won;
    ++reports;
  }

  bool lastReportWon = false;
  int reports = 0;
};
