/*
 * Paints a tab of stage blocks from two saved numbers, the highest stage reached and the current
 * stage. StageTapClick first marks blocks as passed or locked, then corrects the one that is in
 * progress or open to enter. Each block keeps its first stage, which OnClick turns into the saved
 * level before the scene loads.
 */
#include "game/battle/StageWindow.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr const char* kGameScene = "1.Game";
constexpr int kStageMsg = 996;
constexpr int kProceedingMsg = 1110;
constexpr int kLockedMsg = 1111;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void Show(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- StageSelectBtn ----

void StageSelectBtn::OnRefresh(int index, int type) {
  SettingStage = index;
  if (StageText) StageText->text = Msg(kStageMsg) + " " + tv::text::FormatInt(index);
  switch (type) {
    case kPassed:
      if (ProgressText) ProgressText->text.clear();
      Show(MoveBtn, true);
      Show(RewardCheck, true);
      break;
    case kInProgress:
    case kLocked:
      if (ProgressText) ProgressText->text = Msg(type == kInProgress ? kProceedingMsg : kLockedMsg);
      Show(MoveBtn, false);
      Show(RewardCheck, false);
      break;
    default:
      break;
  }
}

// RewardCheck is left alone, so a passed block that is being replayed keeps its check mark.
void StageSelectBtn::Prosgressing() {
  if (ProgressText) ProgressText->text = Msg(kProceedingMsg);
  Show(MoveBtn, false);
}

void StageSelectBtn::SetMoveBtn(bool Isactive) { Show(MoveBtn, Isactive); }

// With a highest stage of 47, the block at 40 moves to 47 and the block at 20 to 20. The level is
// saved before the load so that the new scene can start from it.
void StageSelectBtn::OnClick() {
  const int max = PlayDataManager::GetMaxStageLevel();
  // The block that holds the highest stage reached moves to that stage, any other to its start.
  const bool holdsMax = SettingStage < max && max <= SettingStage + 9;
  PlayDataManager::SetStageLevel(holdsMax ? max : SettingStage);
  tv::SceneManager::LoadScene(kGameScene);
}

// ---- StageWindow ----

void StageWindow::OnEnable() { StageTapClick(0); }

void StageWindow::StageTapClick(int index) {
  const int max = PlayDataManager::GetMaxStageLevel();
  const int cur = PlayDataManager::GetStageLevel();
  const int base = index * kStagesPerTab;
  for (size_t k = 0; k < StageBtn.size(); ++k) {
    const int first = base + kStagesPerBlock * static_cast<int>(k);
    // With a highest stage of 47, block 30 is passed (17 ahead) and block 40 is locked for now (7
    // ahead).
    if (StageSelectBtn* block = StageBtn[k].Get())
      block->OnRefresh(first, max - first >= kStagesPerBlock ? StageSelectBtn::kPassed : StageSelectBtn::kLocked);
  }
  auto block = [this](int k) -> StageSelectBtn* {
    return k >= 0 && k < static_cast<int>(StageBtn.size()) ? StageBtn[static_cast<size_t>(k)].Get() : nullptr;
  };
  // A tab that starts beyond the highest stage needs no correction and stays locked.
  if (base <= max) {
    if (max < base + kStagesPerTab) {
      // For 47 on the first tab this picks block 4, stages 40 to 49. A current stage of 42 marks
      // it in progress; a current stage of 12 only gives it the move button.
      const int m = (max - base) / kStagesPerBlock;
      const int first = base + kStagesPerBlock * m;
      if (StageSelectBtn* b = block(m)) {
        if (first <= cur && cur <= first + kStagesPerBlock - 1)
          b->Prosgressing();
        else
          b->SetMoveBtn(true);
      }
    } else if (base <= cur && cur < base + kStagesPerTab) {
      if (StageSelectBtn* b = block((cur - base) / kStagesPerBlock)) b->Prosgressing();
    }
  }
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}
