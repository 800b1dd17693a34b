#pragma once
// The daily rank-reward window. A stand-in that keeps the four figures it is shown, until the
// ranking work replaces it.
#include "engine/core/Component.h"

class RankDayRewardWin : public tv::Component {
 public:
  void OnSetting(int bsrank, int pvrank, int bsgem, int pvgem) {
    bossRank = bsrank;
    pvpRank = pvrank;
    bossGem = bsgem;
    pvpGem = pvgem;
  }

  int bossRank = 0, pvpRank = 0, bossGem = 0, pvpGem = 0;
};
