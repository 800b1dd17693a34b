#include "app/Runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "app/EmbeddedServers.h"
#include "app/Player.h"
#include "app/ServerPace.h"
#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"
#include "platform/device/Device.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"

namespace tolvarin {
namespace {

constexpr double kStep = tv::Runtime::kDefaultStep;
constexpr double kStatusEvery = 60.0;  // simulated seconds between status lines
constexpr double kSaveEvery = 30.0;    // simulated seconds between store saves

std::string Bar(double fraction, int width) {
  const int filled = static_cast<int>(fraction * width);
  std::string bar = "[";
  for (int i = 0; i < width; ++i) bar += i < filled ? '#' : '.';
  return bar + "]";
}

// At full speed a web reply (the clock's date) must land on the frame after its request,
// whatever the machine's load, or a seeded run would not repeat.
void SettleWebRequests() {
  static bool warned = false;
  if (tv::HttpClient::Global().WaitFinished(std::chrono::seconds(5)) || warned) return;
  warned = true;
  tv::Log::Warning("A web request outlasted a frame by 5 s; this run may not repeat exactly");
}

}  // namespace

bool Runner::PrepareProfile() {
  std::error_code ec;
  std::filesystem::create_directories(options_.profile, ec);
  if (ec) {
    std::fprintf(stderr, "tolvarin: cannot create the profile folder %s: %s\n", options_.profile.c_str(),
                 ec.message().c_str());
    return false;
  }
  // The profile holds the player's progress: readable by its owner only.
  std::filesystem::permissions(options_.profile, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  tv::Device::SetDataFolder(options_.profile);  // screenshots and other files of the game
  if (!tv::Prefs().Open(options_.profile / "prefs.sqlite3")) {
    std::fprintf(stderr, "tolvarin: cannot open the preference store in %s\n", options_.profile.c_str());
    return false;
  }
  return true;
}

void Runner::PrintStatus(double simulated, bool final) {
  if (options_.quiet) return;
  const std::string status = observer_.StatusLine();
  const std::string line = "t=" + tv::text::FormatFixed(simulated, 0) + "s " + status;
  if (terminal_) {
    const double fraction = std::min(1.0, simulated / options_.seconds);
    std::fprintf(stdout, "\r%s %s%s", Bar(fraction, 30).c_str(), line.c_str(), final ? "\n" : "");
  } else {
    std::fprintf(stdout, "%s\n", line.c_str());
  }
  std::fflush(stdout);
}

void Runner::PrintProgress(double simulated) {
  // Flushed at once: a watcher may kill the process right after reading it.
  std::fprintf(stdout, "%s\n", RunObserver::ProgressLine(simulated).c_str());
  std::fflush(stdout);
}

int Runner::Run() {
  terminal_ = isatty(STDOUT_FILENO) == 1;
  tv::Settings settings = tv::Settings::Load(options_.settings);
  if (!options_.language.empty()) settings.language = options_.language;
  if (!settings.language.empty()) tv::Device::SetSystemLanguage(tv::Device::LanguageFromCode(settings.language));
  tv::SetCurrentSettings(settings);
  if (!PrepareProfile()) return 1;
  EmbeddedServers servers;
  if (settings.embeddedServers) {
    // The game servers run in this process, their database beside the player's progress.
    if (!servers.Start(options_.profile, settings)) {
      std::fprintf(stderr, "tolvarin: cannot start the game servers (set servers.embedded to false to use others)\n");
      return 1;
    }
    tv::SetCurrentSettings(settings);
  } else {
    std::string warning;
    options_.speed = SpeedAgainstServersAlone(options_.speed, options_.serversPingEvery, warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  }

  tv::Random::Seed(options_.seed);
  tv::Runtime runtime;
  // Web replies finished on worker threads reach the game at the start of a frame.
  runtime.AddSystem(tv::FramePhase::BeginFrame, "http", [] { tv::HttpClient::Global().Poll(); });
  RegisterGameScenes();
  runtime.LoadScene(kBootSceneName);

  const auto realStart = std::chrono::steady_clock::now();
  double simulated = 0.0;
  double nextStatus = kStatusEvery;
  double nextSave = kSaveEvery;
  double nextProgress = options_.progressEvery;
  if (options_.progressEvery > 0.0) PrintProgress(simulated);
  int exitCode = 0;
  Player player(options_.seed);
  while (simulated + 1e-9 < options_.seconds) {
    runtime.Step(kStep);
    simulated += kStep;
    if (!options_.idle) player.Tick(simulated);
    observer_.Tick(simulated);
    // At full speed, traffic is settled between frames so that a seeded run repeats exactly:
    // after the player's presses, which may send or connect too, and before the next frame
    // takes over what has arrived.
    servers.BetweenFrames(simulated, !options_.speed);
    if (!options_.speed) SettleWebRequests();
    if (simulated + 1e-9 >= nextSave) {
      tv::Prefs().Save();
      nextSave += kSaveEvery;
    }
    if (options_.progressEvery > 0.0 && simulated + 1e-9 >= nextProgress) {
      PrintProgress(simulated);
      nextProgress += options_.progressEvery;
    }
    if (simulated + 1e-9 >= nextStatus) {
      PrintStatus(simulated, false);
      nextStatus += kStatusEvery;
    }
    if (tv::Device::QuitRequested()) {
      tv::Log::Info("The game asked to quit");
      break;
    }
    if (options_.speed) {
      // Never run ahead of real time times the speed: outside replies need real time to come.
      const auto due = realStart + std::chrono::duration<double>(simulated / *options_.speed);
      std::this_thread::sleep_until(due);
    }
  }
  // The closing line, unless the last minute's line has just said the same.
  if (terminal_ || nextStatus - kStatusEvery + 1e-9 < simulated) PrintStatus(simulated, true);
  if (!tv::Prefs().Save()) exitCode = 1;
  servers.Stop();
  if (!options_.quiet) {
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    std::fputs(observer_.Summary(options_.profile, simulated, realSeconds).c_str(), stdout);
    std::fflush(stdout);
  }
  return exitCode;
}

}  // namespace tolvarin
