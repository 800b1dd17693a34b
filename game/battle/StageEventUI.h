#pragma once
// The stage's banners and event windows: the normal and boss banners, the die window, the
// demon-hunt and arena result windows, the arena's versus window and the daily rank reward.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"

class PlayerNetWork;
class BattleVSUIWindow;
class RankDayRewardWin;

class StageEventUI : public tv::Component {
 public:
  static inline tv::Current<StageEventUI> current;
  static constexpr float kBannerSeconds = 3.0f;

  tv::Handle<tv::Text> NormalText;
  tv::Handle<tv::GameObject> NormalStageWindow;
  tv::Handle<tv::GameObject> BossStageWindow;
  tv::Handle<tv::GameObject> DieWindow;
  tv::Handle<tv::GameObject> DemonResultWindow;
  tv::Handle<tv::GameObject> PVPResultWindow;
  tv::Handle<PlayerNetWork> pvpPlayer;
  tv::Handle<BattleVSUIWindow> PVPStartWindow;
  bool PVPOpen = false;
  tv::Handle<RankDayRewardWin> Rankdayrewardwin;

  void Awake() override;

  void OpenStageWindow(int index, const std::string& printtext);
  void AllClose();
  void SetTheStageWindow(const std::string& printtext);
  void OpenDieWindow();
  bool GetDieWindowActive() const;
  void OpenDemonWindow();
  void SetPVPPlayer(PlayerNetWork* _pvpPlayer);
  // 0 the opponent died, 1 the hero died, 2 the time ran out (decided by hit points left).
  void OpenPVPWindow(int IsWin);
  // Fills and shows the daily rank-reward window; false when no window was there to pay it.
  bool OnRankDayOpen(int bsrank, int pvrank, int bsgem, int pvgem);
  void OnRankDayDestroy();
};
