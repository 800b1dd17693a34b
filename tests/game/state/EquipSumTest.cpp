// The equipment sum over the stored items, its refresh and what it announces, and the stat
// prints of the item screens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RulesFixture.h"
#include "base/Log.h"
#include "platform/device/Device.h"
#include "platform/text/NumberText.h"

namespace {

using P = POWERTYPE;
using EquipSum = RulesFixture;

// Builds the store keys: Key("Pet", 27) is "Pet27", and the second form joins type and index with
// an underscore, so Key("ItemLv", 0, 9) is "ItemLv0_9".
std::string Key(const char* name, int a) { return name + tv::text::FormatInt(a); }
std::string Key(const char* name, int a, int b) { return Key(name, a) + "_" + tv::text::FormatInt(b); }

// The worn part of the sum asks only which index a slot holds, not whether the item is owned. No
// owned amount appears in any of the values.
TEST_F(EquipSum, WornSlotsCountEvenWhenNotOwned) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  // A fresh store wears index 1 of every type and owns nothing.
  const EquipItemData sum = game.HaveEquipDataAll();
  // 2.2 comes from the type 0 item and 1 + 1 x 0.3 x 1 = 1.3 from type 2. They share one kind,
  // which is why three worn items give four entries and not five.
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEDAMPER_HERO), 2.2 + 1.3);
  EXPECT_DOUBLE_EQ(sum.GetData(P::ATKSPEED_HERO), 0.51);
  EXPECT_EQ(sum.GetData(P::BASEHP_HERO), 120000.0);
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEHPPER_HERO), 1.2);
  EXPECT_EQ(sum.Datalist.size(), 4u);
}

// After BaseSetting the 1.3 that a fresh store gets from slot 2 is gone, and only types 0 and 1
// count. Owning the kit changes nothing until something calls the refresh again.
TEST_F(EquipSum, StartingKitCountsFromTheNextRefresh) {
  PlayDataManager& play = MakePlayData();
  MakeGameData();
  play.BaseSetting();
  // The slots are set (and the sum refreshed) before the kit is owned: only the worn effects.
  const EquipItemData& sum = play.GetBaseEquipState();
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEDAMPER_HERO), 2.2);
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEHPPER_HERO), 1.2);
  // The reference taken above stays valid: the refresh rewrites the same object, so the new values
  // are read through it without fetching it again.
  play.BaseEquipItemStateRefresh();
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEDAMPER_HERO), 2.2 + 0.1);
  EXPECT_DOUBLE_EQ(sum.GetData(P::ATKSPEED_HERO), 0.51);
  EXPECT_EQ(sum.GetData(P::BASEHP_HERO), 120000.0);
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEHPPER_HERO), 1.2 + 0.1);
  // The equipment sum is added to the new player's own 1.
  EXPECT_DOUBLE_EQ(play.GetTotalState(P::BASEDAMPER_HERO), 1 + 2.3);
  // 2021 of the hero plus 120000 of the worn item, times a health factor of 1 + 1.2 + 0.1.
  EXPECT_DOUBLE_EQ(play.GetPlayerTotalHp(), 122021 * 2.3);
}

// The owned part asks for a stored count of 0 or more, so 0 means owned with no spare. Each owned
// thing counts once, at its own stored level.
TEST_F(EquipSum, OwnedSkillsPetsAndItemsAtTheirLevels) {
  Store("EquipSlot0", 9);
  Store(Key("ItemLv", 0, 9), 2);
  Store(Key("Item", 0, 9), 3);  // spare copies still count once
  // Owned but not worn: slot 2 still holds index 1, so this item gives only its owned effects.
  Store(Key("Item", 2, 27), 0);
  Store(Key("ItemLv", 2, 27), 4);
  Store(Key("Skill", 3), 0);
  Store(Key("SkillLv", 3), 5);
  Store(Key("Skill", 4), -1);  // never owned
  // A level without ownership must not count. If it did, skill 4 would add 9 x 0.05 x 5 = 2.25 to
  // the health factor.
  Store(Key("SkillLv", 4), 9);
  Store(Key("Pet", 27), 0);
  Store(Key("PetLv", 27), 2);
  MakePlayData();
  const EquipItemData sum = MakeGameData().HaveEquipDataAll();
  // Worn 0/9 at 2: (18 + 9*0.2*2) x1; owned 0/9 at 2: 9*0.1*2 and gold boss 9*0.02*2.
  // Worn 2/1: 1.3. Owned 2/27 at 4: 27*0.1*4 and super-critical 27*0.1*4. Pet 27 at 2: 2*0.05*28.
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEDAMPER_HERO), 18 + 3.6 + 1.8 + 1.3 + 10.8 + 2.8);
  EXPECT_DOUBLE_EQ(sum.GetData(P::GOLD_BOSS), 0.36);
  EXPECT_DOUBLE_EQ(sum.GetData(P::SCRIDAM_HERO), 10.8);
  EXPECT_DOUBLE_EQ(sum.GetData(P::ATKSPEED_HERO), 9 * 0.01 * 2 + 4.5);
  // 1.2 is the worn type 1 item. Skill 3 at level 5 adds 5 x 0.05 x 4 = 1.
  EXPECT_DOUBLE_EQ(sum.GetData(P::BASEHPPER_HERO), 1.2 + 5 * 0.05 * 4);
  EXPECT_DOUBLE_EQ(sum.GetData(P::CLOVER_ALL), 5 * 0.1 * 4);
  EXPECT_DOUBLE_EQ(sum.GetData(P::GOLD_ALL), 2 * 0.1 * 28);
}

// Three states are walked through in order: no GameDataManager, the first sum, and a later sum
// with a PowerManager present. Creating the managers in another order would skip the case where
// the refresh has nothing to work with.
TEST_F(EquipSum, RefreshAnnouncesPowerFromTheSecondCallOn) {
  PlayDataManager& play = MakePlayData();
  play.BaseEquipItemStateRefresh();  // no GameDataManager yet: nothing happens
  EXPECT_FALSE(play.Firstpowerprint);
  EXPECT_TRUE(play.BaseEquipItemState.Datalist.empty());

  MakeGameData();  // its first refresh sums, and announces nothing
  EXPECT_TRUE(play.Firstpowerprint);
  PowerManager& powerManager = MakePower();
  // Read after the PowerManager exists and before the slot changes, so the rise below can come
  // only from the refresh.
  const double before = powerManager.prepower;

  // Wearing needs no ownership, so this one write is enough: base health goes from 120000 to
  // 120000 x 20 x 2 = 4,800,000.
  Store("EquipSlot1", 20);
  play.BaseEquipItemStateRefresh();
  EXPECT_GT(powerManager.prepower, before);
  EXPECT_EQ(powerManager.prepower, powerManager.CalcPower());
}

// A second GameDataManager does not take over as the current one, yet its start still sums the
// equipment.
TEST_F(EquipSum, SecondManagerLogsAndStillRefreshes) {
  PlayDataManager& play = MakePlayData();
  GameDataManager& first = MakeGameData();
  tv::LogCapture log;
  // Stored before the second manager is created and with no refresh called here, so the new slot
  // can reach the sum only through that manager's start.
  Store("EquipSlot2", 5);
  tv::GameObject::Create("Second")->AddComponent<GameDataManager>();
  EXPECT_TRUE(log.Contains("Not Single GameDataManager"));
  EXPECT_EQ(GameDataManager::current.Get(), &first);
  EXPECT_DOUBLE_EQ(play.BaseEquipItemState.GetData(P::BASEDAMPER_HERO), 2.2 + (5 + 5 * 0.3));
}

// Main and Data are built in step, one line per printed stat, so that the names and amounts stand
// side by side. The lines follow the print's own order and not the order of the AddData calls:
// BASEDAM_HERO is added fifth and printed first.
TEST_F(EquipSum, StatPrint) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  const EquipItemDataPrint empty = game.EquipDataPrint(EquipItemData());
  EXPECT_EQ(empty.Main, "");
  EXPECT_EQ(empty.Data, "");

  EquipItemData data;
  data.AddData(P::CRIPER_HERO, 0.5);      // chances are never printed
  data.AddData(P::HPDEC_MONS, 0.1);       // nor weaknesses
  data.AddData(P::BASEHP_HERO, 123456);
  data.AddData(P::GOLD_ALL, 0.25);
  data.AddData(P::BASEDAM_HERO, 12.5);
  data.AddData(P::CLOVER_BOSS, 0.0);      // exactly 0: no line
  data.AddData(P::SCRIDAM_HERO, 1.5);
  const EquipItemDataPrint print = game.EquipDataPrint(data);
  const std::string more = " " + Msg(1046) + "\n";
  EXPECT_EQ(print.Main, Msg(580) + more + Msg(1037) + more + Msg(1033) + more + Msg(1045) + more);
  // Base damage and base health print as numbers, the large one shortened. The other two are
  // fractions shown as percentages, so 0.25 becomes 25%.
  EXPECT_EQ(print.Data, "12.5\n25%\n1234b\n150%\n");
  EXPECT_EQ(print.NextData, "");
}

// Every kind set to its own amount (kind + 1): the fourteen printed kinds come in the print's
// fixed order, each amount beside its own name, and the eight others never show.
TEST_F(EquipSum, StatPrintOrderOverEveryKind) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  EquipItemData data;
  // Distinct amounts make a swapped pair visible: CLOVER_ALL is kind 0 and holds 1, printed as
  // 100%, while BASEHP_HERO is kind 17 and prints 18.
  for (int kind = 0; kind < 22; ++kind) data.AddData(static_cast<P>(kind), kind + 1);
  const std::vector<std::pair<P, std::string>> printed = {
      {P::BASEDAM_HERO, "8\n"},     {P::BASEDAMPER_HERO, "900%\n"}, {P::CLOVER_ALL, "100%\n"},
      {P::CLOVER_MIMIC, "300%\n"},  {P::CLOVER_BOSS, "500%\n"},     {P::GOLD_ALL, "200%\n"},
      {P::GOLD_MIMIC, "400%\n"},    {P::GOLD_BOSS, "600%\n"},       {P::ATKSPEED_HERO, "700%\n"},
      {P::BASEHP_HERO, "18\n"},     {P::BASEHPPER_HERO, "1900%\n"}, {P::CRIDAM_HERO, "1000%\n"},
      {P::PENDAM_HERO, "1200%\n"},  {P::SCRIDAM_HERO, "1400%\n"},
  };
  std::string main, amounts;
  for (const auto& [kind, amount] : printed) {
    // BASEDAM_HERO and BASEDAMPER_HERO share the same name text, so only their amounts, 8 and
    // 900%, tell these two lines apart.
    main += game.PowerTypeName(kind) + " " + Msg(1046) + "\n";
    amounts += amount;
  }
  const EquipItemDataPrint print = game.EquipDataPrint(data);
  EXPECT_EQ(print.Main, main);
  EXPECT_EQ(print.Data, amounts);
}

TEST_F(EquipSum, StatPrintInTheDeviceLanguage) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  EquipItemData data;
  data.AddData(P::GOLD_ALL, 0.1);
  // The language is set for the whole device and not for this fixture, so it is saved here and put
  // back after the two prints.
  const tv::SystemLanguage saved = tv::Device::GetSystemLanguage();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  EXPECT_EQ(game.EquipDataPrint(data).Main, "Gold earned \n");  // the English "increase" is empty
  tv::Device::SetSystemLanguage(tv::SystemLanguage::Korean);
  EXPECT_EQ(game.EquipDataPrint(data).Main, Msg(1037) + " \xEC\xA6\x9D\xEA\xB0\x80\n");  // "증가"
  tv::Device::SetSystemLanguage(saved);
  // Amounts hold no words, so this check does not depend on the language.
  EXPECT_EQ(game.EquipDataPrint(data).Data, "10%\n");
}

TEST_F(EquipSum, StatNames) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  EXPECT_EQ(game.PowerTypeName(P::CLOVER_ALL), Msg(1038));
  EXPECT_EQ(game.PowerTypeName(P::BASEDAMPER_HERO), Msg(580));
  EXPECT_EQ(game.PowerTypeName(P::GOLD_X10), Msg(1043));
  // 10, 12, 14 and 21 are kinds without a name, and 22 and -1 lie outside the 22 kinds. Having a
  // name does not mean being printed: GOLD_X10 has one and appears in no stat print.
  for (int kind : {10, 12, 14, 21, 22, -1}) EXPECT_EQ(game.PowerTypeName(static_cast<P>(kind)), "") << kind;
  EXPECT_EQ(game.GetEquipItemUpgradePrice(7), 700.0);
  EXPECT_EQ(game.CalcStar(8), 3);
}

TEST_F(EquipSum, SkillPrint) {
  MakePlayData();
  EquipItemData data;
  SkillUsingData cast;
  MakeGameData().HaveEquipSKillData(data, cast, 1, 2);
  EXPECT_EQ(cast.GetMainText(), Msg(580) + "\n" + Msg(1028) + "\n" + Msg(1029) + "\n" + Msg(1030));
  // Skill 1 at level 2: 0.65 + 0.5 x 2 = 1.65, so 165%, then the hits, the targets and the cool
  // time. The order must match the four headings in the main text.
  EXPECT_EQ(cast.GetSubText(), "165%\nx4\n" + Msg(1024) + "\n18" + Msg(1027) + "\n");
  SkillUsingData odd;
  odd.InitData(0.123f, 1, static_cast<SKILLTARGETTYPE>(7), 2.5f, 2);
  // A target type without a text leaves its line empty instead of dropping it, so the cool time
  // stays beside its heading. Fractions keep their decimals, as 12.3% and 2.5 show.
  EXPECT_EQ(odd.GetSubText(), "12.3%\nx1\n\n2.5" + Msg(1027) + "\n");
}

}  // namespace
