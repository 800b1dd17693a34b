// The checksum groups, the guarded writes and the suspension with its report.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/net/DataServer.h"
#include "game/shell/LobbyMsg.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"

namespace {

using statetest::FreshStore;
using statetest::FreshSum;
using statetest::RecordingDataServer;
using statetest::StoredSum;
using PDM = PlayDataManager;

// The double group stands outside the 0 to GoodsGroupCount - 1 range, so loops over the integer
// groups never reach it. A test that covers all the sums has to name kDb separately.
constexpr int kDb = PDM::BanDoubleGroup;

// The default has to be -1, because 0 is a valid result: it means that group 0 caused the
// suspension. A read of -1 therefore says that no suspension is stored.
int Ban() { return SecurityPrefs::GetInt("Ban", -1); }

// A started account (starting kit and sums written) with a connected data-server client.
class GuardTest : public FreshStore {
 protected:
  // The runtime member is built before this body runs, so objects can be created here.
  // IsConnecting is set by hand because reports go out only while it is true. The serial number is
  // stored before BaseSetting, and 4711 is the value the reports are later checked for.
  GuardTest() {
    auto* root = tv::GameObject::Create("Managers");
    pdm = root->AddComponent<PDM>();
    server = root->AddComponent<RecordingDataServer>();
    server->IsConnecting = true;
    PDM::SetSN(4711);
    pdm->BaseSetting();
  }

  // Gives each table row a newly started account without rebuilding the objects, so pdm and server
  // stay valid. DeleteAll removes the serial number too, so it is stored again before BaseSetting.
  // Reports are cleared last, so a row counts only what its own steps send.
  void Restart() {
    tv::Prefs().DeleteAll();
    PDM::SetSN(4711);
    pdm->BaseSetting();
    server->reports.clear();
  }

  // Every group's stored sum matches its values.
  static void ExpectAllSumsConsistent() {
    // FreshSum is worked out from the values as they are now, StoredSum is what the last accepted
    // write left behind. Checking every group, and not just the one under test, also catches an
    // operation that changes a second group and forgets its sum, as a gem trade could with groups
    // 0 and 1.
    for (int g = 0; g < PDM::GoodsGroupCount; ++g) EXPECT_EQ(FreshSum(g), StoredSum(g)) << "group " << g;
    EXPECT_EQ(FreshSum(kDb), StoredSum(kDb)) << "double group";
  }

  // Declared in the fixture so that it exists before the constructor body creates game objects and
  // outlives each test body. The two pointers below refer to components on the "Managers" object
  // and are not deleted here.
  tv::Runtime runtime;
  PDM* pdm = nullptr;
  RecordingDataServer* server = nullptr;
};

// Writes a value of the group behind the game's back.
void Tamper(int group) {
  // The values go straight through SecurityPrefs, so the entries stay readable and only the
  // group's stored sum is out of date. Each number must differ from the started value, or the sum
  // would still match. Most keys are the last index of their range, such as SkinLv7 or PetLv27,
  // which also shows that the sum reaches the end of the range.
  switch (group) {
    case 0: SecurityPrefs::SetInt("PVPTicket", 40); break;
    case 1: SecurityPrefs::SetInt("AchievCU12", 3); break;
    case 2: SecurityPrefs::SetInt("SkinLv7", 2); break;
    case 3: SecurityPrefs::SetInt("RelicsLevel25", 9); break;
    case 4: SecurityPrefs::SetInt("ItemLv0_27", 5); break;
    case 5: SecurityPrefs::SetInt("SkillLv19", 5); break;
    case 6: SecurityPrefs::SetInt("PetLv27", 5); break;
    case 7: SecurityPrefs::SetInt("ItemLv1_27", 5); break;
    case 8: SecurityPrefs::SetInt("ItemLv2_27", 5); break;
    default: SecurityPrefs::SetDouble("Petpoint", 1e6); break;
  }
}

// One guarded operation with the value it should move. read returns double so that integer and
// double values share one table, and delta is relative to the value just before the call, so the
// rows do not repeat starting values.
struct GuardedCase {
  const char* name;
  int group;
  std::function<bool(PDM&)> op;
  std::function<double()> read;
  double delta;
  // Guarded writes the operation attempts: a new day first clears the day pass (its own write).
  size_t attempts = 1;
};

// Setters are listed by the change they cause: SetEnergyDirect(33) on the starting 20 gives 13,
// and SetEquipItem(0, 7, 3) on an unowned -1 gives 4. An operation that writes several values,
// such as AddGoldCloverExp, has one of them read here; the others are covered by the sum
// comparison. A new guarded write needs a row here to be covered by both table tests.
std::vector<GuardedCase> GuardedCases() {
  return {
      {"AddQuest", 0, [](PDM& p) { return p.AddQuest(); }, [] { return PDM::GetQuestId(); }, 1},
      {"AddLevel", 0, [](PDM& p) { return p.AddLevel(); }, [] { return PDM::GetLevel(); }, 1},
      {"AddMaxStageLevel", 0, [](PDM& p) { return p.AddMaxStageLevel(); }, [] { return PDM::GetMaxStageLevel(); }, 1},
      {"AddStageFlow", 0, [](PDM& p) { return p.AddStageFlow(0); }, [] { return PDM::GetStageFlow(); }, 1},
      {"SetEnergy", 0, [](PDM& p) { return p.SetEnergy(-5); }, [] { return PDM::GetEnergy(); }, -5},
      {"SetEnergyDirect", 0, [](PDM& p) { return p.SetEnergyDirect(33); }, [] { return PDM::GetEnergy(); }, 13},
      {"SetTodayData", 0, [](PDM& p) { return p.SetTodayData(5); }, [] { return PDM::GetTodayData(); }, 4, 2},
      {"AddSkipTicketCount", 0, [](PDM& p) { return p.AddSkipTicketCount(3); }, [] { return PDM::GetSkipTicketCount(); }, 3},
      {"AddDevilTicketCount", 0, [](PDM& p) { return p.AddDevilTicketCount(2); }, [] { return PDM::GetDevilTicketCount(); }, 2},
      {"AddPVPTicketCount", 0, [](PDM& p) { return p.AddPVPTicketCount(4); }, [] { return PDM::GetPVPTicketCount(); }, 4},
      {"AddBattlePass", 0, [](PDM& p) { return p.AddBattlePass(2, 0); }, [] { return PDM::GetBattlePass(2, 0); }, 1},
      {"AddCashBuy", 0, [](PDM& p) { return p.AddCashBuy(7); }, [] { return PDM::GetCashBuy(); }, 7},
      {"AddGem", 0, [](PDM& p) { return p.AddGem(10); }, [] { return PDM::GetGem(); }, 10},
      {"AddAchievements", 1, [](PDM& p) { return p.AddAchievements(2); }, [] { return PDM::GetAchievements(2); }, 1},
      {"AddAchievements10", 1, [](PDM& p) { return p.AddAchievements10(6); }, [] { return PDM::GetAchievements(6); }, 10},
      {"AddAchievements50", 1, [](PDM& p) { return p.AddAchievements50(12); }, [] { return PDM::GetAchievements(12); }, 50},
      {"AddAchievCU", 1, [](PDM& p) { return p.AddAchievCU(2, 7); }, [] { return PDM::GetAchievCU(2); }, 7},
      {"AddAllGem", 1, [](PDM& p) { return p.AddAllGem(3); }, [] { return PDM::GetAllGem(); }, 3},
      {"AddAllSpendGem", 1, [](PDM& p) { return p.AddAllSpendGem(4); }, [] { return PDM::GetAllSpendGem(); }, 4},
      {"GoldStateLevelAdd", 2, [](PDM& p) { return p.GoldStateLevelAdd(0); }, [] { return PDM::GoldStateLevel(0); }, 1},
      {"RedGemStateLevelAdd", 2, [](PDM& p) { return p.RedGemStateLevelAdd(1); }, [] { return PDM::RedGemStateLevel(1); }, 1},
      {"AddSkinLv", 2, [](PDM& p) { return p.AddSkinLv(2); }, [] { return PDM::GetSkinLv(2); }, 1},
      {"RelicsLevelAdd", 3, [](PDM& p) { return p.RelicsLevelAdd(4); }, [] { return PDM::GetRelicsLevel(4); }, 1},
      {"RelicsCountAdd", 3, [](PDM& p) { return p.RelicsCountAdd(15); }, [] { return PDM::GetRelicsCount(15); }, 1},
      {"RelicsCountMin", 3, [](PDM& p) { return p.RelicsCountMin(16); }, [] { return PDM::GetRelicsCount(16); }, -1},
      {"AddEquipItem type 0", 4, [](PDM& p) { return p.AddEquipItem(0, 5); }, [] { return PDM::GetEquipItem(0, 5); }, 1},
      {"AddEquipItemLevel type 0", 4, [](PDM& p) { return p.AddEquipItemLevel(0, 5); }, [] { return PDM::GetEquipItemLevel(0, 5); }, 1},
      {"SetEquipItem type 0", 4, [](PDM& p) { return p.SetEquipItem(0, 7, 3); }, [] { return PDM::GetEquipItem(0, 7); }, 4},
      {"CombEquipItem type 0", 4, [](PDM& p) { return p.CombEquipItem(0, 1); }, [] { return PDM::GetEquipItem(0, 1); }, -5},
      {"AddEquipItem type 1", 7, [](PDM& p) { return p.AddEquipItem(1, 3); }, [] { return PDM::GetEquipItem(1, 3); }, 1},
      {"AddEquipItemLevel type 2", 8, [](PDM& p) { return p.AddEquipItemLevel(2, 9); }, [] { return PDM::GetEquipItemLevel(2, 9); }, 1},
      {"AddSkillItem", 5, [](PDM& p) { return p.AddSkillItem(3); }, [] { return PDM::GetSkillItem(3); }, 1},
      {"AddSkillLvItem", 5, [](PDM& p) { return p.AddSkillLvItem(3); }, [] { return PDM::GetSkillLvItem(3); }, 1},
      {"DownSkillItem", 5, [](PDM& p) { return p.DownSkillItem(3, 2); }, [] { return PDM::GetSkillItem(3); }, -2},
      {"AddPetItem", 6, [](PDM& p) { return p.AddPetItem(4); }, [] { return PDM::GetPetItem(4); }, 1},
      {"AddPetLvItem", 6, [](PDM& p) { return p.AddPetLvItem(4); }, [] { return PDM::GetPetLvItem(4); }, 1},
      {"DownPetItem", 6, [](PDM& p) { return p.DownPetItem(4, 1); }, [] { return PDM::GetPetItem(4); }, -1},
      {"AddGold", kDb, [](PDM& p) { return p.AddGold(100.5); }, [] { return PDM::GetGold(); }, 100.5},
      {"AddClover", kDb, [](PDM& p) { return p.AddClover(-2.5); }, [] { return PDM::GetClover(); }, -2.5},
      {"AddRevamp", kDb, [](PDM& p) { return p.AddRevamp(7); }, [] { return PDM::GetRevamp(); }, 7},
      {"AddSkillPoint", kDb, [](PDM& p) { return p.AddSkillPoint(8); }, [] { return PDM::GetSkillPoint(); }, 8},
      {"AddPetPoint", kDb, [](PDM& p) { return p.AddPetPoint(9); }, [] { return PDM::GetPetPoint(); }, 9},
      {"AddGoldCloverExp", kDb, [](PDM& p) { return p.AddGoldCloverExp(10, 20, 3); }, [] { return PDM::GetGold(); }, 10},
  };
}

TEST_F(GuardTest, IntactSumsLetTheWriteThroughAndFollowTheNewValue) {
  for (const GuardedCase& c : GuardedCases()) {
    SCOPED_TRACE(c.name);
    Restart();
    // Read after Restart, so it already includes the starting kit.
    const double before = c.read();
    const int sumBefore = StoredSum(c.group);
    EXPECT_TRUE(c.op(*pdm));
    EXPECT_DOUBLE_EQ(c.read(), before + c.delta);
    // The value and its sum have to move together. If only the value moved, the next guarded write
    // of the group would count as tampering and suspend the account.
    EXPECT_NE(StoredSum(c.group), sumBefore);
    ExpectAllSumsConsistent();
    EXPECT_EQ(Ban(), -1);
    EXPECT_TRUE(server->reports.empty());
  }
}

TEST_F(GuardTest, TamperedGroupRefusesTheWriteSuspendsAndReportsEachAttempt) {
  for (const GuardedCase& c : GuardedCases()) {
    SCOPED_TRACE(c.name);
    Restart();
    // Tampering comes after Restart, so the stored sum still belongs to the old value, and before
    // the reads below, because the changed value can be the one the operation works on:
    // AddPVPTicketCount must find 40 and leave 40.
    Tamper(c.group);
    const double before = c.read();
    const int sumBefore = StoredSum(c.group);
    EXPECT_FALSE(c.op(*pdm));
    EXPECT_DOUBLE_EQ(c.read(), before);
    // A refused write must not sum the group again. A new sum would match the tampered value, and
    // the next write would pass.
    EXPECT_EQ(StoredSum(c.group), sumBefore);
    EXPECT_EQ(Ban(), c.group);
    // An assertion, since the next lines index the list. The count is per guard that fails, not
    // per call: SetTodayData runs into the guard twice and sends two reports, while AddGem checks
    // two groups but only the tampered one reports.
    ASSERT_EQ(server->reports.size(), c.attempts);
    // The group travels in an unsigned char, so the expected number is narrowed in the same way
    // before comparing.
    EXPECT_EQ(server->reports[0].ty, static_cast<unsigned char>(c.group));
    EXPECT_EQ(server->reports[0].sn, 4711);
  }
}

TEST_F(GuardTest, EveryLaterWriteOfASuspendedGroupFailsAndReportsAgain) {
  // The edit alone triggers nothing; it is noticed at the next guarded write of group 0. AddQuest
  // is refused as well, though the quest number was not touched, because the whole group shares
  // one sum.
  SecurityPrefs::SetInt("Gem", 500);  // edited on the device
  EXPECT_TRUE(pdm->AddGold(1));       // another group goes on
  EXPECT_FALSE(pdm->AddGem(1));
  EXPECT_FALSE(pdm->AddQuest());
  EXPECT_EQ(Ban(), 0);
  EXPECT_EQ(server->reports.size(), 2u);
  // The edited amount is neither taken back nor reset: the guard blocks further writes and leaves
  // the stored values as they are.
  EXPECT_EQ(PDM::GetGem(), 500);
}

// The gem write and its lifetime total are two groups: neither is written unless both pass.
TEST_F(GuardTest, GemTradeChecksBothGroupsBeforeWritingEither) {
  // Group 1 is intact here, so a lifetime total written before group 0 was checked would show up
  // as 10 instead of 0.
  Tamper(0);
  EXPECT_FALSE(pdm->AddGem(10));
  EXPECT_EQ(PDM::GetAllGem(), 0);
  EXPECT_EQ(Ban(), 0);

  tv::Prefs().DeleteAll();
  pdm->BaseSetting();
  // The purse holds more than the 50 asked for below, so the refusal of BuyGem can come only from
  // the tampered group 1 and not from a lack of gems.
  ASSERT_TRUE(pdm->AddGem(100));
  server->reports.clear();
  Tamper(1);
  EXPECT_FALSE(pdm->BuyGem(50));
  EXPECT_EQ(PDM::GetGem(), 100);
  EXPECT_EQ(PDM::GetAllSpendGem(), 0);
  EXPECT_EQ(Ban(), 1);
  EXPECT_EQ(server->reports.size(), 1u);
}

// A full purse stays full: a wrap would turn +200 gems into a debt of two billion.
TEST_F(GuardTest, GemCountsSaturateInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Ten below the limit, so that +200 would pass it by 190.
  ASSERT_TRUE(pdm->AddGem(kMax - 10));
  EXPECT_TRUE(pdm->AddGem(200));
  EXPECT_EQ(PDM::GetGem(), kMax);
  EXPECT_EQ(PDM::GetAllGem(), kMax);
  // The purse itself does not overflow: 2147483647 - 2147483648 = -1. The spent total does,
  // because the amount without its sign, 2147483648, does not fit an int and is held at the
  // maximum.
  EXPECT_TRUE(pdm->AddGem(std::numeric_limits<int>::min()));
  EXPECT_EQ(PDM::GetGem(), -1);
  EXPECT_EQ(PDM::GetAllSpendGem(), kMax);
  // AddGem does not ask whether the purse can pay, so a balance already below zero takes another
  // debit. BuyGem is the call that compares price and holding first.
  EXPECT_TRUE(pdm->AddGem(-5));
  EXPECT_EQ(PDM::GetAllSpendGem(), kMax);
  // The amounts saturate but the group sum wraps. A full purse plus the level and energy passes
  // the int limit, and that does no harm because the stored and the fresh sum wrap alike.
  EXPECT_EQ(Ban(), -1) << "the sums follow the saturated values";
}

// The price may equal the holding: 49 gems do not buy for 50, exactly 50 do and leave 0. The
// failed purchase must leave both lifetime totals alone as well.
TEST_F(GuardTest, BuyGemPaysOnlyWhatIsHeld) {
  ASSERT_TRUE(pdm->AddGem(49));
  EXPECT_FALSE(pdm->BuyGem(50));
  EXPECT_EQ(PDM::GetGem(), 49);
  EXPECT_EQ(PDM::GetAllGem(), 49);
  EXPECT_EQ(PDM::GetAllSpendGem(), 0);
  ASSERT_TRUE(pdm->AddGem(1));
  EXPECT_TRUE(pdm->BuyGem(50));
  EXPECT_EQ(PDM::GetGem(), 0);
  EXPECT_EQ(PDM::GetAllSpendGem(), 50);
  // Zero goes to the spent total: both guards run and nothing moves.
  EXPECT_TRUE(pdm->AddGem(0));
  EXPECT_EQ(PDM::GetAllSpendGem(), 50);
  ExpectAllSumsConsistent();
}

// A store on which the starting values were never written holds no sums: its first guarded
// write is no sign of tampering. Sums deleted from a started store are.
TEST_F(GuardTest, MissingSumsSuspendOnlyAStartedStore) {
  // Removes the values, the sums and every sign that BaseSetting has run, which is the state
  // before a first sign-in.
  tv::Prefs().DeleteAll();
  EXPECT_TRUE(PDM::AddGem(10));
  EXPECT_EQ(PDM::GetGem(), 10);
  EXPECT_EQ(Ban(), -1);
  EXPECT_EQ(PDM::GetEquipItem(0, 1), -1) << "the starting kit is left to the sign-in";
  // The first write has to leave matching sums for all groups, not just the two it touches. Group
  // 2, for instance, adds up to 14 from defaults alone, and without a matching sum its first write
  // would be refused.
  ExpectAllSumsConsistent();

  tv::Prefs().DeleteAll();
  pdm->BaseSetting();
  server->reports.clear();
  // The stored sums live under "goods" plus the group number. Both groups of the gem write lose
  // theirs, so both guards fail.
  SecurityPrefs::DeleteKey("goods0");
  SecurityPrefs::DeleteKey("goods1");
  EXPECT_FALSE(PDM::AddGem(10));
  EXPECT_EQ(PDM::GetGem(), 0);
  // The second guard runs even though the first has failed, which gives two reports, group 1 and
  // then group 0. The suspension flag is overwritten each time, so it ends with the later group,
  // 0.
  ASSERT_EQ(server->reports.size(), 2u);
  EXPECT_EQ(server->reports[0].ty, 1);
  EXPECT_EQ(server->reports[1].ty, 0);
  EXPECT_EQ(Ban(), 0);
}

TEST_F(GuardTest, DamagedEntryCountsWithItsDefault) {
  // An unowned skill counts as -1, so three grants give -1 + 3 = 2.
  ASSERT_TRUE(pdm->AddSkillItem(3));
  ASSERT_TRUE(pdm->AddSkillItem(3));
  ASSERT_TRUE(pdm->AddSkillItem(3));
  ASSERT_EQ(PDM::GetSkillItem(3), 2);
  const int sum = PDM::GetGoodsIntDataAll(5);
  DamageEntry("Skill3");
  EXPECT_EQ(PDM::GetSkillItem(3), -1);
  // The unreadable entry falls back from 2 to its default of -1, so the sum drops by 3. The stored
  // sum still includes the 2, and that difference is how the damage is noticed.
  EXPECT_EQ(PDM::GetGoodsIntDataAll(5), sum - 3);
  // The level of skill 3 is a different, undamaged entry. It is refused because it shares group 5
  // with the damaged count.
  EXPECT_FALSE(pdm->AddSkillLvItem(3));
  EXPECT_EQ(Ban(), 5);
}

// Uses the other track of the pass than the guarded table does. A claim raises one stored value
// from 0 to 1, so the sum moves by exactly 1.
TEST_F(GuardTest, GemPassClaimMovesGroupZeroByOne) {
  const int sum = StoredSum(0);
  ASSERT_TRUE(pdm->AddBattlePass(2, 1));
  EXPECT_EQ(StoredSum(0), sum + 1);
  EXPECT_TRUE(PDM::IsGoodsIntDataAll(0));
}

TEST_F(GuardTest, RandomBoxBatchChecksOnceAndSumsOnceAtTheEnd) {
  // The order is fixed: check, then grants, then save. Between the first grant and the save the
  // stored sum is out of date, so a guarded write of the same group in that gap would suspend the
  // account.
  struct Batch {
    const char* name;
    int group;
    std::function<bool()> check;
    std::function<void()> grant;
    std::function<void()> save;
  };
  const std::vector<Batch> batches = {
      {"equipment type 0", 4, [] { return PDM::IsEquipRandomCheck(0); }, [] { PDM::AddEquipItemNon(0, 6); },
       [] { PDM::SetEquipRandomSave(0); }},
      {"equipment type 1", 7, [] { return PDM::IsEquipRandomCheck(1); }, [] { PDM::AddEquipItemNon(1, 6); },
       [] { PDM::SetEquipRandomSave(1); }},
      {"equipment type 2", 8, [] { return PDM::IsEquipRandomCheck(2); }, [] { PDM::AddEquipItemNon(2, 6); },
       [] { PDM::SetEquipRandomSave(2); }},
      {"skills", 5, [] { return PDM::IsGoodsIntDataAll(5); }, [] { PDM::AddSkillItemNon(6); },
       [] { PDM::SetGoodsIntDataAll(5); }},
      {"pets", 6, [] { return PDM::IsGoodsIntDataAll(6); }, [] { PDM::AddPetItemnon(6); },
       [] { PDM::SetGoodsIntDataAll(6); }},
  };
  for (const Batch& b : batches) {
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(b.check());
    // Ten grants take an unowned item from -1 to 9, the count expected after the loop.
    for (int i = 0; i < 10; ++i) b.grant();
    EXPECT_NE(FreshSum(b.group), StoredSum(b.group)) << "unguarded adders leave the sum to the batch's end";
    b.save();
    // The store is not reset between batches, so this also shows that a batch leaves the groups
    // saved before it intact.
    ExpectAllSumsConsistent();
  }
  EXPECT_EQ(PDM::GetEquipItem(1, 6), 9);
  EXPECT_EQ(PDM::GetPetItem(6), 9);
  EXPECT_TRUE(server->reports.empty());
  // A tampered group fails the batch's one check: one report.
  Tamper(4);
  // The 5 is an equipment type here, not a group. Group 5 is intact at this point, so the failure
  // with a flag of 4 proves which group was checked.
  EXPECT_FALSE(PDM::IsEquipRandomCheck(5)) << "an unknown type uses group 4";
  EXPECT_EQ(Ban(), 4);
  EXPECT_EQ(server->reports.size(), 1u);
}

TEST_F(FreshStore, DoubleGroupSumSaturatesAndWraps) {
  struct Case {
    const char* name;
    double gold, clover, revamp, skill, pet;
    int exp;
    int expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The five doubles are added first and their total is cut to int once, then Exp is added with
  // wrap-around. For "saturates then wraps", 3e9 becomes INT_MAX, and adding 10 gives INT_MIN + 9.
  // "huge" tells this from cutting each value first: the total is held at INT_MAX and adding 1
  // gives INT_MIN, whereas two separate INT_MAX values plus 1 would wrap to -1. NaN counts as 0.
  const std::vector<Case> cases = {
      {"defaults", 0, 0, 0, 0, 0, 1, 1},
      {"fraction cut toward zero", 1.9, 0, 0, 0, 0, 1, 2},
      {"negative fraction cut toward zero", -1.9, 0, 0, 0, 0, 1, 0},
      {"saturates then wraps", 3e9, 0, 0, 0, 0, 10, INT_MIN + 9},
      {"exactly the limit", 2147483647.0, 0, 0, 0, 0, 0, INT_MAX},
      {"negative saturation then wraps", -3e9, 0, 0, 0, 0, -10, INT_MAX - 9},
      {"addition order", 1e16, 1, -1e16, 0, 0, 5, 5},
      {"all five", 1, 2, 3, 4, 5.5, 0, 15},
      {"huge", 1e300, 1e300, 0, 0, 0, 1, INT_MIN},
      {"not a number", nan, 0, 0, 0, 0, 1, 1},
  };
  // Each row writes all six values, so nothing is left over from the row before and the store
  // needs no reset.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecurityPrefs::SetDouble("Gold", c.gold);
    SecurityPrefs::SetDouble("Clover", c.clover);
    SecurityPrefs::SetDouble("Revamp", c.revamp);
    SecurityPrefs::SetDouble("SKpoint", c.skill);
    SecurityPrefs::SetDouble("Petpoint", c.pet);
    SecurityPrefs::SetInt("Exp", c.exp);
    EXPECT_EQ(PDM::GetGoodsDoubleDataAll(), c.expected);
  }
}

// Every stored value of a group moves that group's sum and no other; values of no group move
// none. Keys are spelled as they are stored.
TEST_F(FreshStore, EachGroupSumsExactlyItsMembers) {
  // defaultValue has to be the default the sum itself uses for a missing entry. A wrong one shows
  // at once: with 0 instead of 1 for Level, the raised value would move the sum by 999 and not by
  // 1000.
  struct Member {
    std::string key;
    int group;  // kDb for the double group, -1 for none
    double defaultValue;
    bool isDouble = false;
  };
  std::vector<Member> members;
  const auto add = [&](std::string key, int group, double defaultValue, bool isDouble = false) {
    members.push_back({std::move(key), group, defaultValue, isDouble});
  };
  const auto n = [](int i) { return std::to_string(i); };
  for (const char* key : {"Gem", "StageMaxLv", "StageFw", "QuestId", "SkipTicket", "DevilTicket", "PVPTicket", "cashbuy"})
    add(key, 0, 0);
  add("Level", 0, 1);
  add("Energy", 0, 20);
  add("ToDayVal", 0, 1);
  for (int type = 0; type < 3; ++type)
    for (int track = 0; track < 2; ++track) add("BattlePa" + n(type) + "_" + n(track), 0, 0);
  for (int t = 0; t < 13; ++t) {
    add("AchievementsCn" + n(t), 1, 0);
    add("AchievCU" + n(t), 1, 0);
  }
  add("AllGem", 1, 0);
  add("AllSPGem", 1, 0);
  for (int t = 0; t < 8; ++t) add("GoldStateLevel" + n(t), 2, 1);
  for (int t = 0; t < 6; ++t) add("RedGemStateLevel" + n(t), 2, 1);
  for (int i = 0; i < 8; ++i) add("SkinLv" + n(i), 2, 0);
  for (int t = 0; t < 26; ++t) add("RelicsLevel" + n(t), 3, 0);
  // Only relics from 15 up have a count in the sum, while all 26 levels are in it. RelicsCount14
  // is therefore listed below among the values of no group.
  for (int t = 15; t < 26; ++t) add("RelicsCount" + n(t), 3, 0);
  // Indexed by equipment type. The groups are not consecutive, so the group cannot be worked out
  // from the type by adding an offset.
  const int equipGroups[3] = {4, 7, 8};
  for (int type = 0; type < 3; ++type)
    for (int i = 0; i < 28; ++i) {
      add("Item" + n(type) + "_" + n(i), equipGroups[type], -1);
      add("ItemLv" + n(type) + "_" + n(i), equipGroups[type], 1);
    }
  for (int i = 0; i < 20; ++i) {
    add("Skill" + n(i), 5, -1);
    add("SkillLv" + n(i), 5, 1);
  }
  for (int i = 0; i < 28; ++i) {
    add("Pet" + n(i), 6, -1);
    add("PetLv" + n(i), 6, 1);
  }
  for (const char* key : {"Gold", "Clover", "Revamp", "SKpoint", "Petpoint"}) add(key, kDb, 0, true);
  // The one member of the double group that is stored as an int, hence no isDouble flag.
  add("Exp", kDb, 1);
  // Neighbours of the groups that belong to none.
  for (const char* key : {"RedGem", "BestScore", "cuScore"}) add(key, -1, 0, true);
  // Many of these are the first index past a range, such as SkinLv8 or Pet28, and would reveal a
  // loop that runs one step too far.
  for (const char* key : {"StageLelvel", "SkinLv8", "RelicsCount14", "Item0_28", "ItemLv2_28", "Skill20", "SkillLv20",
                          "Pet28", "PetLv28", "GoldStateLevel8", "RedGemStateLevel6", "RelicsLevel26",
                          "AchievementsCn13", "AchievCU13", "BattlePa3_0", "BattlePa0_2", "ShopHave", "SoulKill",
                          "DayKill", "PTM", "Buffs0", "EquipSlot0", "EQSkill0", "EQPet0", "Upgrades0_0", "GemDouble",
                          "EnergySeond", "RewardSeond", "SaveVR", "SN", "Ban", "STRANK", "PVRANT"})
    add(key, -1, 0);

  std::vector<int> groups;
  for (int g = 0; g < PDM::GoodsGroupCount; ++g) groups.push_back(g);
  groups.push_back(kDb);
  std::map<int, int> base;
  // Taken on the empty store, so the base holds the sums of the defaults, which are not all zero:
  // group 0 starts at 22.
  for (int g : groups) base[g] = FreshSum(g);
  constexpr int kRaise = 1000;
  for (const Member& m : members) {
    SCOPED_TRACE(m.key);
    if (m.isDouble) {
      SecurityPrefs::SetDouble(m.key, m.defaultValue + kRaise);
    } else {
      SecurityPrefs::SetInt(m.key, static_cast<int>(m.defaultValue) + kRaise);
    }
    // Comparing every group for every key finds both a value missing from its own sum and one
    // counted in a second group.
    for (int g : groups) EXPECT_EQ(FreshSum(g), base[g] + (g == m.group ? kRaise : 0)) << "group " << g;
    // Deleting brings the entry back to its default, so each key is measured against the same
    // base.
    SecurityPrefs::DeleteKey(m.key);
  }
}

TEST_F(FreshStore, IntegerGroupSumsUseDefaultsAndWrap) {
  EXPECT_EQ(PDM::GetGoodsIntDataAll(0), 22);  // Level 1, Energy 20, ToDayVal 1
  EXPECT_EQ(PDM::GetGoodsIntDataAll(1), 0);
  EXPECT_EQ(PDM::GetGoodsIntDataAll(2), 14);  // 8 gold and 6 red-gem levels of 1
  EXPECT_EQ(PDM::GetGoodsIntDataAll(3), 0);
  EXPECT_EQ(PDM::GetGoodsIntDataAll(4), 0);  // 28 counts of -1 and 28 levels of 1
  EXPECT_EQ(PDM::GetGoodsIntDataAll(5), 0);
  // Neither 9 nor -1 is an integer group; such a number yields an empty sum of 0.
  EXPECT_EQ(PDM::GetGoodsIntDataAll(9), 0);
  EXPECT_EQ(PDM::GetGoodsIntDataAll(-1), 0);
  SecurityPrefs::SetInt("Gem", INT_MAX);
  // The other members still add their 22, and INT_MAX + 22 wraps to INT_MIN + 21.
  EXPECT_EQ(PDM::GetGoodsIntDataAll(0), INT_MIN + 21);
  SecurityPrefs::SetInt("RelicsCount14", 100);  // outside the group
  SecurityPrefs::SetInt("RelicsCount15", 100);
  EXPECT_EQ(PDM::GetGoodsIntDataAll(3), 100);
}

TEST_F(FreshStore, ReportGoesOutOnlyWhileTheClientSaves) {
  tv::Runtime runtime;
  // The flag must be stored even when nobody can be told, because the check at the next start
  // reads it from the store.
  PDM::BanthisAll(3);  // no client at all
  EXPECT_EQ(Ban(), 3);
  auto* root = tv::GameObject::Create("Net");
  auto* server = root->AddComponent<RecordingDataServer>();
  // A client now exists but IsConnecting is still false. The flag is overwritten with the new
  // code, and the report is dropped, not queued: after connecting, the list below holds only the
  // one for 101.
  PDM::BanthisAll(99);
  EXPECT_TRUE(server->reports.empty());
  EXPECT_EQ(Ban(), 99);
  server->IsConnecting = true;
  PDM::BanthisAll(101);
  ASSERT_EQ(server->reports.size(), 1u);
  EXPECT_EQ(server->reports[0].ty, 101);
  EXPECT_TRUE(PDM::IsBanCheck());
}

TEST_F(FreshStore, SecondDataServerDestroysItself) {
  tv::Runtime runtime;
  auto* first = tv::GameObject::Create("A")->AddComponent<DataServer>();
  // Capturing starts after the first server is alive, so the message can come only from the
  // second. The extra component takes its whole object down with it and must not replace current.
  tv::LogCapture cap;
  auto* secondObject = tv::GameObject::Create("B");
  secondObject->AddComponent<DataServer>();
  EXPECT_TRUE(cap.Contains("Double DataServer"));
  EXPECT_EQ(DataServer::current.Get(), first);
  EXPECT_TRUE(secondObject->IsDestroyed());
}

class SuspensionAtStart : public FreshStore {
 protected:
  // The quit request belongs to the process and not to the runtime, so it outlives a test. It is
  // cleared before, against a leftover request, and again afterwards, so that later tests do not
  // see one from here.
  SuspensionAtStart() { tv::Device::ClearQuitRequest(); }
  ~SuspensionAtStart() override { tv::Device::ClearQuitRequest(); }
  tv::Runtime runtime;
};

TEST_F(SuspensionAtStart, SuspendedAccountIsShownAfterFourSecondsAndQuitsTwoLater) {
  // Stored before the box comes alive, as it would be when a suspended player starts the game
  // again.
  SecurityPrefs::SetInt("Ban", 3);
  auto* box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
  // The steps stop 0.1 s before and after each moment: 3.9 and 4.1 s around the message, 5.9 and
  // 6.1 s around the quit. The margin leaves room for the frame step.
  runtime.RunFor(3.9);
  EXPECT_FALSE(box->msgShown);
  runtime.RunFor(0.2);
  EXPECT_TRUE(box->msgShown);
  EXPECT_EQ(box->msgText, "Suspended account");
  runtime.RunFor(1.8);
  EXPECT_FALSE(tv::Device::QuitRequested());
  runtime.RunFor(0.2);
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(SuspensionAtStart, NoFlagNoMessage) {
  auto* box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
  // Runs past both the message at 4 s and the quit at 6 s, so neither can still be pending when
  // the test looks.
  runtime.RunFor(7.0);
  EXPECT_FALSE(box->msgShown);
  EXPECT_FALSE(tv::Device::QuitRequested());
}

TEST_F(SuspensionAtStart, SecondBoxLogsAndStillChecks) {
  // A code that is no integer group suspends just as well.
  SecurityPrefs::SetInt("Ban", 101);
  auto* first = tv::GameObject::Create("A")->AddComponent<LobbyMsg>();
  tv::LogCapture cap;
  auto* second = tv::GameObject::Create("B")->AddComponent<LobbyMsg>();
  EXPECT_TRUE(cap.Contains("Not Single LobbyMsg"));
  EXPECT_EQ(LobbyMsg::current.Get(), first);
  // Unlike a second DataServer, the extra box stays usable and keeps its own pending check, while
  // current still points to the first.
  EXPECT_TRUE(second->IsInvoking("CheckBan"));
  runtime.RunFor(4.1);
  EXPECT_TRUE(first->msgShown);
}

}  // namespace
