#pragma once
// The arena window. A stand-in that keeps what the ranking client hands it, until the arena work
// replaces it (tickets, the start button, the duel itself).
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/battle/PVPINFO.h"

class PVPStageWindow : public tv::Component {
 public:
  static inline tv::Current<PVPStageWindow> current;

  void Awake() override { current.Claim(this, "Not Single PVPStageWindow"); }
  void OnDestroy() override { current.Release(this); }

  // The duel starts against `recvinfo`, or against no record (none offered).
  void PVPStart(const PVPINFO* recvinfo) {
    ++starts;
    opponent = recvinfo ? std::optional<PVPINFO>(*recvinfo) : std::nullopt;
  }

  int starts = 0;
  std::optional<PVPINFO> opponent;
};
