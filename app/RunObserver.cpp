/*
 * Samples the running game into flat snapshots and turns the differences between successive ones
 * into run counts, then formats those counts and the stored progress as text. On a due tick, a
 * snapshot is taken from the scene singletons and the store and handed to the tally, which
 * compares it with the one it kept. The status and progress lines bypass the tally and read the
 * game directly, while the closing summary rests on the tally.
 */
#include "app/RunObserver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/meta/Roulette.h"
#include "game/net/DataServer.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "platform/device/Device.h"
#include "platform/text/NumberText.h"

namespace tolvarin {
namespace {

bool Shown(const tv::Handle<tv::GameObject>& object) { return object && object->activeInHierarchy(); }

// Opened since the previous glance.
bool Opened(bool before, bool now) { return now && !before; }

}  // namespace

// Works on edges between `last_` and `glance`, so a window that stays open over several glances
// counts once.
void RunTally::Observe(const RunGlance& glance) {
  if (Opened(last_.resultShown, glance.resultShown)) {
    ++stagesCleared;
    // A beaten boss raises the stage in the frame its result opens. The stage kind cannot tell:
    // a field dungeon's result opens in the frame the normal stage starts again.
    if (last_.battleScene && glance.stageLevel > last_.stageLevel) ++bosses;
  }
  // A soul-tower clear hands its result to the roulette instead of the result window.
  if (Opened(last_.rouletteShown, glance.rouletteShown)) ++stagesCleared;
  if (Opened(last_.dieShown, glance.dieShown)) ++deaths;
  if (Opened(last_.duelShown, glance.duelShown)) ++duels;
  if (glance.battleScene) {
    // The baseline makes the count relative to this run: starting at quest 12 and reaching 15
    // gives 3. The maximum keeps it from falling if the index drops.
    if (!firstQuest_) firstQuest_ = glance.questId;
    questsDone = std::max(questsDone, glance.questId - *firstQuest_);
  }
  // Needs the connection at both glances, so a version that changes along with the connecting is
  // not counted. Two changes between glances count as one.
  if (glance.saving && last_.saving && glance.saveVersion != last_.saveVersion) ++uploads;
  if (glance.soulTowerPlayed && !soulTowerFirstQuest) soulTowerFirstQuest = glance.questId;
  if (glance.demonHuntPlayed && !demonHuntFirstQuest) demonHuntFirstQuest = glance.questId;
  // Must stay last: every comparison above needs the previous glance.
  last_ = glance;
}

// A singleton that is absent leaves its fields at false, which reads as closed or not running.
RunGlance GlanceAtGame() {
  RunGlance glance;
  glance.battleScene = TopUI::current && PlayDataManager::current;
  if (ResultWindow* result = ResultWindow::current.Get()) {
    glance.resultShown = Shown(result->WindowObject);
    // Read apart from `WindowObject`, since the roulette can show while the result window itself
    // is hidden.
    if (Roulette* roulette = result->rouletteWindow.Get()) glance.rouletteShown = roulette->gameObject().activeInHierarchy();
  }
  if (StageEventUI* events = StageEventUI::current.Get()) {
    glance.dieShown = Shown(events->DieWindow);
    glance.duelShown = Shown(events->PVPResultWindow);
  }
  if (DataServer* data = DataServer::current.Get()) glance.saving = data->GetIsConnect();
  if (ObjectSpawner* director = ObjectSpawner::current.Get()) {
    glance.soulTowerPlayed = director->GetStageMode() == STAGETYPE::SOUL;
    glance.demonHuntPlayed = director->GetStageMode() == STAGETYPE::DEMON;
  }
  glance.questId = PlayDataManager::GetQuestId();
  glance.stageLevel = PlayDataManager::GetStageLevel();
  glance.saveVersion = PlayDataManager::GetSaveFileVr();
  return glance;
}

void RunObserver::Tick(double now) {
  // The tolerance absorbs rounding in the summed frame steps, which could otherwise delay a glance
  // by a frame.
  if (now + 1e-9 < nextGlance_) return;
  nextGlance_ = now + kGlanceEvery;
  tally_.Observe(GlanceAtGame());
}

std::string RunObserver::StatusLine() const {
  // The leading `::` picks the free function; without it this method would call itself forever.
  std::string line = ::StatusLine();
  if (line.empty()) return "scene " + tv::SceneManager::ActiveSceneName();
  line += "  Quest " + tv::text::FormatInt(PlayDataManager::GetQuestId());
  if (PowerManager* power = PowerManager::current.Get(); power && power->TopUIPower)
    line += "  Power " + power->TopUIPower->text;
  DataServer* data = DataServer::current.Get();
  // `&&` binds tighter than `?:`, so a missing client also reads as offline.
  line += data && data->GetIsConnect() ? "  online" : "  offline";
  return line;
}

std::string RunObserver::ProgressLine(double simulated) {
  const auto field = [](const char* name, long long value) { return std::string(" ") + name + "=" + std::to_string(value); };
  constexpr int kMonsterKillAchievement = 2;  // counts every monster killed, never falls
  return "progress t=" + tv::text::FormatFixed(simulated, 3) +
         field("kills", PlayDataManager::GetAchievements(kMonsterKillAchievement)) +
         field("level", PlayDataManager::GetLevel()) + field("maxstage", PlayDataManager::GetMaxStageLevel()) +
         field("quest", PlayDataManager::GetQuestId()) + field("savevr", PlayDataManager::GetSaveFileVr()) +
         field("banned", PlayDataManager::IsBanCheck() ? 1 : 0);
}

std::string RunObserver::Summary(const std::filesystem::path& profile, double simulated, double realSeconds) const {
  const auto count = [](int n) { return tv::text::FormatInt(n); };
  std::string out = "Run over: " + tv::text::FormatFixed(simulated, 0) + " simulated seconds in " +
                    tv::text::FormatFixed(realSeconds, 1) + " real seconds";
  // Skipped at zero real time to avoid dividing by it; 120 simulated over 15 real seconds gives 8.
  if (realSeconds > 0.0) out += " (" + tv::text::FormatFixed(simulated / realSeconds, 0) + " simulated per real second)";
  out += "\n  stages cleared " + count(tally_.stagesCleared) + ", deaths " + count(tally_.deaths) + ", bosses " +
         count(tally_.bosses) + ", quests done " + count(tally_.questsDone) + ", duels " + count(tally_.duels) +
         ", uploads " + count(tally_.uploads) + "\n";
  // Tests presence, not value, so quest 0 prints as "at quest 0" and not as "never".
  const auto firstAt = [&](const std::optional<int>& quest) { return quest ? "at quest " + count(*quest) : std::string("never"); };
  out += "  first played: soul tower " + firstAt(tally_.soulTowerFirstQuest) + ", demon hunt " +
         firstAt(tally_.demonHuntFirstQuest) + "\n";
  out += "  profile: " + profile.string() + "\n";
  out += "  screenshots: " + (tv::Device::DataFolder() / "ScreenShot").string() + "\n";
  return out;
}

}  // namespace tolvarin
