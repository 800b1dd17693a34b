// The progress store's keys and defaults, the first run, and the progress operations.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/localisation/LanguageMgr.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"

namespace {

using statetest::FreshStore;
using PDM = PlayDataManager;

// Checks PlayDataManager through the key-value store it writes: what an empty store reads as,
// which key an operation writes, and what else moves with it. Entries belong to groups with a
// stored sum, and AllSumsConsistent recomputes each group's sum to compare the two. A test that
// plants a value through SecurityPrefs makes the sum stale; it then either renews it with
// SetGoodsIntDataAll or leaves it so that the next guarded write is refused. Static functions can
// run on the bare store fixture, while ProgressTest adds live managers and Start, which lays down
// the starting values.
bool AllSumsConsistent() {
  using statetest::FreshSum;
  using statetest::StoredSum;
  for (int g = 0; g < PDM::GoodsGroupCount; ++g)
    if (FreshSum(g) != StoredSum(g)) return false;
  return FreshSum(PDM::BanDoubleGroup) == StoredSum(PDM::BanDoubleGroup);
}

class ProgressTest : public FreshStore {
 protected:
  ProgressTest() {
    auto* root = tv::GameObject::Create("Managers");
    language = root->AddComponent<LanguageMgr>();
    pdm = root->AddComponent<PDM>();
    toasts = root->AddComponent<SystemMsgMgr>();
  }
  // The sign-in's starting values, as every real account has them.
  void Start() { pdm->BaseSetting(); }

  // Members are initialised before the constructor body runs, so the runtime already exists when
  // the managers are created there.
  tv::Runtime runtime;
  LanguageMgr* language = nullptr;
  PDM* pdm = nullptr;
  SystemMsgMgr* toasts = nullptr;
};

TEST_F(FreshStore, FreshDeviceReadsEveryDefault) {
  struct Case {
    const char* key;
    // Results are widened to double so that integer, floating and yes/no getters fit one table.
    std::function<double()> read;
    double expected;
  };
  // For items, skills and pets -1 and 0 differ: the first add brings the entry from -1 to 0, so -1
  // means not owned and 0 means owned with no spare copy.
  const std::vector<Case> ints = {
      {"Energy", [] { return PDM::GetEnergy(); }, 20},
      {"Level", [] { return PDM::GetLevel(); }, 1},
      {"Exp", [] { return PDM::GetExp(); }, 1},
      {"SN", [] { return PDM::GetSN(); }, -1},
      {"ServerN", [] { return PDM::GetDataServerNum(); }, 0},
      {"ToDayVal", [] { return PDM::GetTodayData(); }, 1},
      {"EquipSlot0", [] { return PDM::GetEquipSlot(0); }, 1},
      {"EquipSlot2", [] { return PDM::GetEquipSlot(2); }, 1},
      {"Item2_27", [] { return PDM::GetEquipItem(2, 27); }, -1},
      {"ItemLv1_3", [] { return PDM::GetEquipItemLevel(1, 3); }, 1},
      {"Skill19", [] { return PDM::GetSkillItem(19); }, -1},
      {"SkillLv0", [] { return PDM::GetSkillLvItem(0); }, 1},
      {"Pet27", [] { return PDM::GetPetItem(27); }, -1},
      {"PetLv5", [] { return PDM::GetPetLvItem(5); }, 1},
      {"EQSkill3", [] { return PDM::GetEquipSkill(3); }, -1},
      {"EQPet2", [] { return PDM::GetEquipPet(2); }, -1},
      {"GoldStateLevel7", [] { return PDM::GoldStateLevel(7); }, 1},
      {"RedGemStateLevel5", [] { return PDM::RedGemStateLevel(5); }, 1},
      {"RelicsLevel0", [] { return PDM::GetRelicsLevel(0); }, 0},
      {"STRANK", [] { return PDM::GetStageRanking(); }, -1},
      {"BSRANK", [] { return PDM::GetBossRanking(); }, -1},
      {"PVRANK", [] { return PDM::GetPVPRanking(); }, -1},
      {"PVRANT", [] { return PDM::GetPVPRating(); }, -1},
      {"StageLelvel", [] { return PDM::GetStageLevel(); }, 0},
      {"Gold", [] { return PDM::GetGold(); }, 0},
      {"RedGem", [] { return PDM::GetRedGem(); }, 0},
      {"SaveVR", [] { return PDM::GetSaveFileVr(); }, 0},
      {"Ban", [] { return PDM::IsBanCheck() ? 1 : 0; }, 0},
  };
  for (const Case& c : ints) EXPECT_EQ(c.read(), c.expected) << c.key;
  EXPECT_EQ(PDM::GetUserName(), "?");
  EXPECT_EQ(PDM::GetEmail(), "?");
  EXPECT_EQ(PDM::GetOldLoginTime(), "null");
  EXPECT_EQ(tv::Prefs().size(), 0u) << "reading writes nothing";
}

// Each operation writes its value under the exact stored name (the data-server record and older
// installations read these names), on a started account.
TEST_F(ProgressTest, KeysAreStoredUnderTheirExactNames) {
  struct Case {
    // Takes the manager because a few operations are instance methods; the static ones ignore the
    // argument.
    std::function<void(PDM&)> op;
    const char* key;
    const char* text;  // the stored text after the operation
  };
  // Expected texts include what the account started with: experience 1 + 3 gives 4, and one devil
  // ticket from the starting kit + 2 gives 3. Shop flag 3 is stored as its bit, 1 << 3 = 8.
  // SetBestScore is listed twice because it writes two keys.
  const std::vector<Case> cases = {
      {[](PDM&) { PDM::SetUserName("Hero"); }, "UserID", "Hero"},
      {[](PDM&) { PDM::SetEmail("a@b.c"); }, "Email", "a@b.c"},
      {[](PDM&) { PDM::SetSN(7); }, "SN", "7"},
      {[](PDM&) { PDM::SetDataServerNum(2); }, "ServerN", "2"},
      {[](PDM&) { PDM::SetSaveFileVr(9); }, "SaveVR", "9"},
      {[](PDM&) { PDM::AddPlayTime(); }, "PTM", "1"},
      {[](PDM&) { PDM::AddGem(10); }, "Gem", "10"},
      {[](PDM&) { PDM::AddAllGem(4); }, "AllGem", "4"},
      {[](PDM&) { PDM::AddAllSpendGem(3); }, "AllSPGem", "3"},
      {[](PDM&) { PDM::AddCashBuy(2); }, "cashbuy", "2"},
      {[](PDM&) { PDM::SetGemDouble(); }, "GemDouble", "77"},
      {[](PDM&) { PDM::AddGold(1.5); }, "Gold", "1.5"},
      {[](PDM&) { PDM::AddClover(2.5); }, "Clover", "2.5"},
      {[](PDM&) { PDM::AddRevamp(3); }, "Revamp", "3"},
      {[](PDM&) { PDM::AddSkillPoint(4); }, "SKpoint", "4"},
      {[](PDM&) { PDM::AddPetPoint(5); }, "Petpoint", "5"},
      {[](PDM&) { PDM::AddRedGem(6); }, "RedGem", "6"},
      {[](PDM&) { PDM::AddLevel(); }, "Level", "2"},
      {[](PDM& p) { p.AddGoldCloverExp(0, 0, 3); }, "Exp", "4"},
      {[](PDM&) { PDM::SetStageLevel(12); }, "StageLelvel", "12"},
      {[](PDM&) { PDM::AddMaxStageLevel(); }, "StageMaxLv", "1"},
      {[](PDM&) { PDM::AddStageFlow(0); }, "StageFw", "1"},
      {[](PDM&) { PDM::AddQuest(); }, "QuestId", "1"},
      {[](PDM&) { PDM::AddSoulDunKill(); }, "SoulKill", "1"},
      {[](PDM&) { PDM::SetEnergyDirect(33); }, "Energy", "33"},
      {[](PDM&) { PDM::SetEnergySeond(30); }, "EnergySeond", "30"},
      {[](PDM&) { PDM::SetOldLoginTime("Fri, 25 Dec 2026 10:00:00 GMT"); }, "OLD_LOGIN_TIME",
       "Fri, 25 Dec 2026 10:00:00 GMT"},
      {[](PDM&) { PDM::SetTodayData(5); }, "ToDayVal", "5"},
      {[](PDM&) { PDM::AddDayMonsterKill(); }, "DayKill", "1"},
      {[](PDM&) { PDM::AddRewardSeond(5); }, "RewardSeond", "5"},
      {[](PDM&) { PDM::AddSkipTicketCount(2); }, "SkipTicket", "2"},
      {[](PDM&) { PDM::AddDevilTicketCount(2); }, "DevilTicket", "3"},
      {[](PDM&) { PDM::AddPVPTicketCount(2); }, "PVPTicket", "2"},
      {[](PDM&) { PDM::AddBattlePass(2, 1); }, "BattlePa2_1", "1"},
      {[](PDM&) { PDM::SetShophave(3); }, "ShopHave", "8"},
      {[](PDM&) { PDM::SetBuff(1, 30); }, "Buffs1", "30"},
      {[](PDM&) { PDM::SetCurrentSkinIndex(2); }, "SkinIndex", "2"},
      {[](PDM& p) { p.AddSkinLv(5); }, "SkinLv5", "1"},
      {[](PDM& p) { p.SetEquipSlot(2, 5); }, "EquipSlot2", "5"},
      {[](PDM&) { PDM::AddEquipItem(2, 27); }, "Item2_27", "0"},
      {[](PDM&) { PDM::AddEquipItemNon(1, 4); }, "Item1_4", "0"},
      {[](PDM&) { PDM::AddEquipItemLevel(1, 3); }, "ItemLv1_3", "2"},
      {[](PDM&) { PDM::AddUpgradeLevel(1, 4); }, "Upgrades1_4", "1"},
      {[](PDM&) { PDM::AddSkillItem(19); }, "Skill19", "0"},
      {[](PDM&) { PDM::AddSkillLvItem(4); }, "SkillLv4", "2"},
      {[](PDM&) { PDM::SetEquipSkill(2, 7); }, "EQSkill2", "7"},
      {[](PDM&) { PDM::AddPetItem(27); }, "Pet27", "0"},
      {[](PDM&) { PDM::AddPetLvItem(3); }, "PetLv3", "2"},
      {[](PDM&) { PDM::SetEquipPet(1, 9); }, "EQPet1", "9"},
      {[](PDM&) { PDM::GoldStateLevelAdd(7); }, "GoldStateLevel7", "2"},
      {[](PDM&) { PDM::RedGemStateLevelAdd(5); }, "RedGemStateLevel5", "2"},
      {[](PDM&) { PDM::RelicsLevelAdd(25); }, "RelicsLevel25", "1"},
      {[](PDM&) { PDM::RelicsCountAdd(15); }, "RelicsCount15", "1"},
      {[](PDM&) { PDM::AddAchievements(12); }, "AchievementsCn12", "1"},
      {[](PDM&) { PDM::AddAchievCU(3, 4); }, "AchievCU3", "4"},
      {[](PDM&) { PDM::SetBestScore(5); }, "BestScore", "5"},
      {[](PDM&) { PDM::SetBestScore(5); }, "bsetsend", "100"},
      {[](PDM&) { PDM::SetCurrentScore(4); }, "cuScore", "4"},
      {[](PDM&) { PDM::SetStageRanking(1); }, "STRANK", "1"},
      {[](PDM&) { PDM::SetBossRanking(2); }, "BSRANK", "2"},
      {[](PDM&) { PDM::SetPVPRanking(3); }, "PVRANK", "3"},
      {[](PDM&) { PDM::SetPVPRating(4); }, "PVRANT", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Wiping first keeps one case's value from reaching the next. Start has to come after the
    // wipe, since it puts back the starting values and leaves the sums consistent for the guarded
    // writes.
    tv::Prefs().DeleteAll();
    Start();
    c.op(*pdm);
    // The fallback text tells a key that was never written from one holding a wrong value.
    EXPECT_EQ(SecurityPrefs::GetString(c.key, "(absent)"), c.text);
  }
  EXPECT_FALSE(PDM::IsBanCheck());
}

TEST_F(FreshStore, UnguardedWritesTouchOnlyTheirOwnKey) {
  PDM::SetStageLevel(12);
  PDM::SetEquipSkill(2, 7);
  PDM::AddEquipItemNon(1, 4);
  PDM::SetBuff(1, 30);
  EXPECT_EQ(SecurityPrefs::GetInt("StageLelvel", -1), 12);
  EXPECT_EQ(SecurityPrefs::GetInt("EQSkill2", -1), 7);
  EXPECT_EQ(SecurityPrefs::GetInt("Item1_4", -9), 0);
  EXPECT_EQ(SecurityPrefs::GetInt("Buffs1", -1), 30);
  // Four writes leave four entries; a sum stored beside any of them would raise the count.
  EXPECT_EQ(tv::Prefs().size(), 4u);
}

TEST_F(ProgressTest, BaseSettingGivesTheStartingKitOnceWithConsistentSums) {
  Start();
  // The second call must add nothing: tickets stay at 1 and both buffs at 1200.
  Start();
  EXPECT_EQ(PDM::GetEquipItem(0, 1), 0);
  EXPECT_EQ(PDM::GetEquipItem(1, 1), 0);
  EXPECT_EQ(PDM::GetEquipItem(2, 1), -1);
  EXPECT_EQ(PDM::GetSkinLv(0), 1);
  EXPECT_EQ(PDM::GetDevilTicketCount(), 1);
  EXPECT_EQ(PDM::GetBuff(0), 1200);
  EXPECT_EQ(PDM::GetBuff(1), 1200);
  EXPECT_EQ(PDM::GetEquipSlot(0), 1);
  EXPECT_EQ(PDM::GetEquipSlot(1), 1);
  // With no item owned for this slot the setting stores 0, which differs from the 1 that an empty
  // store reads as.
  EXPECT_EQ(PDM::GetEquipSlot(2), 0);
  EXPECT_DOUBLE_EQ(pdm->CloverBonus, 0.01);
  EXPECT_TRUE(AllSumsConsistent());
  EXPECT_FALSE(PDM::IsBanCheck());
}

TEST_F(ProgressTest, DefaultCharactorWearsTheHighestOwnedItemAndResumsALoadedRecord) {
  // A loaded record: values written straight into the store, no sums yet.
  SecurityPrefs::SetInt("Item2_3", 0);
  SecurityPrefs::SetInt("Item2_9", 4);
  SecurityPrefs::SetInt("Item0_1", 0);
  SecurityPrefs::SetInt("SkinIndex", 3);
  SecurityPrefs::SetInt("StageMaxLv", 57);
  pdm->defaultCharactor();
  PDM::defaultLoadSetting();
  EXPECT_EQ(PDM::GetEquipSlot(0), 1);
  EXPECT_EQ(PDM::GetEquipSlot(1), 1);
  // The record owns items 3 and 9 for this slot, and the higher number is worn.
  EXPECT_EQ(PDM::GetEquipSlot(2), 9);
  // Costume 3 from the record is not kept; the index goes back to 0.
  EXPECT_EQ(PDM::GetCurrentSkinIndex(), 0);
  EXPECT_EQ(PDM::GetStageLevel(), 57);
  EXPECT_TRUE(AllSumsConsistent());
  // A guarded add succeeds only if the sums were renewed for the loaded values.
  EXPECT_TRUE(pdm->AddGem(5));
}

TEST_F(FreshStore, ComingAliveClaimsComputesTheCloverBonusAndKeepsTheScreenOn) {
  // This fixture brings no runtime of its own. The costume levels are stored before the component
  // is added, because the bonus is computed as it comes alive.
  tv::Runtime runtime;
  SecurityPrefs::SetInt("SkinLv0", 2);
  SecurityPrefs::SetInt("SkinLv3", 1);
  SecurityPrefs::SetInt("SkinLv4", 50);  // costumes past 3 do not count
  tv::Device::SetSleepTimeout(30);
  auto* first = tv::GameObject::Create("A")->AddComponent<PDM>();
  EXPECT_EQ(PDM::current.Get(), first);
  // Levels 2 and 1 of costumes 0 and 3 count 0.01 each, giving 0.03.
  EXPECT_DOUBLE_EQ(first->CloverBonus, 0.03);
  EXPECT_EQ(tv::Device::SleepTimeout(), tv::Device::NeverSleep);
  tv::LogCapture cap;
  auto* second = tv::GameObject::Create("B")->AddComponent<PDM>();
  EXPECT_TRUE(cap.Contains("Not Single PlayDataManager"));
  EXPECT_EQ(PDM::current.Get(), first);
  // The second manager does not take over current, yet it still computes its own bonus.
  EXPECT_DOUBLE_EQ(second->CloverBonus, 0.03);
  EXPECT_EQ(tv::Prefs().size(), 3u) << "coming alive writes nothing";
}

TEST_F(ProgressTest, AddExpGainsOneLevelWithToastAndAchievement) {
  Start();
  ASSERT_EQ(pdm->GetMaxExp(), 15);
  ASSERT_TRUE(pdm->AddGoldCloverExp(5, 6, 1000));
  // The account starts with 1 experience, so 1 + 1000 - 15 leaves 986. One call raises the level
  // once and keeps the rest as experience.
  EXPECT_EQ(PDM::GetExp(), 986);
  EXPECT_EQ(PDM::GetLevel(), 2);
  EXPECT_EQ(PDM::GetAchievements(0), 1);
  EXPECT_DOUBLE_EQ(PDM::GetGold(), 5);
  EXPECT_DOUBLE_EQ(PDM::GetClover(), 6);
  ASSERT_EQ(toasts->shownMsgs.size(), 1u);
  EXPECT_EQ(toasts->shownMsgs[0], language->GetMsg(1084));
  EXPECT_TRUE(AllSumsConsistent());

  // Below the need: no level, no toast.
  const int need = pdm->GetMaxExp();
  // A negative amount is accepted and takes experience back to 0. From there need - 1 stops just
  // short of the level, and 1 more meets the need exactly and leaves 0.
  ASSERT_TRUE(pdm->AddGoldCloverExp(0, 0, -986));
  ASSERT_TRUE(pdm->AddGoldCloverExp(0, 0, need - 1));
  EXPECT_EQ(PDM::GetLevel(), 2);
  EXPECT_EQ(PDM::GetExp(), need - 1);
  ASSERT_TRUE(pdm->AddGoldCloverExp(0, 0, 1));
  EXPECT_EQ(PDM::GetLevel(), 3);
  EXPECT_EQ(PDM::GetExp(), 0);
  EXPECT_EQ(toasts->shownMsgs.size(), 2u);
  EXPECT_TRUE(AllSumsConsistent());
}

// A level-up writes the level (group 0) and the level-up counter (group 1) besides gold and
// experience: either group edited on the device refuses the whole call before anything moves.
TEST_F(ProgressTest, LevelUpRefusedByEitherGroupWritesNothing) {
  struct Case {
    const char* name;
    const char* key;  // an entry of the tampered group, edited behind the game's back
    int group;        // the suspension code the refusal reports
  };
  const std::vector<Case> cases = {{"level group", "Gem", 0}, {"achievement counters", "AchievementsCn5", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::Prefs().DeleteAll();
    // Shown messages live in the manager, not in the store, so wiping the store does not remove
    // them.
    toasts->shownMsgs.clear();
    Start();
    // Writing through SecurityPrefs changes the entry but not its group's sum, and that mismatch
    // is what the guard detects.
    SecurityPrefs::SetInt(c.key, 999);
    // Experience goes from 1 to 4, below the 15 needed, so the call succeeds despite the stale
    // sum. Its 1 gold and 3 experience are the values that must survive the refusal below.
    EXPECT_TRUE(pdm->AddGoldCloverExp(1, 0, 3)) << "no level-up: neither group is involved";
    EXPECT_FALSE(pdm->AddGoldCloverExp(10, 10, 1000));
    EXPECT_EQ(PDM::GetExp(), 4);
    EXPECT_EQ(PDM::GetLevel(), 1);
    EXPECT_EQ(PDM::GetAchievements(0), 0);
    EXPECT_DOUBLE_EQ(PDM::GetGold(), 1);
    EXPECT_DOUBLE_EQ(PDM::GetClover(), 0);
    EXPECT_TRUE(toasts->shownMsgs.empty());
    // The entry holds the group's number, so 0 is a real suspension code here and the fallback -1
    // stands for no entry.
    EXPECT_EQ(SecurityPrefs::GetInt("Ban", -1), c.group);
  }
}

TEST_F(ProgressTest, StageLevelRules) {
  Start();
  struct Case {
    const char* name;
    int stage, max;
    std::function<void()> op;
    int expectedStage, expectedMax, expectedAchievement;
  };
  // The best is compared after the step. A clear from 4 with best 5 moves to 5, which has reached
  // the best, so the best becomes 6 and the achievement counts; from 2 it moves to 3 and nothing
  // else changes. Going down by nine stops at 0: 10 gives 1, while 9 and 5 both give 0.
  const std::vector<Case> cases = {
      {"clear reaching a new best", 4, 5, [] { PDM::AddStageLevel(); }, 5, 6, 1},
      {"clear at the best", 5, 5, [] { PDM::AddStageLevel(); }, 6, 6, 1},
      {"clear below the best", 2, 5, [] { PDM::AddStageLevel(); }, 3, 5, 0},
      {"death", 3, 5, [] { PDM::DieStageLevel(); }, 2, 5, 0},
      {"death at stage 0", 0, 5, [] { PDM::DieStageLevel(); }, 0, 5, 0},
      {"down by nine", 20, 25, [] { PDM::DownStageLevel(); }, 11, 25, 0},
      {"down by nine near 0", 5, 25, [] { PDM::DownStageLevel(); }, 0, 25, 0},
      {"down by nine from ten", 10, 25, [] { PDM::DownStageLevel(); }, 1, 25, 0},
      {"down by nine from nine", 9, 25, [] { PDM::DownStageLevel(); }, 0, 25, 0},
      {"set below 0", 5, 25, [] { PDM::SetStageLevel(-4); }, 0, 25, 0},
      {"load puts the player on the best", 2, 25, [] { PDM::defaultLoadSetting(); }, 25, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PDM::SetStageLevel(c.stage);
    SecurityPrefs::SetInt("StageMaxLv", c.max);
    // The best was just written past the guard, so group 0's sum must be renewed or the operation
    // under test would meet a stale one.
    PDM::SetGoodsIntDataAll(0);
    // The counter keeps growing from case to case, so only its change is compared.
    const int achievement = PDM::GetAchievements(1);
    c.op();
    EXPECT_EQ(PDM::GetStageLevel(), c.expectedStage);
    EXPECT_EQ(PDM::GetMaxStageLevel(), c.expectedMax);
    EXPECT_EQ(PDM::GetAchievements(1) - achievement, c.expectedAchievement);
  }
  EXPECT_TRUE(AllSumsConsistent());
}

TEST_F(ProgressTest, FieldDungeonProgressOnlyGrows) {
  Start();
  SecurityPrefs::SetInt("StageFw", 5);
  PDM::SetGoodsIntDataAll(0);
  // Passing 3 when 5 is already reached moves nothing and still returns true: the result says the
  // call was not refused, not that progress was made.
  EXPECT_TRUE(PDM::AddStageFlow(3));
  EXPECT_EQ(PDM::GetStageFlow(), 5);
  EXPECT_TRUE(PDM::AddStageFlow(5));
  EXPECT_EQ(PDM::GetStageFlow(), 6);
  // Progress climbs one step at a time and does not jump to the number passed: 9 takes 6 to 7.
  EXPECT_TRUE(PDM::AddStageFlow(9));
  EXPECT_EQ(PDM::GetStageFlow(), 7);
}

TEST_F(ProgressTest, EnergyAddsOrSets) {
  Start();
  // SetEnergy adds its argument to the stored value, so -5 takes the starting 20 to 15, whereas
  // SetEnergyDirect replaces it.
  ASSERT_TRUE(PDM::SetEnergy(-5));
  EXPECT_EQ(PDM::GetEnergy(), 15);
  ASSERT_TRUE(PDM::SetEnergyDirect(20));
  EXPECT_EQ(PDM::GetEnergy(), 20);
  PDM::AddRewardSeond(540);
  // The sum is cut to 480 at the top but has no floor at 0: 480 - 500 stays at -20.
  EXPECT_EQ(PDM::GetTimeRewardSeond(), 480);
  PDM::AddRewardSeond(-500);
  EXPECT_EQ(PDM::GetTimeRewardSeond(), -20);
}

TEST_F(FreshStore, ShopBitsAreSixtyFourBitFlags) {
  // Each purchase sets one more of the product's five bits, so the sixth finds none left and is
  // refused. The count is the number of bits set.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(PDM::AddShopBuyCount(2)) << i;
  EXPECT_FALSE(PDM::AddShopBuyCount(2));
  EXPECT_EQ(PDM::GetShopBuyCount(2), 5);
  EXPECT_EQ(PDM::GetShopBuyCount(1), 0);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), 0x7C000LL);  // bits 14..18
  PDM::SetShophave(3);
  // Setting a flag twice leaves it set; the second call must not add 8 again and carry into the
  // next bit.
  PDM::SetShophave(3);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), 0x7C008LL);
  EXPECT_TRUE(PDM::GetBuffInfinit());
  // Bits past 31 (as a restored record may hold them) survive a write of another flag, but
  // SetShophave itself only sets the flags 0..25.
  SecurityPrefs::SetLong("ShopHave", SecurityPrefs::GetLong("ShopHave", 0) | (1LL << 40) | (1LL << 63));
  PDM::SetShophave(25);
  EXPECT_TRUE(PDM::GetShophave(40));
  EXPECT_TRUE(PDM::GetShophave(63));
  EXPECT_TRUE(PDM::GetShophave(25));
  EXPECT_TRUE(PDM::GetShophave(3 + 64)) << "the index wraps at 64";
  const long long withHighBits = SecurityPrefs::GetLong("ShopHave", 0);
  // Both indexes lie above 25, so nothing is written, although reading accepts indexes up there.
  PDM::SetShophave(26);
  PDM::SetShophave(41);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), withHighBits);
  // Bit 63 is set at this point, so a wrapped -1 would read true. Negative indexes are therefore
  // rejected before the wrap at 64.
  EXPECT_FALSE(PDM::GetShophave(-1));
  const long long before = SecurityPrefs::GetLong("ShopHave", 0);
  PDM::SetShophave(-1);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), before);
  // Unknown products touch no other flag; their count reads bit 0.
  EXPECT_FALSE(PDM::AddShopBuyCount(4));
  EXPECT_FALSE(PDM::AddShopBuyCount(-1));
  EXPECT_FALSE(PDM::GetShophave(24));
  EXPECT_EQ(PDM::GetShopBuyCount(7), 0);
  PDM::SetShophave(0);
  EXPECT_EQ(PDM::GetShopBuyCount(7), 1);
  EXPECT_TRUE(PDM::CheckData(35, 1LL << 35));
  // Every bit of -1 is set, so only the check for a negative index can make this false.
  EXPECT_FALSE(PDM::CheckData(-3, -1));
}

TEST_F(ProgressTest, NewDayClearsTheDailyValuesOnly) {
  Start();
  // Flag 40 is outside the range that SetShophave writes and leaves no trace. Of the others, 0 and
  // 3 have to outlast the day, while 24 and 25 are daily.
  for (int bit : {0, 3, 24, 25, 40}) PDM::SetShophave(bit);
  ASSERT_TRUE(PDM::AddShopBuyCount(0));
  ASSERT_TRUE(PDM::AddBattlePass(0, 0));
  ASSERT_TRUE(PDM::AddBattlePass(0, 1));
  ASSERT_TRUE(PDM::AddBattlePass(1, 0));
  PDM::AddDayMonsterKill();
  // The day reads 1 until now, so 2 is a change and clears the kill counted above. The kill that
  // follows belongs to day 2 and must survive the repeated call.
  ASSERT_TRUE(PDM::SetTodayData(2));
  PDM::AddDayMonsterKill();
  // The same day clears nothing.
  ASSERT_TRUE(PDM::SetTodayData(2));
  EXPECT_EQ(PDM::GetDayMonsterKill(), 1);
  // 0x9 is bits 0 and 3: flags 24 and 25 and the purchase bit of product 0 are gone.
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), 0x9LL);
  ASSERT_TRUE(PDM::SetTodayData(3));
  EXPECT_EQ(PDM::GetTodayData(), 3);
  EXPECT_EQ(PDM::GetDayMonsterKill(), 0);
  EXPECT_EQ(PDM::GetBattlePass(0, 0), 0);
  EXPECT_EQ(PDM::GetBattlePass(0, 1), 0);
  // Only passes with first index 0 are daily; the one stored under 1 stays.
  EXPECT_EQ(PDM::GetBattlePass(1, 0), 1);
  EXPECT_TRUE(AllSumsConsistent());
}

TEST_F(ProgressTest, AchievementRewardSteps) {
  Start();
  struct Case {
    int type, counter, rewarded;
    bool due;
    int rewardedAfter;
  };
  // A reward is due once the counter is at least one step past the amount already rewarded. Type 2
  // has step 500: with 500 rewarded, 999 is one short and 1000 is due. A counter of 1700 also
  // moves the rewarded amount only to 1000, so the next step needs another call. Types outside the
  // list, such as 13 and -1, use 10000.
  const std::vector<Case> cases = {
      {2, 999, 500, false, 500}, {2, 1000, 500, true, 1000}, {2, 1700, 500, true, 1000},
      {0, 1, 0, true, 1},        {0, 0, 0, false, 0},        {8, 5, 0, true, 5},
      {13, 9999, 0, false, 0},   {-1, 20000, 0, true, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SCOPED_TRACE(c.counter);
    SecurityPrefs::SetInt("AchievementsCn" + std::to_string(c.type), c.counter);
    SecurityPrefs::SetInt("AchievCU" + std::to_string(c.type), c.rewarded);
    // Both entries were planted directly, so the sum of group 1 is renewed before the reward is
    // asked for.
    PDM::SetGoodsIntDataAll(1);
    // The call also books the step it grants, which is why the rewarded amount is read after it.
    EXPECT_EQ(PDM::GetAchievementsReward(c.type), c.due);
    EXPECT_EQ(PDM::GetAchievCU(c.type), c.rewardedAfter);
  }
  const std::vector<int> steps = {1, 1, 500, 20, 20, 10, 20, 10, 5, 10, 10, 10, 10};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(PDM::GetAchievementsUpCount(i), steps[static_cast<size_t>(i)]);
  EXPECT_EQ(PDM::GetAchievementsUpCount(13), 10000);
  EXPECT_EQ(PDM::GetAchievementsUpCount(-1), 10000);
  EXPECT_EQ(PDM::GetAchievementsName(0), language->GetMsg(946));
  EXPECT_EQ(PDM::GetAchievementsName(12), language->GetMsg(1096));
  EXPECT_EQ(PDM::GetAchievementsName(13), "");
  // A refused bookkeeping write is no reward.
  SecurityPrefs::SetInt("AchievementsCn5", 10);
  // A counter of 10 meets type 5's step of 10, so the reward is due, but the direct write left the
  // sum stale. The booking is refused, so the call returns false and the rewarded amount stays 0.
  EXPECT_FALSE(PDM::GetAchievementsReward(5));
  EXPECT_EQ(PDM::GetAchievCU(5), 0);
}

TEST_F(ProgressTest, UpgradeSideEffectsRunAsTheTrackDecides) {
  Start();
  auto* power = tv::GameObject::Create("Power")->AddComponent<PowerManager>();
  // Refused gold upgrade: the achievement still counts and the power is recomputed.
  SecurityPrefs::SetInt("GoldStateLevel0", 300);  // edited on the device
  const double shown = power->prepower;
  EXPECT_FALSE(PDM::GoldStateLevelAdd(0));
  EXPECT_EQ(PDM::GoldStateLevel(0), 300);
  EXPECT_EQ(PDM::GetAchievements(3), 1);
  // The recomputation reads the planted level 300, which is why the power differs although the
  // upgrade itself was refused.
  EXPECT_NE(power->prepower, shown);
  // Refused relic level: no power update.
  tv::Prefs().DeleteAll();
  Start();
  // Brings the power in line with the fresh account before the relic level is planted. A
  // recomputation after the refusal would pick up that level and change the number.
  power->PowerUpdate();
  SecurityPrefs::SetInt("RelicsLevel0", 200);
  const double before = power->prepower;
  EXPECT_FALSE(PDM::RelicsLevelAdd(0));
  EXPECT_EQ(power->prepower, before);
  // Costume levels move the clover bonus even when refused.
  SecurityPrefs::SetInt("SkinLv1", 4);
  EXPECT_FALSE(pdm->AddSkinLv(1));
  // The starting costume's level 1 and the planted 4 give 5 x 0.01. The refused call adds no
  // level, but it does recompute the bonus from the store.
  EXPECT_DOUBLE_EQ(pdm->CloverBonus, 0.05);
}

TEST_F(ProgressTest, SmallerOperations) {
  Start();
  // Combining spends five copies and keeps the item.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PDM::AddEquipItem(0, 1));
  // The starting kit holds the item at 0, so five adds bring it to 5 and combining takes it back
  // to 0, not to the unowned -1.
  ASSERT_TRUE(PDM::CombEquipItem(0, 1));
  EXPECT_EQ(PDM::GetEquipItem(0, 1), 0);
  // The save version reads as its low 16 bits.
  PDM::SetSaveFileVr(70000);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(PDM::GetSaveFileVr(), 4464);
  PDM::SetSaveFileVr(40000);
  // The 16 bits are read as signed, so values from 32768 up turn negative: 40000 - 65536 = -25536.
  EXPECT_EQ(PDM::GetSaveFileVr(), -25536);
  PDM::SetBestScore(1e9);
  EXPECT_TRUE(PDM::GetBestScoreSend());
  EXPECT_EQ(SecurityPrefs::GetInt("bsetsend", 0), 100);
  EXPECT_EQ(pdm->GetBestScoreText(), pdm->fDoubleToStringNumber(1e9));
  ASSERT_TRUE(PDM::AddBuffInfinit());
  EXPECT_TRUE(PDM::GetBuffInfinit());
  // Buying the endless buff also counts as one cash purchase.
  EXPECT_EQ(PDM::GetCashBuy(), 1);
  PDM::AddRedGem(2.5);
  PDM::AddRedGem(-1);
  EXPECT_DOUBLE_EQ(PDM::GetRedGem(), 1.5);
  PDM::SetGemDouble();
  EXPECT_TRUE(PDM::GetGemDouble());
  EXPECT_EQ(PDM::GetMaxServerNum(), 3);
  // The old 60-slot item codes: only slots holding 0 are free.
  EXPECT_EQ(PDM::GetEmptyItemSlotCheck(0), 1);
  // Item 1 still holds 0 from the combining above, so it is the free slot and receives the code
  // 77. After that no slot holds 0, because unowned entries are -1, and the next add fails.
  ASSERT_TRUE(PDM::FindEmptySlotAdd(0, 77));
  EXPECT_EQ(PDM::GetEquipItem(0, 1), 77);
  EXPECT_FALSE(PDM::FindEmptySlotAdd(0, 78));
  EXPECT_TRUE(AllSumsConsistent());
}

}  // namespace
