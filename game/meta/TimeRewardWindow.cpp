#include "game/meta/TimeRewardWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kTitleMsg = 1121;
constexpr int kHoursMsg = 904;
constexpr int kMinutesMsg = 905;
constexpr std::uint8_t kPlainReward = 4;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void SetText(const tv::Handle<tv::Text>& widget, std::string value) {
  if (tv::Text* t = widget.Get()) t->text = std::move(value);
}
}  // namespace

void TimeRewardWindow::OpenWindow() {
  const int minutes = PlayDataManager::GetTimeRewardSeond();
  PlayDataManager* data = PlayDataManager::current.Get();
  if (minutes <= kMinimumMinutes || !data) {
    if (minutes > kMinimumMinutes) tv::Log::Error("TimeRewardWindow: no PlayDataManager; the minutes stay banked");
    gameObject().SetActive(false);
    tv::Destroy(this);
    return;
  }
  gameObject().SetActive(true);
  SetText(TitleText, Msg(kTitleMsg));
  SetText(TimeText, tv::text::FormatInt(minutes / 60) + Msg(kHoursMsg) + " " + tv::text::FormatInt(minutes % 60) +
                        Msg(kMinutesMsg));
  RewardGold = minutes * 10.0 * data->CoinReward(kPlainReward);
  RewardClover = minutes * 10.0 * data->CloverReward(kPlainReward);
  // The best stage level can be large: the product is formed in 64 bits and saturates.
  const long long exp = static_cast<long long>(minutes) * PlayDataManager::GetMaxStageLevel();
  RewardExp = static_cast<int>(std::clamp<long long>(exp, INT_MIN, INT_MAX));
  PlayDataManager::ClearRewardSeond();
  data->AddGoldCloverExp(RewardGold, RewardClover, RewardExp);
  if (ObjSoundPlayer* effects = ObjSoundPlayer::current.Get()) effects->SoundPlay(SOUNDNAME::QUEST, 1.0f);
  tv::Destroy(this);
}
