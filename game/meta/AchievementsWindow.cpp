#include "game/meta/AchievementsWindow.h"

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kGemGroup = 0;
constexpr int kBookkeepingGroup = 1;
}  // namespace

void AchievementsBtn::Init(int index) {
  indexType = index;
  row_look::SetText(TitleText, PlayDataManager::GetAchievementsName(index));
}

long long AchievementsBtn::Progress() const {
  // In 64 bits: a counter near the 32-bit limit must not wrap into a false progress.
  return static_cast<long long>(PlayDataManager::GetAchievements(indexType)) - PlayDataManager::GetAchievCU(indexType);
}

void AchievementsBtn::OnRefresh() {
  const int t = indexType;
  const long long progress = Progress();
  const int step = PlayDataManager::GetAchievementsUpCount(t);
  row_look::SetText(PriceText, tv::text::FormatLong(progress) + "/" + tv::text::FormatInt(step));
  if (tv::Image* bar = SliderBar.Get()) bar->SetFillAmount(static_cast<float>(progress) / static_cast<float>(step));
  SetButtonActive(progress >= step);
}

void AchievementsBtn::SetButtonActive(bool isActive) {
  row_look::SetButtonActive(PriceText, BuyBtn, isActive, tv::Color::green());
}

void AchievementsBtn::UpGrade() {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) {
    tv::Log::Error("AchievementsBtn: no PlayDataManager; nothing claimed");
    return;
  }
  if (Progress() < PlayDataManager::GetAchievementsUpCount(indexType)) return;
  // The claim's bookkeeping and the gems are guarded by groups 1 and 0: both are checked before
  // either is written. A refusal ends the hold rather than repeating the refused check.
  if (!trade_guard::GroupsPass(false, {kBookkeepingGroup, kGemGroup})) {
    tv::Log::Warning("AchievementsBtn: the claim was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  // Succeeds only when the step was due and its bookkeeping was written, so a write the guard
  // refuses pays nothing.
  if (!PlayDataManager::GetAchievementsReward(indexType)) return;
  PlayDataManager::AddGem(kGemsPerStep);
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get())
    if (tv::GameObject* toast = toasts->ResourceGetMsg(ResourceKind::kGem, kGemsPerStep))
      toasts->MsgActive(toast);
  OnRefresh();
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON2, 1.0f);
  if (TopUI* top = TopUI::current.Get()) top->GemRefresh();
}

void AchievementsBtn::OnClick() {
  BtnActive = true;
  hold_repeat::StartHold(*this, "clicking", [this] { UpGrade(); }, [this] { return BtnActive; });
}

void AchievementsBtn::OnExitClick() { BtnActive = false; }

void AchievementsWindow::Awake() {
  for (size_t i = 0; i < ButtonArray.size(); ++i)
    if (AchievementsBtn* row = ButtonArray[i].Get()) row->Init(static_cast<int>(i));
}

void AchievementsWindow::Update() {
  timer += tv::Time::deltaTime();
  if (timer >= 1.0f) {
    WindowRefresh();
    timer = 0.0f;
  }
}

void AchievementsWindow::WindowRefresh() {
  for (const tv::Handle<AchievementsBtn>& row : ButtonArray)
    if (AchievementsBtn* r = row.Get()) r->OnRefresh();
}
