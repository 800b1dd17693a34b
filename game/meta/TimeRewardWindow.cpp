#include "game/meta/TimeRewardWindow.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kTitleMsg = 1121;
constexpr int kHoursMsg = 904;
constexpr int kMinutesMsg = 905;
// The slots' ResourceKind values.
constexpr int kGoldKind = 1;
constexpr int kCloverKind = 2;
constexpr int kExpKind = 7;
// The plain base reward of a kill at the current stage, without its random tenfold bonus.
constexpr int kPlainReward = 4;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void AddSlot(QuestComplateWindow* window, int kind, double amount) {
  if (!window) return;
  if (ClearRewardSlot* slot = window->AddReward()) slot->OnMoneySetting(kind, amount);
}
}  // namespace

void TimeRewardWindow::OpenWindow() {
  const int minutes = PlayDataManager::GetTimeRewardSeond();
  if (minutes <= kMinimumMinutes) {
    GetRewardClick();
    return;
  }
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) {
    tv::Log::Error("TimeRewardWindow: no PlayDataManager; the minutes stay banked");
    GetRewardClick();
    return;
  }
  const double gold = 10.0 * minutes * data->CoinReward(kPlainReward);
  const double clover = 10.0 * minutes * data->CloverReward(kPlainReward);
  // The best stage level can be large: the product is formed in 64 bits and saturates.
  const long long exp64 = static_cast<long long>(minutes) * PlayDataManager::GetMaxStageLevel();
  const int exp = static_cast<int>(std::clamp<long long>(exp64, INT_MIN, INT_MAX));
  // The grant goes first so that a refused one shows nothing as paid; the bank is emptied only
  // once it has gone through, and a refused grant keeps the minutes for a later start.
  if (!data->AddGoldCloverExp(gold, clover, exp)) {
    tv::Log::Error("TimeRewardWindow: the offline reward was refused; the minutes stay banked");
    return;
  }
  PlayDataManager::ClearRewardSeond();
  QuestComplateWindow* window = questWindow.Get();
  if (window) {
    window->OnActive(Msg(kTitleMsg));
    window->TimeTextSetting(tv::text::FormatInt(minutes / 60) + Msg(kHoursMsg) + " " +
                            tv::text::FormatInt(minutes % 60) + Msg(kMinutesMsg));
  } else {
    tv::Log::Error("TimeRewardWindow: no completion window; the reward is paid without being shown");
  }
  AddSlot(window, kGoldKind, gold);
  AddSlot(window, kCloverKind, clover);
  AddSlot(window, kExpKind, exp);
  if (ObjSoundPlayer* effects = ObjSoundPlayer::current.Get()) effects->SoundPlay(SOUNDNAME::QUEST, 1.0f);
}

void TimeRewardWindow::GetRewardClick() {
  if (QuestComplateWindow* window = questWindow.Get()) tv::Destroy(&window->gameObject());
  tv::Destroy(this);
}
