#pragma once
// The daily rank-reward window: the player's boss and arena places with their gem rewards. The
// gems are granted when it is filled; closing it shows the two reward popups and destroys it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class RankDayRewardWin : public tv::Component {
 public:
  tv::Handle<tv::Text> BossRankText;
  tv::Handle<tv::Text> PvpRankText;
  tv::Handle<tv::Text> BossGemText;
  tv::Handle<tv::Text> PvpGemText;
  int msgbsgem = 0;
  int msgpvgem = 0;

  // Fills the window and grants bsgem + pvgem gems; true when they were granted. A window pays
  // once: a second filling only logs and returns false. Negative amounts from the server count
  // as 0.
  bool OnSetting(int bsrank, int pvrank, int bsgem, int pvgem);
  void OnCloseClick();

  bool Paid() const { return paid_; }

 private:
  bool paid_ = false;
};
