/*
 * Drives the battle display from one kill counter and one countdown. Kills fill the clear bar up
 * to ten; a normal stage then offers the boss button, while other kinds return to the normal
 * stage. The spawn calls switch to the boss bar, have the spawner empty the map, zero the counter
 * and start the countdown. Update drains it and hands over to TimeOut, which settles the result by
 * stage kind and restarts the normal stage.
 */
#include "game/battle/StageUIInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/battle/DemonObject.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PVPINFO.h"
#include "game/battle/PetManager.h"
#include "game/battle/Playermovement.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kMsgStageBoss = 1118;
constexpr int kMsgDungeonBoss = 1117;
constexpr int kMsgDemonHunt = 1113;
constexpr int kMsgPvp = 1116;
// Countdown lengths in seconds, drained by the frame time in Update.
constexpr float kBossLimit = 10.0f;
constexpr float kSpecialLimit = 360.0f;
constexpr float kPvpLimit = 30.0f;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void SetShown(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The panel group a bar belongs to is the bar's parent.
void SetParentShown(const tv::Handle<tv::Image>& bar, bool shown) {
  if (bar && bar->gameObject().parent()) bar->gameObject().parent()->SetActive(shown);
}

// The saved stage level is read at the moment of the restart, so a change made during the fight
// counts.
void RestartNormalStage() {
  if (ObjectSpawner::current) ObjectSpawner::current->StageStart(STAGETYPE::NORMAL, PlayDataManager::GetStageLevel());
}

// Without a spawner the kind falls back to NORMAL: a full counter then shows the boss button, and
// a time-out takes the game-over sound branch.
STAGETYPE StageModeInForce() {
  return ObjectSpawner::current ? ObjectSpawner::current->GetStageMode() : STAGETYPE::NORMAL;
}

}  // namespace

void StageUIInfo::Awake() {
  current.Claim(this, "Not Single StageUIInfo");
  Killsliderrefresh();
}

void StageUIInfo::AddKill() {
  ++MonsterKillCount;
  Killsliderrefresh();
  ++QuestKillCount;
}

void StageUIInfo::Killsliderrefresh() {
  // Seven kills fill the bar to 0.7 and keep the boss button hidden. From ten on, every call
  // reaches the switch below, because this method leaves the counter as it is.
  if (static_cast<float>(MonsterKillCount) < KILLMAX) {
    SetShown(BossButton, false);
    SetParentShown(ClearSlider, true);
    SetParentShown(BossSlider, false);
    if (ClearSlider) ClearSlider->SetFillAmount(static_cast<float>(MonsterKillCount) / KILLMAX);
    return;
  }
  switch (StageModeInForce()) {
    case STAGETYPE::NORMAL:
      SetShown(BossButton, true);
      if (ClearSlider) ClearSlider->SetFillAmount(1.0f);
      break;
    case STAGETYPE::FLOW:
      // The result opens while the spawner still holds the FLOW kind; the restart after it asks
      // for NORMAL.
      if (ResultWindow::current) ResultWindow::current->ResultOpen(STAGETYPE::FLOW);
      RestartNormalStage();
      break;
    default:
      RestartNormalStage();
      break;
  }
}

// With the counter at zero, the refresh hides the boss button and brings the clear bar back.
// Showing BtnHide undoes what LimitTimer did, and the call also adds one quest kill.
void StageUIInfo::CountClear() {
  MonsterKillCount = 0;
  Killsliderrefresh();
  ++QuestKillCount;
  SetShown(BtnHide, true);
  if (demonpoint) demonpoint->gameObject().SetActive(false);
}

// Both timer fields start equal, so the time bar begins full; 12 seconds left of 30 fill it to
// 0.4. The time must be above zero, as Update divides by it.
void StageUIInfo::LimitTimer(float time) {
  TimerPlayer = true;
  BossTimer = MaxBossTimer = time;
  if (BossTimeBar) BossTimeBar->SetFillAmount(1.0f);
  SetShown(BossTimerObj, true);
  SetShown(BtnHide, false);
}

// BtnHide stays hidden here until CountClear shows it, and the next Update blanks the time text.
void StageUIInfo::TimerEnd() {
  TimerPlayer = false;
  SetShown(BossTimerObj, false);
}

void StageUIInfo::ShowBossPanel(bool boss) {
  SetParentShown(BossSlider, boss);
  SetParentShown(ClearSlider, !boss);
}

void StageUIInfo::SetBossText(const std::string& text) {
  if (BossProgressText) BossProgressText->text = text;
}

void StageUIInfo::SetTitle(const std::string& text) {
  if (StageUIText) StageUIText->text = text;
}

void StageUIInfo::HideBossButton() { SetShown(BossButton, false); }

void StageUIInfo::BossBarFull() {
  if (BossSlider) BossSlider->SetFillAmount(1.0f);
}

void StageUIInfo::BossSpawn() {
  ShowBossPanel(true);
  if (ObjectSpawner::current) {
    ObjectSpawner::current->ClearMap();
    ObjectSpawner::current->BossSpawn();
  }
  // Zeroed without Killsliderrefresh, which at zero kills would hide the boss bar again and show
  // the clear bar.
  MonsterKillCount = 0;
  LimitTimer(kBossLimit);
  // Stands in for the hit points until OnEnemyHp writes the first number.
  SetBossText("??");
  SetTitle(Msg(kMsgStageBoss));
  HideBossButton();
  // Reads the title back from the label, so it must come after SetTitle.
  if (StageEventUI::current) StageEventUI::current->OpenStageWindow(1, StageUIText ? StageUIText->text : std::string());
  BossBarFull();
}

void StageUIInfo::BossDungenSpawn(STAGETYPE _StageMode, int _StageLevel) {
  ShowBossPanel(true);
  if (ObjectSpawner::current) {
    ObjectSpawner::current->ClearMap();
    ObjectSpawner::current->BossDungenSpawn(_StageMode, _StageLevel);
  }
  MonsterKillCount = 0;
  LimitTimer(kSpecialLimit);
  HideBossButton();
  SetBossText("??");
  SetTitle(Msg(kMsgDungeonBoss));
  if (StageEventUI::current) StageEventUI::current->OpenStageWindow(1, StageUIText ? StageUIText->text : std::string());
  BossBarFull();
}

void StageUIInfo::BossDemonSpawn() {
  ShowBossPanel(true);
  if (ObjectSpawner::current) {
    ObjectSpawner::current->ClearMap();
    ObjectSpawner::current->BossDemonSpawn(STAGETYPE::DEMON);
  }
  // The damage display belongs to the demon hunt; CountClear hides it again.
  if (demonpoint) demonpoint->gameObject().SetActive(true);
  MonsterKillCount = 0;
  LimitTimer(kSpecialLimit);
  HideBossButton();
  SetBossText("??");
  SetTitle(Msg(kMsgDemonHunt));
  if (StageEventUI::current) StageEventUI::current->OpenStageWindow(1, StageUIText ? StageUIText->text : std::string());
  BossBarFull();
}

void StageUIInfo::PVPCharSpawn(const PVPINFO* _recvinfo) {
  ShowBossPanel(true);
  if (ObjectSpawner::current) ObjectSpawner::current->ClearMap();
  MonsterKillCount = 0;
  LimitTimer(kPvpLimit);
  HideBossButton();
  SetBossText(Msg(kMsgPvp));
  // Rank 12 without a name reads "12."; with no opponent the old title stays, and the null pointer
  // still goes on to the spawner.
  if (_recvinfo)
    SetTitle(tv::text::FormatInt(_recvinfo->ranking) + "." + tv::EscapeMarkup(_recvinfo->name.value_or(std::string())));
  if (StageEventUI::current) StageEventUI::current->OpenStageWindow(0, Msg(kMsgPvp));
  if (ObjectSpawner::current) ObjectSpawner::current->PVPCharSpawn(STAGETYPE::PVP, _recvinfo);
  if (PetManager::current) PetManager::current->PetReset();
  BossBarFull();
}

void StageUIInfo::SetMainStageText(const std::string& name) { SetTitle(name); }

// Overkill is held at zero, so -50 of 200 gives an empty bar and 50 of 200 gives 0.25. Maxhp must
// not be zero.
void StageUIInfo::OnEnemyHp(double hp, double Maxhp) {
  const double left = std::max(hp, 0.0);
  if (BossProgressText && PlayDataManager::current)
    BossProgressText->text = PlayDataManager::current->fDoubleToStringNumber(left);
  if (BossSlider) BossSlider->SetFillAmount(static_cast<float>(left / Maxhp));
}

void StageUIInfo::DemonPointUp(double dam) {
  if (demonpoint) demonpoint->PointUp(dam);
}

void StageUIInfo::Update() {
  if (!TimerPlayer) {
    if (BossTimeText) BossTimeText->text.clear();
    return;
  }
  // Tested before the subtraction, so the frame that crosses zero is still drawn and TimeOut waits
  // for the next one. With 0.01 left and a 0.02 step, the text reads "0s" at -0.01.
  if (BossTimer >= 0.0f) {
    BossTimer -= tv::Time::deltaTime();
    // The nearest integer with halves to even: the default rounding mode.
    if (BossTimeText) BossTimeText->text = tv::text::FormatInt(static_cast<int>(std::nearbyint(BossTimer))) + "s";
    if (BossTimeBar) BossTimeBar->SetFillAmount(BossTimer / MaxBossTimer);
    return;
  }
  TimeOut();
}

void StageUIInfo::TimeOut() {
  // Must be read before the restart, which asks the spawner for NORMAL and would hide which fight
  // ran out.
  const STAGETYPE kind = StageModeInForce();
  if (kind == STAGETYPE::PVP && StageEventUI::current) StageEventUI::current->OpenPVPWindow(2);
  RestartNormalStage();
  // Same three steps as AddKill: a fight that runs out counts as one kill for the stage and the
  // quest.
  ++MonsterKillCount;
  Killsliderrefresh();
  ++QuestKillCount;
  if (kind == STAGETYPE::DEMON) {
    if (StageEventUI::current) StageEventUI::current->OpenDemonWindow();
    if (Playermovement::current) Playermovement::current->stopPlayer();
  } else if (kind == STAGETYPE::PVP) {
    // Both fighters stand stopped under the arena result: like the demon result, it leaves them
    // on a cleared map, or the restarted stage's monsters would kill the hero as a normal death
    // and cost a stage level while the result is read.
    if (ObjectSpawner::current) ObjectSpawner::current->ClearMap();
  } else if (ObjSoundPlayer::current) {
    ObjSoundPlayer::current->SoundPlay(SOUNDNAME::GAMEOVER, 1.0f);
  }
  if (BGMPlayer::current) BGMPlayer::current->PlayStop();
}

// Level 1 gives 0.9, level 9 gives 1.7, and level 10 jumps to 2.7 before level 11 starts again at
// 0.9.
float StageUIInfo::GetMonSize() {
  const int level = PlayDataManager::GetStageLevel();
  if (level % 10 == 0) return 2.7f;
  return static_cast<float>(level % 10) / 10.0f + 0.8f;
}
