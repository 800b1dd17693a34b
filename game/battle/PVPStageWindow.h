#pragma once
// The arena entry window: the ticket label, and the start button that asks the ranking server
// for an opponent. The duel starts when the reply arrives (PVPStart), which spends the ticket.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/PVPINFO.h"

class PVPStageWindow : public tv::Component {
 public:
  static inline tv::Current<PVPStageWindow> current;
  static constexpr int kNoConnectionMsg = 698;

  // Set in the scene.
  tv::Handle<tv::Text> TicketText;
  tv::Handle<tv::Button> StartButton;

  void Awake() override { current.Claim(this, "not Single PVPStageWindow"); }
  void OnDestroy() override { current.Release(this); }
  void OnEnable() override { OnRefreshInfo(); }

  void OnRefreshInfo();
  void OnStartClick();
  // The ranking client's reply: the opponent's record, or none when the server offers none.
  // Starts a duel only while a ticket is held and no duel runs (two replies never start two).
  void PVPStart(const PVPINFO* recvinfo);
};
