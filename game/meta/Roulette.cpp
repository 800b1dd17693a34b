#include "game/meta/Roulette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/meta/RouletteReward.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kSkillType = 3;
constexpr int kPetType = 4;
// The level at which the draws stop growing.
constexpr int kLevelCap = 20;
// A rare item may win only when a draw from 0..kRareOdds - 1 hits kRareHit.
constexpr int kRareOdds = 2000;
constexpr int kRareHit = 1000;
// Whole turns before the wheel comes to rest, in degrees.
constexpr float kSpinStart = 945.0f;
// Drawing a whole wheel again when no segment can win ends after this many tries; then every
// segment may win, so that the winner is always one of the wheel's segments.
constexpr int kMaxWheelDraws = 64;

// A uniform draw from a..b, both ends included.
int Draw(int a, int b) { return tv::Random::Range(a, b + 1); }

}  // namespace

void Roulette::Awake() {
  for (int i = 0; i < kSegments; ++i)
    if (RouletteReward* segment = RewardArray[i].Get()) segment->RewardIndex = i;
}

void Roulette::OpenReward(int level) {
  ProdectSetting(level);
  if (tv::Button* spin = SpinBtn.Get()) spin->interactable = true;
  gameObject().SetActive(true);
}

void Roulette::StartSpin() {
  if (IsRunning("RotLoop")) return;  // one spin per opening
  if (RewardList.empty()) {
    tv::Log::Error("Roulette: the wheel has not been filled; nothing to spin");
    return;
  }
  if (tv::Button* spin = SpinBtn.Get()) spin->interactable = false;
  StartCoroutine("RotLoop", RotLoop());
}

bool Roulette::PushItem(int level) {
  const int l = std::min(std::max(level, 0), kLevelCap);
  const int r = Draw(0, 99);
  const int type = r <= 20 ? Draw(kSkillType, kPetType) : (r >= 51 ? Draw(0, 1) : 2);
  const bool rare = Draw(0, 99) < 15;
  int data = 0;
  if (type == kPetType) {
    if (rare) {
      data = Draw(15, 23);
    } else {
      data = Draw(l / 2, l);
      if (data >= 20) data = Draw(19, 23);
    }
  } else if (type == kSkillType) {
    if (rare) {
      data = Draw(15, 19);
    } else {
      data = Draw(l / 2 + 1, l + 1);
      if (data > 19) data = Draw(15, 19);
    }
  } else {
    data = rare ? Draw(15, 23) : Draw(l / 2 + 1, l + 2);
  }
  RewardList.push_back({type, data});
  return !rare || Draw(0, kRareOdds - 1) == kRareHit;
}

void Roulette::ProdectSetting(int level) {
  if (level < 0) tv::Log::Warning("Roulette: level " + tv::text::FormatInt(level) + " draws as level 0");
  std::vector<int> candidates;
  // The segments are drawn independently, so now and then none of them can win: such a wheel
  // is drawn again.
  for (int attempt = 0; candidates.empty(); ++attempt) {
    if (attempt == kMaxWheelDraws) {
      tv::Log::Error("Roulette: no wheel with a winning segment was drawn; any segment may win");
      for (int i = 0; i < kSegments; ++i) candidates.push_back(i);
      break;
    }
    RewardList.clear();
    for (int i = 0; i < kSegments; ++i)
      if (PushItem(level)) candidates.push_back(i);
  }
  for (int i = 0; i < kSegments; ++i) {
    RouletteReward* segment = RewardArray[i].Get();
    if (!segment) continue;
    const RouletteData& item = RewardList[i];
    if (item.type < kSkillType) segment->SetEquip(item.type, item.data);
    else if (item.type == kSkillType) segment->SetSkill(item.data);
    else segment->SetPet(item.data);
  }
  IndexNum = candidates[Draw(0, static_cast<int>(candidates.size()) - 1)];
  SetWheelAngle(0.0f);
}

float Roulette::WheelAngle() const {
  const tv::GameObject* wheel = RotTrans.Get();
  return wheel ? wheel->transform().localEulerAngles().z : 0.0f;
}

void Roulette::SetWheelAngle(float degrees) {
  if (tv::GameObject* wheel = RotTrans.Get()) wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

int Roulette::SectorOf(float degrees) const {
  return std::clamp(static_cast<int>(std::floor(degrees / kSegmentDegrees)), 0, kSegments - 1);
}

tv::Routine Roulette::RotLoop() {
  // The wheel runs on real time, so that slow motion does not slow it.
  RotValue = 0.0f;
  int sector = 0;
  const float end = -kSegmentDegrees * static_cast<float>(IndexNum) - tv::Random::Range(2.0f, 43.0f);
  while (RotValue < 1.0f) {
    const float dt = tv::Time::unscaledDeltaTime();
    RotValue += 0.01f * dt;
    RotValue += dt * std::fabs(1.0f - RotValue);
    SetWheelAngle(-tv::Mathf::Lerp(kSpinStart, end, RotValue));
    const int now = SectorOf(WheelAngle());
    if (now != sector) {
      sector = now;
      if (ObjSoundPlayer* effects = ObjSoundPlayer::current.Get()) effects->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
    }
    co_await tv::EndOfFrame{};
  }
  const int winner = SectorOf(WheelAngle());
  co_await tv::WaitForSeconds{1.0f};

  const float middle = kSegmentDegrees * static_cast<float>(winner) + kSegmentDegrees / 2.0f;
  RotValue = 0.0f;
  while (true) {
    RotValue += tv::Time::unscaledDeltaTime();
    if (RotValue >= 1.0f) break;
    SetWheelAngle(tv::Mathf::Lerp(WheelAngle(), middle, RotValue));
    co_await tv::EndOfFrame{};
  }
  SetWheelAngle(middle);
  tv::Time::SetTimeScale(1.0f);
  co_await tv::WaitForSeconds{2.0f};

  // Hiding the window ends this routine at its next wait; the grant below still runs now.
  gameObject().SetActive(false);
  RewardComplate(winner);
}

void Roulette::RewardComplate(int index) {
  if (index < 0 || index >= static_cast<int>(RewardList.size())) {
    tv::Log::Error("Roulette: segment " + tv::text::FormatInt(index) + " does not exist; nothing granted");
    return;
  }
  const RouletteData item = RewardList[index];
  SystemMsgMgr* toasts = SystemMsgMgr::current.Get();
  tv::GameObject* toast = nullptr;
  bool granted = false;
  if (item.type == kSkillType) {
    if (toasts) toast = toasts->SkillGetMsg(item.data);
    granted = PlayDataManager::AddSkillItem(item.data);
  } else if (item.type == kPetType) {
    if (toasts) toast = toasts->PetGetMsg(item.data);
    granted = PlayDataManager::AddPetItem(item.data);
  } else {
    if (toasts) toast = toasts->EquipGetMsg(item.type, item.data);
    granted = PlayDataManager::AddEquipItem(item.type, item.data);
  }
  // A grant the checksum guard refused added nothing: its toast would claim otherwise.
  if (!granted) {
    tv::Log::Error("Roulette: the grant of the won item was refused");
    if (toast) tv::Destroy(toast);
    return;
  }
  if (toasts && toast) toasts->MsgActive(toast);
}
