#pragma once
// The stage's head-up display and its clock: the kill counter that opens the boss button at 10
// kills, the boss and limit timers with their time-out, the stage title and the boss bar.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/StageType.h"

class DemonPointPrint;
class PVPINFO;

class StageUIInfo : public tv::Component {
 public:
  static inline tv::Current<StageUIInfo> current;
  static constexpr float KILLMAX = 10.0f;

  tv::Handle<tv::Text> StageUIText;
  tv::Handle<tv::Text> BossProgressText;
  tv::Handle<tv::Text> BossTimeText;
  tv::Handle<tv::Image> BossTimeBar;
  tv::Handle<tv::GameObject> BossTimerObj;
  tv::Handle<tv::GameObject> BossButton;
  tv::Handle<tv::GameObject> BtnHide;
  tv::Handle<DemonPointPrint> demonpoint;
  float BossTimer = 0.0f;
  float MaxBossTimer = 0.0f;
  bool TimerPlayer = false;
  int QuestKillCount = 0;
  int MonsterKillCount = 0;
  tv::Handle<tv::Image> BossSlider;
  tv::Handle<tv::Image> ClearSlider;

  void Awake() override;
  void Update() override;

  void AddKill();
  void Killsliderrefresh();
  void CountClear();
  void LimitTimer(float time);
  void TimerEnd();
  // The boss button's action.
  void BossSpawn();
  void BossDungenSpawn(STAGETYPE _StageMode, int _StageLevel);
  void BossDemonSpawn();
  // `_recvinfo` is none when the server offered no opponent.
  void PVPCharSpawn(const PVPINFO* _recvinfo);
  void SetMainStageText(const std::string& name);
  void OnEnemyHp(double hp, double Maxhp);
  void DemonPointUp(double dam);
  void ClearQuestCount() { QuestKillCount = 0; }
  // A monster size for the saved stage level: larger through each block of ten, largest on the
  // tenth. Monsters keep their templates' sizes; nothing asks for this yet.
  static float GetMonSize();
  int GetQuestKillCount() const { return QuestKillCount; }

 private:
  void ShowBossPanel(bool boss);
  void SetBossText(const std::string& text);
  void SetTitle(const std::string& text);
  void HideBossButton();
  void BossBarFull();
  void TimeOut();
};
