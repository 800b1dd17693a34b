#include "game/battle/StageEventUI.h"

#include "game/battle/BattleVSUIWindow.h"
#include "game/battle/PVPResultWindow.h"
#include "game/battle/PlayerNetWork.h"
#include "game/battle/Playermovement.h"
#include "game/battle/StageUIInfo.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankServer.h"
#include "game/shell/ObjSoundPlayer.h"

void StageEventUI::Awake() { current.Claim(this, "Not Single StageEventUI"); }

void StageEventUI::OpenStageWindow(int index, const std::string& printtext) {
  if (index == 1) {
    if (BossStageWindow) BossStageWindow->SetActive(true);
    if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(SOUNDNAME::BOSSTART, 1.0f);
  } else if (index == 0) {
    if (NormalText) NormalText->text = printtext;
    if (NormalStageWindow) NormalStageWindow->SetActive(true);
  }
  // Both banners share this timed close. An index other than 0 or 1 opens nothing but still books
  // it.
  Invoke("AllClose", kBannerSeconds, [this] { AllClose(); });
}

void StageEventUI::AllClose() {
  if (NormalStageWindow) NormalStageWindow->SetActive(false);
  if (BossStageWindow) BossStageWindow->SetActive(false);
}

void StageEventUI::SetTheStageWindow(const std::string& printtext) {
  if (NormalText) NormalText->text = printtext;
}

// The windows that end a fight (the die window, the demon hunt's result, the duel's verdict) stop
// the stage's clock: a time-out behind them would restart the stage around a stopped hero,
// count kills for the quest and, behind the die window, sound the game-over.
void StageEventUI::OpenDieWindow() {
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  if (DieWindow) DieWindow->SetActive(true);
}

bool StageEventUI::GetDieWindowActive() const { return DieWindow && DieWindow->activeSelf(); }

void StageEventUI::OpenDemonWindow() {
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  if (DemonResultWindow) DemonResultWindow->SetActive(true);
}

void StageEventUI::SetPVPPlayer(PlayerNetWork* _pvpPlayer) {
  // Passing null drops the opponent and skips the versus window below.
  pvpPlayer = _pvpPlayer ? _pvpPlayer->handle<PlayerNetWork>() : nullptr;
  // Each duel gets its own verdict, so a second duel in the same scene life is reported too.
  PVPOpen = false;
  if (PVPStartWindow && _pvpPlayer)
    PVPStartWindow->OnStartWindow(_pvpPlayer->GetPlayerName(), _pvpPlayer->GetPlayerSkin(), &_pvpPlayer->gameObject());
}

void StageEventUI::OpenPVPWindow(int IsWin) {
  // Only the first verdict of a duel counts, so if both fighters die, the second call cannot
  // report a contrary result. SetPVPPlayer opens the guard again.
  if (PVPOpen) return;
  PVPOpen = true;
  // The duel is over, whatever its verdict: its clock stops, so no later time-out restarts the
  // stage around a hero who was stopped by his death.
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  bool won = false;
  switch (IsWin) {
    case 0:
      won = true;
      break;
    case 1:
      won = false;
      break;
    case 2: {
      // Hit points as they stood when the limit ran out: nothing has been refilled yet.
      const double opponentHp = pvpPlayer ? pvpPlayer->GetCurrentHp() : 0.0;
      const double heroHp = Playermovement::current ? Playermovement::current->GetCurrentHp() : 0.0;
      if (pvpPlayer) pvpPlayer->stopPlayer();
      if (Playermovement::current) Playermovement::current->stopPlayer();
      // A tie goes to the hero: 500 against 500 is a win. An opponent who has gone counts as 0, so
      // the hero wins then too.
      won = heroHp >= opponentHp;
      break;
    }
    // An unknown code shows the window without setting a verdict or reporting to RankServer, but
    // still lets go of the opponent.
    default:
      if (PVPResultWindow) PVPResultWindow->SetActive(true);
      pvpPlayer.Reset();
      return;
  }
  // The leading :: is needed because the member PVPResultWindow hides the class of the same name.
  // The verdict is filled in before the window is shown below.
  if (PVPResultWindow)
    if (auto* window = PVPResultWindow->GetComponent<::PVPResultWindow>()) window->Winlose(won);
  if (RankServer::current) RankServer::current->RANK_PVP_REG_REQ_SEND(won);
  if (PVPResultWindow) PVPResultWindow->SetActive(true);
  pvpPlayer.Reset();
}

bool StageEventUI::OnRankDayOpen(int bsrank, int pvrank, int bsgem, int pvgem) {
  if (!Rankdayrewardwin) return false;
  // The window is shown whatever OnSetting returns; its answer is passed on to the caller.
  const bool paid = Rankdayrewardwin->OnSetting(bsrank, pvrank, bsgem, pvgem);
  Rankdayrewardwin->gameObject().SetActive(true);
  return paid;
}

void StageEventUI::OnRankDayDestroy() {
  if (Rankdayrewardwin) tv::Destroy(&Rankdayrewardwin->gameObject());
}

bool StageEventUI::PVPRunning() const { return static_cast<bool>(pvpPlayer); }
