/*
 * Takes the player into the demon hunt and pays out at its end. The start window checks the ticket
 * and the objects it needs, takes the payment, and only then starts the stage and spawns the boss.
 * The result window clears the map and hands the rest to a coroutine, which settles gems and best
 * score before it animates the numbers. Both windows read and write the score through
 * PlayDataManager.
 */
#include "game/battle/DemonWindow.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/StageUIInfo.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"

namespace {

constexpr const char* kGameScene = "1.Game";
constexpr float kCountStepSeconds = 0.01f;
constexpr int kTicksPerSound = 25;

void PlaySound(SOUNDNAME sound) {
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(sound, 1.0f);
}

std::string BigNumber(double amount) {
  return PlayDataManager::current ? PlayDataManager::current->fDoubleToStringNumber(amount) : std::string();
}

}  // namespace

// ---- DemonWindow ----

void DemonWindow::OnRefreshInfo() {
  if (BestScoreText && PlayDataManager::current) BestScoreText->text = PlayDataManager::current->GetBestScoreText();
  const bool ticket = PlayDataManager::GetDevilTicketCount() > 0;
  if (StartButton) StartButton->interactable = ticket;
  if (TicketText) TicketText->color = ticket ? tv::Color::white() : tv::Color::red();
}

void DemonWindow::OnStartClick() {
  // The count is read again here, since the button's state dates from the last OnRefreshInfo.
  if (PlayDataManager::GetDevilTicketCount() <= 0) return;
  // Both objects are checked before the payment, so a ticket is not spent on a hunt that cannot
  // start.
  if (!ObjectSpawner::current || !StageUIInfo::current) {
    tv::Log::Error("DemonWindow: no ObjectSpawner or StageUIInfo; the demon hunt is not entered");
    return;
  }
  if (!PlayDataManager::AddDevilTicketCount(-1)) {
    tv::Log::Error("DemonWindow: the devil ticket payment was refused; the demon hunt is not entered");
    return;
  }
  ObjectSpawner::current->StageStart(STAGETYPE::DEMON, 1);
  StageUIInfo::current->BossDemonSpawn();
  gameObject().SetActive(false);
  if (tv::GameObject* parent = gameObject().parent()) parent->SetActive(false);
  PlaySound(SOUNDNAME::BOSSTART);
}

// ---- DemonResultWindow ----

void DemonResultWindow::OnEnable() {
  // The old best is put up here, before the coroutine records a new one; the text changes only at
  // the end of the count.
  if (HighScoreText && PlayDataManager::current) HighScoreText->text = PlayDataManager::current->GetBestScoreText();
  if (CurrentScore) CurrentScore->text.clear();
  if (RedGemRewardText) RedGemRewardText->text = "0";
  if (ObjectSpawner::current) ObjectSpawner::current->ClearMap();
  StartCoroutine("DemonScoreLoop", DemonScoreLoop());
  PlaySound(SOUNDNAME::VICTORY);
}

void DemonResultWindow::OnClick() { tv::SceneManager::LoadScene(kGameScene); }

tv::Routine DemonResultWindow::DemonScoreLoop() {
  const double target = PlayDataManager::GetCurretScore();
  const double redGems = RedGemsFor(target);
  const double oldBest = PlayDataManager::GetBestScore();
  const bool newBest = target > oldBest;
  // Paid before the first wait, so closing the window during the count does not lose the reward.
  // The flag stops a second enabling from paying again. A score of 250,000 gives 125 gems.
  if (!fist) {
    PlayDataManager::AddRedGem(redGems);
    if (newBest) PlayDataManager::SetBestScore(PlayDataManager::GetCurretScore());
    fist = true;
  }

  double shown = 0.0;
  // A hundredth of the score per tick makes about 100 ticks whatever its size, with a sound on
  // every 25th. A score of 0 skips the loop.
  const double step = target / 100.0;
  int ticks = 0;
  while (shown < target && step > 0.0) {
    shown += step;
    if (CurrentScore) CurrentScore->text = BigNumber(shown);
    co_await tv::WaitForSeconds{kCountStepSeconds};
    if (++ticks == kTicksPerSound) {
      PlaySound(SOUNDNAME::BUTTON1);
      ticks = 0;
    }
  }
  // Repeated adding can end slightly off the target, so the stored score replaces the counted one.
  if (CurrentScore && PlayDataManager::current) CurrentScore->text = PlayDataManager::current->GetCurrentScoreText();
  if (RedGemRewardText) RedGemRewardText->text = BigNumber(redGems);
  // newBest was worked out before the best score was saved; comparing at this point would find the
  // two equal.
  if (newBest) {
    co_await tv::WaitForSeconds{1.0f};
    if (HighScoreText && CurrentScore) HighScoreText->text = CurrentScore->text;
  }
  PlaySound(SOUNDNAME::POP);
}
