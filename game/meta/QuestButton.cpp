/*
 * Walks the stored quest index through the chain in two steps per quest: an even index is a quest
 * in progress, the odd one after it the same quest waiting to be claimed. QuestInfoSetting draws
 * the stored state and, for an even index, starts a polling routine. That routine moves the index
 * to odd and redraws; OnClick moves it to the next even one, redraws and pays. A redraw must
 * follow each move, since it is what starts the next routine. Popups gather in RewardMsgList
 * during a claim until CloseClick, reached from the countdown or from HideBar, empties it.
 */
#include "game/meta/QuestButton.h"

#include <optional>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/battle/StageUIInfo.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/QuestManager.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

namespace {

using quest_table::GoalKind;
using quest_table::Grant;
using quest_table::GrantKind;

constexpr int kQuestCompleteMsg = 1120;
// The countdown ends at or below this value, because subtracting frame times need not land on
// exactly zero.
constexpr float kCloseThreshold = 0.01f;
constexpr tv::Color kDoneColor{0.0f, 1.0f, 0.0f, 1.0f};

// The quest index, gems and tickets share group 0, so AddGroup has to drop repeats: a gem reward
// asks for 0, then 1, then 0 again, and is checked as {0, 1}.
constexpr int kQuestGroup = 0;
constexpr int kGemGroup = 0;
constexpr int kTicketGroup = 0;
constexpr int kBookkeepingGroup = 1;
constexpr int kSkillGroup = 5;
constexpr int kPetGroup = 6;

std::string Msg(int index) {
  const LanguageMgr* language = LanguageMgr::current.Get();
  return language ? language->GetMsg(index) : std::string();
}

// The stage HUD's quest kill counter: absent while the game scene has no HUD.
std::optional<int> HudKills() {
  if (const StageUIInfo* hud = StageUIInfo::current.Get()) return hud->QuestKillCount;
  return std::nullopt;
}
void ClearHudKills() {
  if (StageUIInfo* hud = StageUIInfo::current.Get()) hud->ClearQuestCount();
}

void AddGroup(std::vector<int>& groups, int group) {
  for (const int g : groups)
    if (g == group) return;
  groups.push_back(group);
}

// Every checksum group the claim writes (the quest index and each grant) is checked before any
// of them is written, so that a refused grant is not paid without the index moving on, nor the
// index moved on without its reward.
bool ClaimPasses(const quest_table::RewardRow& reward) {
  // Gold, clover and enhancement stones add no numbered group; one flag covers all three. The
  // reward at index 73, gold and a duel ticket, sets the flag and leaves the list at {0}, as the
  // ticket's group is already there.
  bool doubleGroup = false;
  std::vector<int> groups{kQuestGroup};
  for (const Grant& grant : reward.grants) {
    switch (grant.kind) {
      case GrantKind::Gold:
      case GrantKind::Clover:
      case GrantKind::EnhancementStone: doubleGroup = true; break;
      case GrantKind::Gem:
        AddGroup(groups, kBookkeepingGroup);
        AddGroup(groups, kGemGroup);
        break;
      case GrantKind::DuelTicket: AddGroup(groups, kTicketGroup); break;
      case GrantKind::Skill: AddGroup(groups, kSkillGroup); break;
      case GrantKind::Pet: AddGroup(groups, kPetGroup); break;
    }
  }
  return trade_guard::GroupsPass(doubleGroup, groups);
}

// For a skill or a pet the amount is the item's index and not a quantity, so an amount of 0 is a
// real grant of item 0.
bool Pay(const Grant& grant) {
  switch (grant.kind) {
    case GrantKind::Gold: return PlayDataManager::AddGold(grant.amount);
    case GrantKind::Clover: return PlayDataManager::AddClover(grant.amount);
    case GrantKind::EnhancementStone: return PlayDataManager::AddRevamp(grant.amount);
    case GrantKind::Gem: return PlayDataManager::AddGem(static_cast<int>(grant.amount));
    case GrantKind::DuelTicket: return PlayDataManager::AddPVPTicketCount(static_cast<int>(grant.amount));
    case GrantKind::Skill: return PlayDataManager::AddSkillItem(static_cast<int>(grant.amount));
    case GrantKind::Pet: return PlayDataManager::AddPetItem(static_cast<int>(grant.amount));
  }
  return false;
}

}  // namespace

// A negative step covers the first quest, a finished chain, a quest without a pointer and a
// waiting reward; for the last, QuestInfoSetting places the reward pointer instead.
void QuestButton::Start() {
  const int step = quest_table::RestartStep(PlayDataManager::GetQuestId());
  if (step < 0) return;
  if (QuestManager* manager = QuestManager::current.Get()) manager->QuestClickBtnSetting(step);
}

void QuestButton::SetColors(tv::Color color) {
  if (tv::Text* title = TitleText.Get()) title->color = color;
  if (tv::Text* goal = QuestText.Get()) goal->color = color;
}

// The index is read once and the whole redraw follows it, so a caller must have moved it on
// beforehand. A done quest starts no routine, which is what lets a routine call this on success
// without starting itself again.
void QuestButton::QuestInfoSetting() {
  const int i = PlayDataManager::GetQuestId();
  const bool done = quest_table::IsDone(i);
  if (done) {
    SetColors(kDoneColor);
    if (tv::ParticleSystem* fx = ComplateactiveFx.Get()) fx->Play();
    if (QuestManager* manager = QuestManager::current.Get()) manager->QuestClickBtnSetting(QuestManager::kRewardStep);
  } else {
    SetColors(tv::Color::white());
    if (tv::ParticleSystem* fx = ComplateactiveFx.Get()) fx->Stop();
  }
  const quest_table::QuestRow* row = quest_table::RowFor(i);
  if (!row) {
    // Past the end of the chain, or an index that cannot be: the bar goes for good.
    HideBar();
    return;
  }
  if (tv::Text* title = TitleText.Get()) title->text = quest_table::Title(*row, done);
  if (tv::Text* goal = QuestText.Get()) goal->text = quest_table::GoalText(*row, done);
  if (!done) StartQuestRoutine(quest_table::RoutineName(*row));
}

bool QuestButton::StartQuestRoutine(const std::string& name) {
  const quest_table::QuestRow* row = quest_table::RowForRoutine(name);
  if (!row) {
    tv::Log::Error("QuestButton: no quest routine named " + name);
    return false;
  }
  // A target above zero selects the kill loop: "MonsterQuestLoop40" gives 40, while "Quest12"
  // gives 0 and polls its condition.
  const int target = quest_table::KillTarget(*row);
  StartCoroutine(name, target > 0 ? KillLoop(target) : GoalLoop(*row));
  return true;
}

bool QuestButton::Advance(bool& refusalLogged) {
  if (PlayDataManager::AddQuest()) return true;
  if (!refusalLogged) {
    tv::Log::Warning("QuestButton: the quest index was not advanced (checksum guard); trying again in a second");
    refusalLogged = true;
  }
  return false;
}

tv::Routine QuestButton::GoalLoop(const quest_table::QuestRow& row) {
  // A refused advance is tried again at the next test rather than by redrawing: a redraw would
  // start this routine again, whose first test succeeds in the same step, without end.
  bool refusalLogged = false;
  while (true) {
    // The goal is tested before the first wait, so one that is already met counts at once. The
    // operand order matters: Advance writes the index and may run only when the condition holds.
    if (row.condition() && Advance(refusalLogged)) {
      QuestInfoSetting();
      co_await tv::NextFrame{};
      co_return;
    }
    co_await tv::WaitForSeconds{kPollSeconds};
  }
}

tv::Routine QuestButton::KillLoop(int target) {
  bool refusalLogged = false;
  // Kills made before this second is over do not count. The counter is cleared once, ahead of the
  // loop; clearing it inside would throw the progress away at every poll.
  co_await tv::WaitForSeconds{kPollSeconds};
  ClearHudKills();
  while (true) {
    // Without a HUD the loop keeps polling and leaves the goal text as it was.
    if (const std::optional<int> kills = HudKills()) {
      if (tv::Text* goal = QuestText.Get()) goal->text = quest_table::KillGoalText(*kills, target);
      // The count is sampled once a second and can overshoot, say 12 of 10, hence the >=; the
      // redraw of the done quest then shows 10/10.
      if (*kills >= target && Advance(refusalLogged)) {
        QuestInfoSetting();
        co_return;
      }
    }
    co_await tv::WaitForSeconds{kPollSeconds};
  }
}

void QuestButton::OnClick() {
  if (!PlayDataManager::current) {
    tv::Log::Error("QuestButton: no PlayDataManager; nothing claimed");
    return;
  }
  const int i = PlayDataManager::GetQuestId();
  if (!quest_table::InChain(i)) {
    HideBar();
    return;
  }
  if (!quest_table::IsDone(i)) return;
  // RewardFor returns null only for an index outside the chain or not done, and both cases have
  // returned above.
  const quest_table::RewardRow& reward = *quest_table::RewardFor(i);
  if (!ClaimPasses(reward)) {
    tv::Log::Warning("QuestButton: the claim was refused by the checksum guard; the reward still waits");
    return;
  }
  // The index moves before anything is paid, so a second press finds a quest in progress and
  // leaves at the IsDone test instead of claiming the same reward twice.
  if (!PlayDataManager::AddQuest()) {
    tv::Log::Error("QuestButton: the quest index was refused after its check; nothing granted");
    return;
  }
  QuestInfoSetting();
  // The last quest pays its gold without a window, a popup or a pointer.
  const bool show = i != quest_table::kLastIndex;
  for (const Grant& grant : reward.grants) GrantAndShow(grant, show);
  // After the last quest QuestInfoSetting has already hidden the bar, and the countdown needs the
  // bar to run.
  if (!show) return;
  StartCoroutine(CloseLoop());
  if (reward.pointerStep >= 0)
    if (QuestManager* manager = QuestManager::current.Get()) manager->QuestClickBtnSetting(reward.pointerStep);
}

void QuestButton::GrantAndShow(const Grant& grant, bool show) {
  if (!Pay(grant)) tv::Log::Error("QuestButton: a quest reward was refused after its check");
  if (!show) return;
  // This is -1 for a skill or a pet; those take their own branches below and use the index
  // instead.
  const int kind = quest_table::ResourceKindOf(grant.kind);
  const int index = static_cast<int>(grant.amount);
  if (QuestComplateWindow* window = questWindow.Get()) {
    if (ClearRewardSlot* slot = window->AddReward()) {
      if (grant.kind == GrantKind::Skill) {
        slot->OnSkillSetting(index);
      } else if (grant.kind == GrantKind::Pet) {
        slot->OnPetSetting(index);
      } else {
        slot->OnMoneySetting(kind, grant.amount);
      }
    }
  }
  SystemMsgMgr* toasts = SystemMsgMgr::current.Get();
  if (!toasts) return;
  tv::GameObject* popup = grant.kind == GrantKind::Skill ? toasts->SkillGetMsg(index)
                          : grant.kind == GrantKind::Pet ? toasts->PetGetMsg(index)
                                                         : toasts->ResourceGetMsg(kind, grant.amount);
  // The popup is only noted here; CloseClick shows it when the completion window closes.
  if (popup) RewardMsgList.push_back(popup->handle());
}

tv::Routine QuestButton::CloseLoop() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::QUEST, 1.0f);
  if (QuestComplateWindow* window = questWindow.Get()) window->OnActive(Msg(kQuestCompleteMsg));
  if (tv::Slider* slider = CloseSlider.Get()) {
    slider->SetMaxValue(kCloseSeconds);
    slider->SetValue(kCloseSeconds);
    // Every running countdown lowers the same slider, so claims in quick succession close sooner.
    while (slider && slider->value() > kCloseThreshold) {
      // With two countdowns running, the slider loses two frame times per frame, so a full 4
      // seconds lasts about 2.
      slider->SetValue(slider->value() - tv::Time::deltaTime());
      co_await tv::EndOfFrame{};
      // The slider can be destroyed while the routine is suspended, so its handle is resolved
      // again each frame; if it is gone, the loop ends and the window closes at once.
      slider = CloseSlider.Get();
    }
  } else {
    tv::Log::Error("QuestButton: no close slider; the window closes after its time");
    co_await tv::WaitForSeconds{kCloseSeconds};
  }
  CloseClick();
  co_await tv::NextFrame{};
}

void QuestButton::HideBar() {
  // The countdowns run on the bar and end with it: a claim still counting down is released and
  // its window closed now, or the window would stay up and its popups never show.
  const QuestComplateWindow* window = questWindow.Get();
  if (!RewardMsgList.empty() || (window && window->gameObject().activeSelf())) CloseClick();
  gameObject().SetActive(false);
}

// Popups live for kPopupSeconds from the moment they are shown here, not from their creation. The
// list is emptied afterwards, so a second call, such as from an overlapping countdown, does not
// show them again.
void QuestButton::CloseClick() {
  for (const tv::Handle<tv::GameObject>& entry : RewardMsgList) {
    if (tv::GameObject* popup = entry.Get()) {
      popup->SetActive(true);
      tv::Destroy(popup, kPopupSeconds);
    }
  }
  RewardMsgList.clear();
  if (QuestComplateWindow* window = questWindow.Get()) window->OnCloseClick();
}
