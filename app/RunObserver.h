#pragma once
// What the runner tells the person watching it: a status line of what the game shows and
// stores, and a tally of the run for the closing summary. It only reads the screen and the
// store (the game knows nothing of it), glancing a few times a simulated second so that no
// window the tally counts opens and closes unseen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvarin {

// One glance, as plain facts, so the counting can be followed without a scene.
struct RunGlance {
  bool battleScene = false;  // the battle scene is up (its store values mean something)
  bool resultShown = false;  // the stage result window is open
  bool rouletteShown = false;  // the soul tower's roulette is open (its clear's result)
  int stageLevel = 0;        // the stored normal stage level
  bool dieShown = false;     // the die window is open
  bool duelShown = false;    // the arena result window is open
  bool soulTowerPlayed = false;  // a soul-tower stage runs
  bool demonHuntPlayed = false;  // a demon hunt runs
  bool saving = false;       // the save-cycle data client is connected
  int questId = 0;
  std::int16_t saveVersion = 0;
};

struct RunTally {
  int stagesCleared = 0;
  int deaths = 0;
  int bosses = 0;  // normal-stage bosses beaten: results that came with a rise of the stage
  int questsDone = 0;
  int duels = 0;
  int uploads = 0;  // uploads the data server answered with a new version
  // The quest index at the first glance on which each stage kind that a quest lock keeps closed
  // ran: what shows whether the player met the locks.
  std::optional<int> soulTowerFirstQuest, demonHuntFirstQuest;

  // Counts what changed since the previous glance: a window counts once when it opens, quests
  // from the first battle-scene glance on, an upload when the stored version moves while the
  // save client is connected (a record restored at sign-in is not an upload).
  void Observe(const RunGlance& glance);

 private:
  RunGlance last_;
  std::optional<int> firstQuest_;
};

class RunObserver {
 public:
  static constexpr double kGlanceEvery = 0.25;  // simulated seconds

  // Called after every frame with the simulated time.
  void Tick(double now);
  // The status line: the top bar's line (or the scene's name before the battle scene), then
  // the quest, the combat power shown and whether the game is online.
  std::string StatusLine() const;
  // The closing summary, several lines, each ending in a newline: the tally, the pace of the
  // run, the quests at which the soul tower and the demon hunt were first played ("first played:
  // soul tower at quest N, demon hunt never") and where the profile and the screenshots are.
  std::string Summary(const std::filesystem::path& profile, double simulated, double realSeconds) const;
  // One machine-readable line of stored progress, for scripts that watch a run (a kill test):
  // "progress t=SECONDS kills=N level=N maxstage=N quest=N savevr=N banned=0|1", from the store
  // only, so that it also reads before the first frame.
  static std::string ProgressLine(double simulated);
  const RunTally& tally() const { return tally_; }

 private:
  RunTally tally_;
  double nextGlance_ = 0.0;
};

// Reads one glance from the running scenes and the store.
RunGlance GlanceAtGame();

}  // namespace tolvarin
