/*
 * Puts the outcome of a duel on screen and tidies up behind it: the time scale returns to 1 first,
 * then come title, score text and sound, and last the map is cleared; a click reloads the game
 * scene.
 */
#include "game/battle/PVPResultWindow.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/ObjectSpawner.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ShellMsg.h"

void PVPResultWindow::Winlose(bool win) {
  tv::Time::SetTimeScale(1.0f);
  if (TitleText) TitleText->text = ShellMsg(win ? kVictoryMsg : kDefeatMsg);
  // The score change shown is fixed, whatever rating the ranking server then holds.
  if (CurrentScore) CurrentScore->text = win ? "+30" : "-9";
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(win ? SOUNDNAME::VICTORY : SOUNDNAME::GAMEOVER, 1.0f);
  if (ObjectSpawner::current) ObjectSpawner::current->ClearMap();
}

void PVPResultWindow::OnClick() { tv::SceneManager::LoadScene("1.Game"); }
