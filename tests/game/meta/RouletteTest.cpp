// The roulette: what one segment draws for a level, which segment the wheel lets win, where a
// spin comes to rest and snaps, the tick of each sector, and the grant of the won item.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/meta/Roulette.h"
#include "game/meta/RouletteReward.h"
#include "game/scenes/MetaWindows.h"
#include "game/shell/SystemMsg.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

using PDM = PlayDataManager;

// Every draw of a test is scripted, each within the range the code asks for (a value outside it
// fails the test), so the ends of every range are pinned.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(const std::vector<int>& ints, const std::vector<float>& floats = {}) {
    for (int v : ints) source.PushInt(v);
    for (float v : floats) source.PushFloat(v);
    tv::Random::SetSource(&source);
  }
  ~ScriptedDraws() { tv::Random::SetSource(nullptr); }
  tv::ScriptedRandom source;
};

class RouletteTest : public ::testing::Test {
 protected:
  RouletteTest() {
    canvas = tv::GameObject::Create("Canvas");
    roulette = meta_layer::BuildRoulette(canvas);
  }
  ~RouletteTest() override { tv::Time::SetTimeScale(1.0f); }

  std::string SegmentText(int i) const { return roulette->RewardArray[i]->RewardText->text; }

  rewardtest::World world;
  tv::GameObject* canvas = nullptr;
  Roulette* roulette = nullptr;
};

struct SegmentDraw {
  const char* name;
  int level;
  std::vector<int> draws;
  int wantType;
  int wantData;
  bool wantCanWin;
};
void PrintTo(const SegmentDraw& d, std::ostream* os) { *os << d.name; }

class SegmentDrawTest : public RouletteTest, public ::testing::WithParamInterface<SegmentDraw> {};

TEST_P(SegmentDrawTest, DrawsTheKindAndIndexForTheLevel) {
  const SegmentDraw& d = GetParam();
  ScriptedDraws draws(d.draws);
  EXPECT_EQ(roulette->PushItem(d.level), d.wantCanWin);
  ASSERT_EQ(roulette->RewardList.size(), 1u);
  EXPECT_EQ(roulette->RewardList[0].type, d.wantType);
  EXPECT_EQ(roulette->RewardList[0].data, d.wantData);
  // Exactly the scripted draws were made: the win draw belongs to rare items only.
  EXPECT_EQ(draws.source.intDraws, static_cast<int>(d.draws.size()));
  EXPECT_EQ(draws.source.misses, 0);
}

// Draws in order: kind 0..99 (then 0..1 or 3..4 where it applies), rarity 0..99, index, [redraw],
// [rare win 0..1999].
INSTANTIATE_TEST_SUITE_P(
    Levels, SegmentDrawTest,
    ::testing::Values(
        SegmentDraw{"Level0EquipmentTop", 0, {60, 1, 50, 2}, 1, 2, true},
        SegmentDraw{"Level0EquipmentBottom", 0, {99, 0, 99, 1}, 0, 1, true},
        SegmentDraw{"Level0AmuletFrom21To50", 0, {21, 15, 1}, 2, 1, true},
        SegmentDraw{"Level0AmuletAt50", 0, {50, 15, 2}, 2, 2, true},
        SegmentDraw{"Level0PetAt20", 0, {20, 4, 50, 0}, 4, 0, true},
        SegmentDraw{"Level0Skill", 0, {0, 3, 50, 1}, 3, 1, true},
        SegmentDraw{"Level5EquipmentBottom", 5, {60, 0, 99, 3}, 0, 3, true},
        SegmentDraw{"Level5EquipmentTop", 5, {60, 0, 99, 7}, 0, 7, true},
        SegmentDraw{"Level40DrawsAsLevel20Bottom", 40, {51, 0, 99, 11}, 0, 11, true},
        SegmentDraw{"Level40DrawsAsLevel20Top", 40, {51, 1, 99, 22}, 1, 22, true},
        SegmentDraw{"Level40PetBelow20", 40, {0, 4, 99, 19}, 4, 19, true},
        SegmentDraw{"Level40PetAt20DrawsAgain", 40, {0, 4, 99, 20, 23}, 4, 23, true},
        SegmentDraw{"Level40PetLowest", 40, {0, 4, 99, 10}, 4, 10, true},
        SegmentDraw{"Level20SkillAt20DrawsAgain", 20, {0, 3, 99, 20, 15}, 3, 15, true},
        SegmentDraw{"Level20SkillAt21DrawsAgain", 20, {0, 3, 99, 21, 19}, 3, 19, true},
        SegmentDraw{"Level20SkillAt19Stays", 20, {0, 3, 99, 19}, 3, 19, true},
        SegmentDraw{"NegativeLevelDrawsAsLevel0", -5, {60, 1, 99, 2}, 1, 2, true},
        SegmentDraw{"RareEquipmentWinsOn1000", 3, {70, 0, 14, 23, 1000}, 0, 23, true},
        SegmentDraw{"RareEquipmentExcludedOtherwise", 3, {70, 0, 0, 15, 999}, 0, 15, false},
        SegmentDraw{"RarePet", 3, {0, 4, 14, 23, 0}, 4, 23, false},
        SegmentDraw{"RareSkill", 3, {0, 3, 14, 19, 1000}, 3, 19, true}));

// One wheel's draws: a segment that can win (non-rare equipment 1 of type 0) or one that cannot
// (rare equipment 15 without the 1000).
std::vector<int> WinningSegment() { return {60, 0, 99, 1}; }
std::vector<int> ExcludedSegment() { return {60, 0, 0, 15, 0}; }
void Append(std::vector<int>& to, const std::vector<int>& draws) { to.insert(to.end(), draws.begin(), draws.end()); }

TEST_F(RouletteTest, OneNonRareSegmentAmongSevenExcludedAlwaysWins) {
  std::vector<int> ints;
  for (int i = 0; i < Roulette::kSegments; ++i) Append(ints, i == 5 ? WinningSegment() : ExcludedSegment());
  ints.push_back(0);  // the position in a list of one candidate
  ScriptedDraws draws(ints);
  roulette->RotTrans->transform().SetLocalEulerAngles({0.0f, 0.0f, 100.0f});
  roulette->SpinBtn->interactable = false;

  roulette->OpenReward(0);

  EXPECT_EQ(roulette->IndexNum, 5);
  EXPECT_EQ(draws.source.misses, 0);
  ASSERT_EQ(roulette->RewardList.size(), 8u);
  EXPECT_EQ(roulette->RewardList[5].data, 1);
  EXPECT_EQ(SegmentText(5), "D");  // equipment 1
  EXPECT_EQ(SegmentText(0), "A");  // equipment 15
  EXPECT_NEAR(roulette->WheelAngle(), 0.0f, 1e-3f);
  EXPECT_TRUE(roulette->gameObject().activeSelf());
  EXPECT_TRUE(roulette->SpinBtn->interactable);
  for (int i = 0; i < Roulette::kSegments; ++i) EXPECT_EQ(roulette->RewardArray[i]->RewardIndex, i);
}

TEST_F(RouletteTest, AWheelWithoutWinnerIsDrawnAgain) {
  std::vector<int> ints;
  for (int i = 0; i < Roulette::kSegments; ++i) Append(ints, ExcludedSegment());
  for (int i = 0; i < Roulette::kSegments; ++i) Append(ints, WinningSegment());
  ints.push_back(3);
  ScriptedDraws draws(ints);

  roulette->OpenReward(0);

  EXPECT_EQ(draws.source.misses, 0);
  EXPECT_EQ(roulette->IndexNum, 3);
  ASSERT_EQ(roulette->RewardList.size(), 8u);
  for (const RouletteData& item : roulette->RewardList) EXPECT_EQ(item.data, 1);
  EXPECT_EQ(SegmentText(0), "D");
}

struct Spin {
  int candidate;
  float u;          // how far into its segment the wheel comes to rest
  float timeScale;  // slow motion at the press
};
void PrintTo(const Spin& s, std::ostream* os) { *os << "candidate " << s.candidate << " u " << s.u; }

class SpinTest : public RouletteTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(SpinTest, RestsInTheCandidateSnapsToItsMiddleAndGrantsIt) {
  const Spin& s = GetParam();
  roulette->OpenReward(10);  // the default seeded source fills the wheel
  roulette->IndexNum = s.candidate;
  const RouletteData won = roulette->RewardList[s.candidate];
  const auto count = [&won] {
    return won.type == 3 ? PDM::GetSkillItem(won.data)
                         : won.type == 4 ? PDM::GetPetItem(won.data) : PDM::GetEquipItem(won.type, won.data);
  };
  const int before = count();
  tv::Time::SetTimeScale(s.timeScale);
  ScriptedDraws draws({}, {s.u});
  const int ticksBefore = rewardtest::World::Plays("BUTTON1");

  tv::Input::Click(*roulette->SpinBtn);
  EXPECT_FALSE(roulette->SpinBtn->interactable);

  // The spin runs on real time: about ln 101 seconds whatever the time scale.
  int frames = 0;
  while (roulette->RotValue < 1.0f && frames < 400) {
    world.Step();
    ++frames;
  }
  ASSERT_GE(roulette->RotValue, 1.0f);
  EXPECT_NEAR(frames, std::log(101.0) * 64.0, 3.0);
  world.Step();
  EXPECT_NEAR(roulette->WheelAngle(), 45.0f * s.candidate + s.u, 0.01f);
  // One tick on the first frame, then one for every sector boundary crossed on the way from
  // 945 degrees back (135 plus the first frame's turn) to 45 k + u.
  EXPECT_EQ(rewardtest::World::Plays("BUTTON1") - ticksBefore, 22 + s.candidate);

  // A second of game time, then the snap (a second of real time) to the segment's middle.
  world.RunSeconds(1.0 / s.timeScale + 1.1);
  EXPECT_NEAR(roulette->WheelAngle(), 45.0f * s.candidate + 22.5f, 0.01f);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
  EXPECT_TRUE(roulette->gameObject().activeSelf());
  EXPECT_EQ(count(), before);

  world.RunSeconds(2.0);
  EXPECT_FALSE(roulette->gameObject().activeSelf());
  EXPECT_EQ(count(), before + 1);
  EXPECT_EQ(rewardtest::World::Plays("POP"), 1);
}

INSTANTIATE_TEST_SUITE_P(Candidates, SpinTest,
                         ::testing::Values(Spin{0, 2.0f, 1.0f}, Spin{3, 43.0f, 1.0f}, Spin{7, 20.5f, 0.25f},
                                           Spin{5, 30.0f, 1.0f}));

struct Grant {
  const char* name;
  RouletteData item;
  const char* toast;
  int group;  // its checksum group
};
void PrintTo(const Grant& g, std::ostream* os) { *os << g.name; }

int Count(const RouletteData& item) {
  return item.type == 3 ? PDM::GetSkillItem(item.data)
                        : item.type == 4 ? PDM::GetPetItem(item.data) : PDM::GetEquipItem(item.type, item.data);
}

// Writes a value of the group behind the game's back, so that its stored sum no longer matches.
void Tamper(int group) {
  switch (group) {
    case 5: SecurityPrefs::SetInt("SkillLv19", 5); break;
    case 6: SecurityPrefs::SetInt("PetLv27", 5); break;
    case 7: SecurityPrefs::SetInt("ItemLv1_27", 5); break;
    default: SecurityPrefs::SetInt("ItemLv0_27", 5); break;
  }
}

std::vector<std::string> ShownToasts(tv::GameObject* rows) {
  std::vector<std::string> texts;
  for (tv::GameObject* row : rows->children())
    if (row->activeSelf()) texts.push_back(row->GetComponent<SystemMsg>()->MsgText->PlainText());
  return texts;
}

class GrantTest : public RouletteTest, public ::testing::WithParamInterface<Grant> {};

TEST_P(GrantTest, CountsOneMoreCopyAndShowsItsToast) {
  const Grant& g = GetParam();
  roulette->RewardList = {g.item, g.item};
  const int before = Count(g.item);

  roulette->RewardComplate(1);
  EXPECT_EQ(Count(g.item), before + 1);
  roulette->RewardComplate(1);
  EXPECT_EQ(Count(g.item), before + 2);  // owned: a spare copy
  EXPECT_EQ(ShownToasts(world.toastRows), (std::vector<std::string>{g.toast, g.toast}));
}

TEST_P(GrantTest, ARefusedGrantAddsNothingAndShowsNoToast) {
  const Grant& g = GetParam();
  roulette->RewardList = {g.item};
  const int before = Count(g.item);
  Tamper(g.group);
  tv::LogCapture log;

  roulette->RewardComplate(0);

  EXPECT_EQ(Count(g.item), before);
  EXPECT_TRUE(ShownToasts(world.toastRows).empty());
  EXPECT_TRUE(log.Contains("Roulette: the grant of the won item was refused"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrantTest,
                         ::testing::Values(Grant{"Weapon", {0, 5}, "I got new equipment!", 4},
                                           Grant{"Shield", {1, 22}, "I got new equipment!", 7},
                                           Grant{"Skill", {3, 2}, "I learned a new skill!", 5},
                                           Grant{"Pet", {4, 23}, "I got a new friend!", 6}));

TEST_F(RouletteTest, AWinnerOutsideTheWheelGrantsNothing) {
  roulette->RewardList = {{0, 5}};
  tv::LogCapture log;
  roulette->RewardComplate(8);
  EXPECT_EQ(PDM::GetEquipItem(0, 5), -1);
  EXPECT_TRUE(log.Contains("Roulette: segment 8 does not exist"));
}

}  // namespace
