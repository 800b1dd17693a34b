// The run's tally, fed glance by glance: windows count when they open, quests from the first
// battle-scene glance, uploads only while the save client is connected.
#include "app/RunObserver.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvarin {
namespace {

// Builds the plain battle-scene glance the other helpers start from: no window open, no save
// client, no locked stage played. Cases vary one thing at a time from here, so a changed count can
// be traced to one field.
RunGlance Battle(int quest = 0, int stage = 0) {
  RunGlance g;
  g.battleScene = true;
  g.questId = quest;
  g.stageLevel = stage;
  return g;
}

RunGlance AtStage(int stage) { return Battle(0, stage); }

// Takes the glance by value, so a shared one such as Battle() or bossResult stays as it was. The
// member pointer lets one helper raise whichever flag a case needs; nest calls to raise several.
RunGlance With(RunGlance g, bool RunGlance::*flag) {
  g.*flag = true;
  return g;
}

// With connected false the glance still carries a version, as when a stored one can be read before
// the client is up.
RunGlance Saving(std::int16_t version, bool connected = true) {
  RunGlance g = Battle();
  g.saving = connected;
  g.saveVersion = version;
  return g;
}

struct TallyCase {
  const char* name;
  std::vector<RunGlance> glances;
  RunTally expected;
};

// All six arguments are ints, so two swapped by mistake still compile; keep to the parameter
// order. The first-quest fields stay at their defaults.
RunTally Tally(int cleared, int deaths, int bosses, int quests, int duels, int uploads) {
  RunTally t;
  t.stagesCleared = cleared;
  t.deaths = deaths;
  t.bosses = bosses;
  t.questsDone = quests;
  t.duels = duels;
  t.uploads = uploads;
  return t;
}

// EXPECT rather than ASSERT, so one run shows every count that differs, with the case's name. The
// first-quest fields are not compared here; the second test covers them.
void ExpectSame(const RunTally& got, const RunTally& want, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(got.stagesCleared, want.stagesCleared);
  EXPECT_EQ(got.deaths, want.deaths);
  EXPECT_EQ(got.bosses, want.bosses);
  EXPECT_EQ(got.questsDone, want.questsDone);
  EXPECT_EQ(got.duels, want.duels);
  EXPECT_EQ(got.uploads, want.uploads);
}

TEST(RunTallyTest, CountsWhatOpensAndWhatTheStoreRecords) {
  // A beaten boss's result opens as the stage rises; a dungeon's leaves the stage as it was.
  const RunGlance bossResult = With(AtStage(1), &RunGlance::resultShown);
  const RunGlance dungeonResult = With(Battle(), &RunGlance::resultShown);
  const RunGlance died = With(Battle(), &RunGlance::dieShown);
  const RunGlance duel = With(Battle(), &RunGlance::duelShown);
  // Each expected tally follows from comparing neighbouring glances. Quests 5, 6, 9 give 9 - 5 =
  // 4, the sign-in glance's 0 being no baseline. Versions 0, 1, 1, 2, 32767, 1 change four times,
  // so four uploads: changes count, not the distance between versions. Stages 4, 5, 5, 4, 4, 5
  // rise twice with a result opening, so two bosses, although 5 had been reached before.
  const std::vector<TallyCase> cases = {
      {"a window seen open on many glances counts once",
       {Battle(), bossResult, bossResult, bossResult, AtStage(1)}, Tally(1, 0, 1, 0, 0, 0)},
      {"a window that closes and opens again counts twice", {died, Battle(), died}, Tally(0, 2, 0, 0, 0, 0)},
      {"a dungeon's result is a stage cleared, not a boss", {Battle(), dungeonResult, Battle(), bossResult},
       Tally(2, 0, 1, 0, 0, 0)},
      {"a soul tower's clear opens the roulette: a stage cleared, not a boss",
       {Battle(), With(Battle(), &RunGlance::rouletteShown), With(Battle(), &RunGlance::rouletteShown), Battle()},
       Tally(1, 0, 0, 0, 0, 0)},
      {"a stage chosen higher without a result is no boss", {AtStage(2), AtStage(7)}, Tally(0, 0, 0, 0, 0, 0)},
      {"a boss beaten again after a death lowered the stage counts again",
       {AtStage(4), With(AtStage(5), &RunGlance::resultShown), AtStage(5), With(AtStage(4), &RunGlance::dieShown),
        AtStage(4), With(AtStage(5), &RunGlance::resultShown)},
       Tally(2, 1, 2, 0, 0, 0)},
      {"a result on the first battle glance, after the sign-in scene restored the stage, is no boss",
       {RunGlance{}, With(AtStage(9), &RunGlance::resultShown)}, Tally(1, 0, 0, 0, 0, 0)},
      {"duels", {duel, duel, Battle(), duel}, Tally(0, 0, 0, 0, 2, 0)},
      {"quests from the first battle glance, not from the sign-in scene's store",
       {RunGlance{}, Battle(5), Battle(6), Battle(9)}, Tally(0, 0, 0, 4, 0, 0)},
      {"a quest index read lower later does not take quests back", {Battle(3), Battle(7), Battle(2)},
       Tally(0, 0, 0, 4, 0, 0)},
      {"every new version while connected is an upload, the wrap too",
       {Saving(0), Saving(1), Saving(1), Saving(2), Saving(32767), Saving(1)}, Tally(0, 0, 0, 0, 0, 4)},
      {"a version restored before the client connects is not an upload",
       {Saving(0, false), Saving(12, false), Saving(12), Saving(13)}, Tally(0, 0, 0, 0, 0, 1)},
      {"a version change on the glance the client connects is not counted",
       {Saving(3, false), Saving(4), Saving(5, false), Saving(6)}, Tally(0, 0, 0, 0, 0, 0)},
  };
  for (const TallyCase& c : cases) {
    // A fresh tally for each case, since it remembers earlier glances and would carry them over.
    RunTally tally;
    for (const RunGlance& g : c.glances) tally.Observe(g);
    ExpectSame(tally, c.expected, c.name);
  }
}

// The quest at which each locked stage kind first ran: the first glance on it, kept afterwards.
TEST(RunTallyTest, KeepsTheQuestAtWhichTheLockedStagesWereFirstPlayed) {
  RunTally tally;
  for (const RunGlance& g : {Battle(36), With(Battle(40), &RunGlance::soulTowerPlayed), Battle(41),
                             With(Battle(70), &RunGlance::soulTowerPlayed)})
    tally.Observe(g);
  // An unset optional equals no number, so a missed first run fails here without being
  // dereferenced.
  EXPECT_EQ(tally.soulTowerFirstQuest, 40);
  EXPECT_EQ(tally.demonHuntFirstQuest, std::nullopt) << "never played";
  // The same tally goes on after quest 70, so 68 shows that the glance's own quest is kept, not
  // the highest seen.
  tally.Observe(With(Battle(68), &RunGlance::demonHuntPlayed));
  tally.Observe(With(Battle(69), &RunGlance::demonHuntPlayed));
  EXPECT_EQ(tally.demonHuntFirstQuest, 68);
}

}  // namespace
}  // namespace tolvarin
