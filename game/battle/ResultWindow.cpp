/*
 * Turns a finished stage into granted rewards and shows them until a countdown or the close button
 * ends the display. ResultOpen empties the old slots and branches by stage type; the normal and
 * field dungeon paths grant first, list only what was accepted, then start the countdown.
 * ListReward adds a slot and queues a toast in RewardMsgList, which CloseWindow later releases and
 * empties. The soul path only opens the roulette and starts no countdown here.
 */
#include "game/battle/ResultWindow.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Templates.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/StageFlowManager.h"
#include "game/meta/Roulette.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

namespace {

// Starting and stopping must use the same key, or an older countdown would keep running beside the
// new one.
constexpr const char* kCloseLoop = "CloseLoop";
constexpr float kCloseDone = 0.01f;
constexpr std::uint8_t kBossKind = 3;

void PlaySound(SOUNDNAME sound) {
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(sound, 1.0f);
}

// Grants `amount` of ResourceKind `kind`; false when the guard refused it.
bool Grant(int kind, double amount) {
  switch (kind) {
    case 1:
      return PlayDataManager::AddGold(amount);
    case 2:
      return PlayDataManager::AddClover(amount);
    case 3:
      PlayDataManager::AddRedGem(amount);
      // Reports success unconditionally, so a red gem amount is always listed.
      return true;
    case 4:
      return PlayDataManager::AddRevamp(amount);
    case 5:
      return PlayDataManager::AddSkillPoint(amount);
    case 6:
      return PlayDataManager::AddPetPoint(amount);
    default:
      // Kinds outside 1 to 6 count as refused, including 0, where FlowResult's loop begins.
      return false;
  }
}

}  // namespace

void ResultWindow::Awake() { current.Claim(this, "Not Single ResultWindow"); }

void ResultWindow::ResultOpen(STAGETYPE ClearType) {
  ClearResult();
  // Falls back to level 0 when there is no spawner.
  const int stageLevel = ObjectSpawner::current ? ObjectSpawner::current->StageLevel : 0;
  switch (ClearType) {
    case STAGETYPE::SOUL:
      PlayDataManager::AddSoulDunKill();
      SoulDunResult(stageLevel);
      break;
    case STAGETYPE::FLOW:
      FlowResult(stageLevel, false);
      // Runs after the rewards are granted; a refusal here is logged but takes none of them back.
      if (!PlayDataManager::AddStageFlow(stageLevel))
        tv::Log::Error("ResultWindow: the field dungeon progress was refused");
      if (StageFlowManager::current) StageFlowManager::current->SettingRefresh();
      break;
    case STAGETYPE::NORMAL: {
      PlayDataManager* data = PlayDataManager::current.Get();
      if (!data) {
        tv::Log::Error("ResultWindow: no PlayDataManager; the boss reward is not granted");
        // Leaves only the switch: the sound still plays, but no countdown starts, so the window
        // isn't opened.
        break;
      }
      const double gold = data->CoinReward(kBossKind);
      const double clover = data->CloverReward(kBossKind);
      // Gold, clover and experience go through one call with one result, so both slots appear or
      // neither does.
      if (data->AddGoldCloverExp(gold, clover, kNormalExp)) {
        ListReward(1, gold);
        ListReward(2, clover);
      } else {
        // A refused grant is shown as nothing rather than as a reward that never came.
        tv::Log::Error("ResultWindow: the boss reward was refused");
      }
      StartCloseLoop();
      break;
    }
    default:
      break;
  }
  PlaySound(SOUNDNAME::QUEST);
}

void ResultWindow::FlowResult(int currentStagelevel, bool xfive) {
  // A local array, so the fivefold change below affects this call alone. The position is the
  // resource kind: 20 at position 1 grants 20 gold, or 100 with xfive. Slots already present are
  // not cleared here.
  std::array<double, StageFlowManager::kRewardKinds> amounts = StageFlowManager::RewardInfo(currentStagelevel);
  for (int kind = 0; kind < StageFlowManager::kRewardKinds; ++kind) {
    double& amount = amounts[static_cast<size_t>(kind)];
    // Written as a negation so that NaN is skipped along with zero and negative amounts.
    if (!(amount > 0.0)) continue;
    if (xfive) amount *= 5.0;
    if (!Grant(kind, amount)) {
      tv::Log::Error("ResultWindow: the field dungeon reward of kind " + std::to_string(kind) + " was refused");
      // One refused kind doesn't hold back the rest.
      continue;
    }
    ListReward(kind, amount);
  }
  StartCloseLoop();
  PlaySound(SOUNDNAME::QUEST);
}

void ResultWindow::SoulDunResult(int currentstage) {
  if (Roulette* roulette = rouletteWindow.Get())
    roulette->OpenReward(currentstage);
  else
    tv::Log::Error("ResultWindow: no roulette; the soul tower reward is not offered");
  PlaySound(SOUNDNAME::QUEST);
}

void ResultWindow::ClearResult() {
  tv::GameObject* parent = ResultSlotItem.Get();
  if (!parent) return;
  const std::vector<tv::GameObject*> slots = parent->children();  // destroying unlists them
  for (tv::GameObject* slot : slots) tv::Destroy(slot);
}

ClearRewardSlot* ResultWindow::AddReward() {
  tv::GameObject* parent = ResultSlotItem.Get();
  if (!parent) {
    tv::Log::Error("ResultWindow: no slot parent; the reward slot is not shown");
    return nullptr;
  }
  tv::GameObject* slot =
      tv::Templates::Instantiate(ResultSlotItemPrefab, tv::Vector3::zero(), tv::Quaternion::identity(), parent);
  if (!slot) return nullptr;
  auto* reward = slot->GetComponent<ClearRewardSlot>();
  if (!reward) tv::Log::Error("ResultWindow: the slot template \"" + ResultSlotItemPrefab + "\" has no reward slot");
  // Null if the component is missing, though the instantiated object stays under the parent until
  // the next ClearResult.
  return reward;
}

void ResultWindow::ListReward(int kind, double amount) {
  // Slot and toast are independent: a slot that can't be made doesn't suppress the toast.
  if (ClearRewardSlot* slot = AddReward()) slot->OnMoneySetting(kind, amount);
  if (SystemMsgMgr::current)
    if (tv::GameObject* toast = SystemMsgMgr::current->ResourceGetMsg(kind, amount)) RewardMsgList.push_back(toast->handle());
}

void ResultWindow::StartCloseLoop() {
  StopCoroutine(kCloseLoop);
  StartCoroutine(kCloseLoop, CloseLoop());
}

tv::Routine ResultWindow::CloseLoop() {
  if (WindowObject) WindowObject->SetActive(true);
  if (tv::Slider* bar = CloseSlider.Get()) {
    bar->SetMaxValue(kCloseSeconds);
    bar->SetValue(kCloseSeconds);
  }
  // The remaining time lives here and the slider only displays it, so the window still closes if
  // the slider is gone.
  float left = kCloseSeconds;
  while (true) {
    co_await tv::NextFrame{};
    // Tested after a frame's wait and before subtracting. With 0.5-second frames, eight of them
    // bring 4.0 down to 0 and the ninth closes the window.
    if (!(left > kCloseDone)) break;
    left -= tv::Time::deltaTime();
    if (tv::Slider* bar = CloseSlider.Get()) bar->SetValue(left);
  }
  CloseWindow();
}

void ResultWindow::CloseClick() {
  // Otherwise the countdown would run on and close the window a second time.
  StopCoroutine(kCloseLoop);
  CloseWindow();
}

void ResultWindow::CloseWindow() {
  for (const tv::Handle<tv::GameObject>& toast : RewardMsgList) {
    tv::GameObject* row = toast.Get();
    if (!row) continue;  // destroyed before the close
    if (SystemMsgMgr::current) {
      SystemMsgMgr::current->MsgActive(row);
    } else {
      // Without the message manager the toast is shown directly and given the same lifetime
      // constant before removal.
      row->SetActive(true);
      tv::Destroy(row, SystemMsgMgr::kLifetime);
    }
  }
  // Emptied so the next close doesn't release these toasts again.
  RewardMsgList.clear();
  if (WindowObject) WindowObject->SetActive(false);
}
