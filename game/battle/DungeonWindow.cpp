/*
 * Lets the player pick a soul tower step and pay energy to fight its boss. Awake collects the tabs
 * and selects the first; each enabling recomputes which tabs are locked from the hero's level. A
 * tab click stores the index that OnStartClick later uses. Tab positions count from 0 while steps
 * count from 1, so the code adds 1 wherever a step number leaves this class.
 */
#include "game/battle/DungeonWindow.h"

#include <string>

#include "base/Log.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/StageUIInfo.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kStepMsg = 1241;        // " Step"
constexpr int kLevelUnlockMsg = 1242;  // "level unlock"

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void PlaySound(SOUNDNAME sound) {
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(sound, 1.0f);
}

}  // namespace

// ---- StageTab ----

void StageTab::OnRefresh(int stage, bool Btnlock) {
  if (StageText) StageText->text = tv::text::FormatInt(stage) + Msg(kStepMsg);
  // Step 3 shows 25 * 3 - 25 = 50, the same level StepOpen asks for at index 2. The two formulas
  // must change together.
  if (LockText) LockText->text = tv::text::FormatInt(DungeonWindow::kLevelsPerStep * stage - DungeonWindow::kLevelsPerStep) + Msg(kLevelUnlockMsg);
  BtnLock(Btnlock);
}

void StageTab::BtnLock(bool BtnLock) {
  if (ClickBtn) ClickBtn->interactable = !BtnLock;
  if (StageText) StageText->color = BtnLock ? tv::Color::grey() : tv::Color::white();
  if (LockText) LockText->gameObject().SetActive(BtnLock);
}

void StageTab::SelectActive(bool isActive) {
  if (SelectActiveUI) SelectActiveUI->SetActive(isActive);
}

// ---- DungeonWindow ----

void DungeonWindow::Awake() {
  // The children's order decides the step numbers: the first child with a StageTab becomes step 1.
  // Children without one are skipped and take no number.
  TabList.clear();
  if (tv::GameObject* parent = ParTrans.Get())
    for (tv::GameObject* child : parent->children())
      if (auto* tab = child->GetComponent<StageTab>()) TabList.push_back(tab->handle<StageTab>());
  // Goes through the full click path, so the button sound is requested here too.
  OnClick(0);
}

void DungeonWindow::OnEnable() { OnRefresh(); }

void DungeonWindow::OnRefresh() {
  const int level = PlayDataManager::GetLevel();
  for (size_t i = 0; i < TabList.size(); ++i)
    if (StageTab* tab = TabList[i].Get()) tab->OnRefresh(static_cast<int>(i) + 1, !StepOpen(static_cast<int>(i), level));
}

void DungeonWindow::OnClick(int index) {
  // The index is stored without a test of the hero's level; OnStartClick makes that test before
  // anything is paid.
  CurrentSelectIndex = index;
  for (const tv::Handle<StageTab>& tab : TabList)
    if (tab) tab->SelectActive(false);
  if (index >= 0 && index < static_cast<int>(TabList.size()))
    if (StageTab* tab = TabList[static_cast<size_t>(index)].Get()) tab->SelectActive(true);
  RefreshBtnInfo();
  PlaySound(SOUNDNAME::BUTTON1);
}

void DungeonWindow::RefreshBtnInfo() {
  const bool enter = PlayDataManager::GetEnergy() >= kEnterEnergy;
  if (tv::Button* button = Buybtnlist[0].Get()) button->interactable = enter;
  if (tv::Text* text = Starttext[0].Get()) text->color = enter ? tv::Color::green() : tv::Color::red();
}

void DungeonWindow::OnStartClick(int index) {
  if (index != 0) return;
  // A negative index would pass StepOpen, as 25 * -1 = -25 lies below the hero's level, so it is
  // refused separately.
  if (!StepOpen(CurrentSelectIndex, PlayDataManager::GetLevel()) || CurrentSelectIndex < 0) {
    tv::Log::Warning("DungeonWindow: soul tower step " + tv::text::FormatInt(CurrentSelectIndex + 1) + " is not open yet");
    return;
  }
  // Energy may have changed since RefreshBtnInfo last set the button, so it is compared again.
  if (PlayDataManager::GetEnergy() < kEnterEnergy) return;
  if (!StageUIInfo::current || !ObjectSpawner::current) {
    tv::Log::Error("DungeonWindow: no StageUIInfo or ObjectSpawner; the soul tower is not entered");
    return;
  }
  // The cost is passed as a negative amount. It comes after all the checks, so a refused entry
  // costs nothing.
  if (!PlayDataManager::SetEnergy(-kEnterEnergy)) {
    tv::Log::Error("DungeonWindow: the energy payment was refused; the soul tower is not entered");
    return;
  }
  StageUIInfo::current->BossDungenSpawn(STAGETYPE::SOUL, CurrentSelectIndex + 1);
  gameObject().SetActive(false);
  if (tv::GameObject* parent = gameObject().parent()) parent->SetActive(false);
  PlaySound(SOUNDNAME::BOSSTART);
}
