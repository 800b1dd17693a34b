/*
 * Fills in both fighters' lines and portraits, hides the opponent and schedules WindowEnd, which
 * closes the window and shows the opponent again through the stored handle. Texts, portraits and
 * sound are each skipped when their object is missing.
 */
#include "game/battle/BattleVSUIWindow.h"

#include "game/shell/ObjSoundPlayer.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
void SetPortrait(const tv::Handle<tv::Image>& image, int skin) {
  if (!image || !ImageManager::current) return;
  image->sprite = ImageManager::current->GetSkinImageSprite(skin);
}
}  // namespace

void BattleVSUIWindow::OnStartWindow(const std::string& name, std::uint8_t skinindex, tv::GameObject* obj) {
  Enemyplayerobj = obj ? obj->handle() : tv::Handle<tv::GameObject>();
  // The ranking counts from 0, so 0 is shown as 1. Names are escaped so that markup characters in
  // them are displayed, not interpreted.
  if (PvpMeinfo)
    PvpMeinfo->text =
        tv::text::FormatInt(PlayDataManager::GetPVPRanking() + 1) + "." + tv::EscapeMarkup(PlayDataManager::GetUserName());
  SetPortrait(PvpMeimage, PlayDataManager::GetCurrentSkinIndex() & 0xFF);
  SetPortrait(PvpOtherimage, skinindex);
  if (PvpOtherinfo) PvpOtherinfo->text = tv::EscapeMarkup(name);
  gameObject().SetActive(true);
  if (obj) obj->SetActive(false);
  // Reopening during a running intro drops the old timer, so the new one gets its full three
  // seconds.
  CancelInvoke("WindowEnd");
  Invoke("WindowEnd", kIntroSeconds, [this] { WindowEnd(); });
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(SOUNDNAME::BOSSTART, 1.0f);
}

void BattleVSUIWindow::WindowEnd() {
  gameObject().SetActive(false);
  if (tv::GameObject* opponent = Enemyplayerobj.Get()) opponent->SetActive(true);
}
