// The mission pass's three tracks and their claims, the rewarded ads behind the VIP day claim
// and the two timed buffs, and the buff countdown with its saves.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "engine/ui/Input.h"
#include "game/meta/BattlePassWindow.h"
#include "game/meta/RewardAdManager.h"
#include "game/scenes/ShopLayer.h"
#include "platform/services/RewardedAds.h"
#include "platform/settings/Settings.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace {

using PDM = PlayDataManager;
using tv::services::AdResult;

// Puts kills, levels, gem totals or buff seconds in the store, opens the window and presses pass
// slots or buff buttons, then follows each reward into the stored counts, the toasts and the state
// the slot shows. Claims backed by an ad go through a local ad service: the settings choose how
// the video ends, and the test advances time past its length before looking for a reward. Several
// tests change the store while a video plays, because the reward is decided when it ends. Values
// must be stored before the track is shown, since showing it draws the slots.
class PassTest : public metatest::MetaWorld {
 protected:
  PassTest() {
    // The service is installed before the ads panel is built, so the manager finds this one
    // whether it looks it up while being built or later.
    tv::services::UseRewardedAds(&ads);
    pass = shop_layer::BuildBattlePass(window);
    manager = shop_layer::BuildAdsBuffs(window, nullptr);
  }
  // This body runs before the ads member is destroyed, so the global pointer is cleared while the
  // object it refers to still exists.
  ~PassTest() override { tv::services::UseRewardedAds(nullptr); }

  // The step between opening and clicking gives the new panels a frame to start. Calling this
  // again on an open window simply draws the chosen track anew.
  void ShowTrack(int track) {
    Open();
    world.Step();
    pass->OnClick(track);
  }
  // Slot(0, true, 2) gives "BattlePassWindow/BattlePassObj0/VIPslot2".
  static std::string Slot(int track, bool vip, int i) {
    return "BattlePassWindow/BattlePassObj" + std::to_string(track) + (vip ? "/VIPslot" : "/Freeslot") + std::to_string(i);
  }
  // 0 locked, 1 claimable, 2 claimed, as the slot shows it.
  int State(int track, bool vip, int i) const {
    // The claimed mark is looked at first, so it wins over a lock. A slot with neither mark and a
    // disabled button gives -1, which matches no expected state.
    const std::string s = Slot(track, vip, i);
    if (Find(s + "/CheckObj")->activeSelf()) return 2;
    if (Find(s + "/LockObj")->activeSelf()) return 0;
    return ButtonAt(s)->interactable ? 1 : -1;
  }
  void Press(int track, bool vip, int i) { tv::Input::Click(*ButtonAt(Slot(track, vip, i))); }
  // Starts from the default settings each time, so an earlier outcome or other setting does not
  // carry over.
  static void SetOutcome(const char* outcome) {
    tv::Settings s = tv::Settings::Defaults();
    s.adsOutcome = outcome;
    tv::SetCurrentSettings(s);
  }

  tv::services::LocalRewardedAds ads;
  BattlePassWindow* pass = nullptr;
  RewardAdManager* manager = nullptr;
};

TEST_F(PassTest, TiersFollowEachTracksProgress) {
  // Kills earn a tier per 500 and levels one per 10. The gem rows fit 4000 a tier up to the fifth
  // at 20000, then 20000 for each further one: 360000 is 5 + 340000 / 20000 = 22 tiers. From 20000
  // on, the bar also counts 20000 a tier, so it shows 100000 of 440000.
  const struct {
    int track;
    const char* key;
    int value;
    int tiers;
    int barMax;
    int barValue;
  } cases[] = {
      {0, "DayKill", 499, 0, 4000, 499},       {0, "DayKill", 500, 1, 4000, 500},
      {0, "DayKill", 4000, 8, 4000, 4000},     {1, "Level", 9, 0, 220, 9},
      {1, "Level", 10, 1, 220, 10},            {1, "Level", 220, 22, 220, 220},
      {2, "AllSPGem", 19999, 4, 88000, 19999}, {2, "AllSPGem", 20000, 5, 440000, 100000},
      {2, "AllSPGem", 360000, 22, 440000, 440000},
  };
  for (const auto& c : cases) {
    StoreInt(c.key, c.value);
    const PassProgress p = BattlePassObj::Progress(c.track);
    EXPECT_EQ(p.tiers, c.tiers) << c.key << c.value;
    EXPECT_EQ(p.barMax, c.barMax) << c.key << c.value;
    EXPECT_EQ(p.barValue, c.barValue) << c.key << c.value;
    // The raw progress stays apart from the bar: at 20000 gems the bar value is 100000 but the
    // progress is still 20000.
    EXPECT_EQ(p.progress, c.value) << c.key << c.value;
  }
}

TEST_F(PassTest, FreeDaySlotsPayInOrderOneAtATime) {
  tv::GameObject* toastRows = tv::GameObject::Create("ToastRows");
  toasts->MsgPar = toastRows->handle();
  StoreInt("DayKill", 4000);
  ShowTrack(0);
  EXPECT_EQ(TextAt("BattlePassWindow/BattlePassObj0/KillCountText"), "4000");
  // Each row names the getter its reward should raise, so the loop can measure the gain without a
  // branch for each kind of reward.
  const struct {
    int (*count)();
    int grant;
    const char* toast;
  } rewards[] = {{&PDM::GetEnergy, 10, "Energy x10 Get"},
                 {&PDM::GetSkipTicketCount, 3, "Dungeon Pass x3 Get"},
                 {&PDM::GetEnergy, 10, "Energy x10 Get"},
                 {&PDM::GetDevilTicketCount, 1, "Devil Ticket x1 Get"},
                 {&PDM::GetPVPTicketCount, 10, "Duel Ticket x10 Get"},
                 {&PDM::GetSkipTicketCount, 3, "Dungeon Pass x3 Get"},
                 {&PDM::GetEnergy, 10, "Energy x10 Get"},
                 {&PDM::GetDevilTicketCount, 1, "Devil Ticket x1 Get"}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(State(0, false, i), 1) << i;
    // 4000 kills have earned all eight slots, yet the next stays locked until this one is claimed.
    if (i + 1 < 8) EXPECT_EQ(State(0, false, i + 1), 0) << i;
    const int before = rewards[i].count();
    Press(0, false, i);
    EXPECT_EQ(rewards[i].count() - before, rewards[i].grant) << i;
    // A fatal check, because the next line takes the last child and must not do so on an empty
    // list.
    ASSERT_EQ(toastRows->children().size(), static_cast<size_t>(i + 1)) << i;
    EXPECT_EQ(toastRows->children().back()->Find("MsgText")->GetComponent<tv::Text>()->text, rewards[i].toast) << i;
    EXPECT_EQ(State(0, false, i), 2) << i;
  }
  // The second argument picks the row: 1 is the free row and 0 the VIP row.
  EXPECT_EQ(PDM::GetBattlePass(0, 1), 8);
  pass->PassObj[0]->OnDayClick(false);  // all claimed: nothing more
  EXPECT_EQ(PDM::GetBattlePass(0, 1), 8);
  EXPECT_FALSE(PDM::IsBanCheck());
}

TEST_F(PassTest, LevelAndGemVipRowsOpenWithTheirPasses) {
  StoreInt("Level", 25);
  StoreInt("AllSPGem", 4000);
  ShowTrack(1);
  // Level 25 has earned two slots, but without the pass even those stay locked.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(State(1, true, i), 0) << i;
  EXPECT_EQ(State(1, false, 0), 1);
  Press(1, false, 0);
  EXPECT_EQ(PDM::GetGem(), 700);

  // The bits used here are 0 for the day pass, 1 for the level pass, 2 for the gem pass and 3 for
  // unlimited buffs.
  PDM::SetShophave(1);
  pass->OnClick(1);  // reopening the panel shows the pass
  EXPECT_EQ(State(1, true, 0), 1);
  EXPECT_EQ(State(1, true, 1), 0);
  Press(1, true, 0);
  EXPECT_EQ(PDM::GetGem(), 4700);
  EXPECT_EQ(State(1, true, 1), 1);
  Press(1, true, 1);
  EXPECT_EQ(State(1, true, 2), 0) << "level 25 earns two slots";
  // Two slots are earned and two claimed, so calling the handler directly must leave the claim
  // count at 2.
  pass->PassObj[1]->OnLevelClick(true);  // not earned: only a refresh
  EXPECT_EQ(PDM::GetBattlePass(1, 0), 2);

  pass->OnClick(2);
  EXPECT_EQ(State(2, true, 0), 0);
  PDM::SetShophave(2);
  pass->OnClick(2);
  Press(2, true, 0);
  // The 14000 gems above the last checked 4700 come from two claims together: the second level
  // slot and this first gem slot.
  EXPECT_EQ(PDM::GetGem(), 18700);
}

TEST_F(PassTest, TheVipDaySlotWithoutTheDayPassIsPaidByAnAd) {
  // Only the finished ad moves on to the next slot. The skipped and the failed ad both try the
  // second one, which shows that an unpaid ad leaves it claimable.
  const struct {
    const char* outcome;
    bool pays;
  } cases[] = {{"finished", true}, {"skipped", false}, {"failed", false}};
  StoreInt("DayKill", 4000);
  ShowTrack(0);
  int claims = 0;
  for (const auto& c : cases) {
    SetOutcome(c.outcome);
    ASSERT_EQ(State(0, true, claims), 1) << c.outcome;
    EXPECT_TRUE(Find(Slot(0, true, claims) + "/AdsObj")->activeSelf()) << c.outcome;
    const int gems = PDM::GetGem();
    Press(0, true, claims);
    EXPECT_EQ(ads.playing(), 1u) << c.outcome;
    EXPECT_EQ(PDM::GetGem(), gems) << "nothing until the ad ends: " << c.outcome;
    // The extra tenth of a second takes the clock safely past the end of the video.
    RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
    EXPECT_EQ(ads.playing(), 0u) << c.outcome;
    EXPECT_EQ(PDM::GetGem() - gems, c.pays ? 400 : 0) << c.outcome;
    if (c.pays) ++claims;
    EXPECT_EQ(PDM::GetBattlePass(0, 0), claims) << c.outcome;
    if (c.pays)
      EXPECT_EQ(State(0, true, claims - 1), 2) << c.outcome;
    else
      EXPECT_EQ(State(0, true, claims), 1) << c.outcome;
  }
  // With the day pass the claim pays at once and shows no ad icon.
  PDM::SetShophave(0);
  // The pass was set while the panel was open, so the slots have to be redrawn before the ad icon
  // goes.
  pass->DayPassRefresh();
  EXPECT_FALSE(Find(Slot(0, true, claims) + "/AdsObj")->activeSelf());
  const int gems = PDM::GetGem();
  Press(0, true, claims);
  EXPECT_EQ(PDM::GetGem() - gems, 400);
  EXPECT_EQ(ads.playing(), 0u);
}

TEST_F(PassTest, AnAdClaimTheGuardRefusesWritesNothing) {
  StoreInt("DayKill", 500);
  SetOutcome("finished");
  ShowTrack(0);
  Press(0, true, 0);
  // The sums still matched when the ad was asked for, so the refusal has to come from a check made
  // when it ends.
  Tamper("AchievCU12", 3);  // the gem bookkeeping group no longer matches
  RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
  EXPECT_EQ(PDM::GetGem(), 0);
  EXPECT_EQ(PDM::GetBattlePass(0, 0), 0);
}

TEST_F(PassTest, AnAdThatEndsAfterTheDayResetPaysNothing) {
  StoreInt("DayKill", 500);
  ShowTrack(0);
  Press(0, true, 0);
  // The day changes while the ad plays: the kills and the day claims start again.
  PDM::DayMonsterKillClear();
  PDM::ClearDayBattlePass();
  RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
  EXPECT_EQ(PDM::GetGem(), 0);
  EXPECT_EQ(PDM::GetBattlePass(0, 0), 0);
}

TEST_F(PassTest, BuffAdsPayTheBuffTheyWereShownFor) {
  StoreInt("Buffs0", 600);
  StoreInt("Buffs1", 0);
  Open();
  world.Step();
  // Within the panel's first six seconds nothing saves over the stored seconds.
  for (const char* outcome : {"skipped", "failed"}) {
    SetOutcome(outcome);
    const size_t shown = toasts->shownMsgs.size();
    manager->OnAdsBuffClick(0);
    RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
    EXPECT_EQ(PDM::GetBuff(0), 600) << outcome;
    EXPECT_EQ(toasts->shownMsgs.size(), shown) << outcome;
  }
  SetOutcome("finished");
  // Both videos overlap and end within the same run below. If the manager kept one shared buff
  // number, the second click would replace the first and buff 1 would stay at 0.
  tv::Input::Click(*ButtonAt("AdsBuffUI/BuffAdBtn1"));
  tv::Input::Click(*ButtonAt("AdsBuffUI/BuffAdBtn0"));  // asked while the first still plays
  RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
  EXPECT_EQ(PDM::GetBuff(1), 1800);
  EXPECT_EQ(PDM::GetBuff(0), 1800) << "set to thirty minutes, not added to what was left";
  EXPECT_EQ(toasts->shownMsgs.back(), "Successfully applied buff!");
}

// The panel counts its own copy of the seconds and saves it every 6 seconds: the ad's new 30
// minutes must reach that copy, or the next save writes the old countdown over them.
TEST_F(PassTest, ABuffEarnedByAnAdOutlivesThePanelsNextSave) {
  StoreInt("Buffs0", 600);
  Open();
  world.Step();
  SetOutcome("finished");
  manager->OnAdsBuffClick(0);
  RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
  ASSERT_EQ(PDM::GetBuff(0), 1800);
  // Seven seconds are sure to include one of the six-second saves. A save from the old countdown
  // would write less than 600, far below the lower bound.
  RunSeconds(7.0);
  EXPECT_GE(PDM::GetBuff(0), 1800 - 8);
  EXPECT_LT(PDM::GetBuff(0), 1800) << "the panel has saved since";
}

// A claim writes the claim (group 0) and the gems (groups 0 and 1): with either group out of line
// it writes nothing, shows no toast and stays claimable.
TEST_F(PassTest, ARefusedGemClaimWritesNothing) {
  const struct {
    int track;
    bool vip;
    const char* tampered;
  } cases[] = {{1, false, "AchievCU12"}, {1, true, "AchievCU12"}, {2, true, "PVPTicket"}, {0, true, "AchievCU12"}};
  StoreInt("Level", 25);
  StoreInt("AllSPGem", 4000);
  StoreInt("DayKill", 500);
  // Owning all three passes opens the VIP rows and lets the VIP day claim pay at once, so no ad
  // has to be played in this test.
  for (int bit : {0, 1, 2}) PDM::SetShophave(bit);
  tv::GameObject* toastRows = tv::GameObject::Create("ToastRows");
  toasts->MsgPar = toastRows->handle();
  for (const auto& c : cases) {
    ShowTrack(c.track);
    // Brings the sums in line first, so that the change made below is the only mismatch.
    PDM::FirstAllDataSet();
    // The number already claimed is also the index of the next open slot, which is why it is
    // passed to Press and State.
    const int gems = PDM::GetGem(), claimed = PDM::GetBattlePass(c.track, c.vip ? 0 : 1);
    const size_t shown = toastRows->children().size();
    // Adding one to the stored value makes sure that it really differs from what was summed.
    Tamper(c.tampered, SecurityPrefs::GetInt(c.tampered, 0) + 1);
    Press(c.track, c.vip, claimed);
    EXPECT_EQ(PDM::GetGem(), gems) << c.track << c.vip;
    EXPECT_EQ(PDM::GetBattlePass(c.track, c.vip ? 0 : 1), claimed) << c.track << c.vip;
    EXPECT_EQ(toastRows->children().size(), shown) << c.track << c.vip;
    EXPECT_EQ(State(c.track, c.vip, claimed), 1) << c.track << c.vip;
    // Summing again accepts the changed value as it stands. The same press then pays, so the
    // earlier refusal came from the guard and not from the slot.
    PDM::FirstAllDataSet();
    Press(c.track, c.vip, claimed);
    EXPECT_GT(PDM::GetGem(), gems) << "paid once the sums match: " << c.track << c.vip;
  }
}

// A free day claim writes its reward and the claim into group 0: with that group out of line it
// writes nothing, shows no toast, logs the refusal and stays claimable.
TEST_F(PassTest, ARefusedFreeDayClaimWritesNothing) {
  StoreInt("DayKill", 4000);
  tv::GameObject* toastRows = tv::GameObject::Create("ToastRows");
  toasts->MsgPar = toastRows->handle();
  ShowTrack(0);
  Tamper("PVPTicket", SecurityPrefs::GetInt("PVPTicket", 0) + 1);
  const int energy = PDM::GetEnergy();
  // Capturing starts just before the press, so the logged refusal belongs to this claim.
  tv::LogCapture log;
  Press(0, false, 0);
  EXPECT_TRUE(log.Contains("refused by the checksum guard"));
  EXPECT_EQ(PDM::GetEnergy(), energy);
  EXPECT_EQ(PDM::GetBattlePass(0, 1), 0);
  EXPECT_TRUE(toastRows->children().empty());
  EXPECT_EQ(State(0, false, 0), 1);
}

TEST_F(PassTest, TheCountdownShowsSavesAndResumesAfterARestart) {
  StoreInt("Buffs0", 1800);
  StoreInt("Buffs1", 2);
  Open();
  world.Step();
  // Minutes and seconds are not padded with zeros: 1800 seconds shows as "30:0" and 2 as "0:2".
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage0/BuffText"), "30:0");
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage1/BuffText"), "0:2");
  // The panel reloads the stored seconds once it has started, so the first value shows twice.
  RunSeconds(2.05);
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage1/BuffText"), "0:1");
  EXPECT_TRUE(Find("AdsBuffUI/BuffImage1")->activeSelf());
  RunSeconds(1.0);
  EXPECT_FALSE(Find("AdsBuffUI/BuffImage1")->activeSelf());
  EXPECT_EQ(PDM::GetBuff(0), 1800) << "not saved before the sixth second";
  // This brings the total to 6.25 seconds, just past the first save.
  RunSeconds(3.2);
  int saved = PDM::GetBuff(0);
  // The saved value is given a range because starting and reloading can shift the first ticks.
  // Later saves are exactly six seconds apart.
  EXPECT_LT(saved, 1800);
  EXPECT_GE(saved, 1800 - 6);
  EXPECT_EQ(PDM::GetBuff(1), 0);
  RunSeconds(6.0);  // every sixth second, not only the first
  EXPECT_EQ(PDM::GetBuff(0), saved - 6);
  saved = PDM::GetBuff(0);

  // A restart 4 seconds after the save: the new panel starts from the saved seconds.
  RunSeconds(4.0);
  tv::Destroy(window);
  world.Step();
  // The lookup helpers search the window member, so it has to point at the new window. This one is
  // never hidden, so the panel starts without Open, and pass and manager must not be used after
  // this.
  window = tv::GameObject::Create("Window2");
  shop_layer::BuildAdsBuffs(window, nullptr);
  world.Step();
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage0/BuffText"), std::to_string(saved / 60) + ":" + std::to_string(saved % 60));
}

TEST_F(PassTest, UnlimitedBuffsStopTheCountdownAndShowVip) {
  StoreInt("Buffs0", 100);
  Open();
  world.Step();
  PDM::SetShophave(3);
  RunSeconds(6.5);
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage0/BuffText"), "VIP");
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage1/BuffText"), "VIP");
  // Buff 1 has no stored seconds, so its image is shown only because of the unlimited bit.
  EXPECT_TRUE(Find("AdsBuffUI/BuffImage1")->activeSelf());
  const int saved = PDM::GetBuff(0);
  // Ten seconds is longer than the save interval, so a countdown that was still running would have
  // changed the stored value.
  RunSeconds(10.0);
  EXPECT_EQ(PDM::GetBuff(0), saved) << "the countdown has ended";
  EXPECT_EQ(TextAt("AdsBuffUI/BuffImage0/BuffText"), "VIP");
}

TEST(LocalRewardedAdsTest, InitialisingAgainLogsOnlyAChange) {
  tv::services::LocalRewardedAds ads;
  tv::LogCapture log;
  ads.Initialize("1234", false);
  // Repeating both arguments logs nothing. A new first argument and then a changed flag each add a
  // line, which takes the running count from 1 to 3.
  ads.Initialize("1234", false);
  EXPECT_EQ(log.Count("RewardedAds: initialised"), 1);
  ads.Initialize("5678", false);
  ads.Initialize("5678", true);
  EXPECT_EQ(log.Count("RewardedAds: initialised"), 3);
  EXPECT_TRUE(ads.initialized());
}

}  // namespace
