// The runner, online with its embedded game servers at full speed, killed with SIGKILL at seeded
// random moments and started again on the same profile, twenty times. Each start must find
// both stores whole (nothing moved aside, no entry refused), no suspension, and at least the
// progress the killed run had 30 simulated seconds before it died.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/clock/ClockServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kPlayTime = 1798675200;  // 2027-01-01 00:00:00 UTC
constexpr int kKills = 20;
constexpr double kMayLose = 30.0;  // simulated seconds of progress a kill may cost
constexpr double kLastRun = 35.0;  // the start after the last kill plays this long to its end

// One "progress" line of the runner: what its store held at simulated time t of that run.
struct Progress {
  double t = 0.0;
  long long kills = 0, level = 0, maxstage = 0, quest = 0, banned = 0;
};

std::optional<Progress> ParseProgress(const std::string& line) {
  if (line.rfind("progress ", 0) != 0) return std::nullopt;
  Progress p;
  int found = 0;
  std::istringstream fields(line.substr(9));
  std::string field;
  while (fields >> field) {
    const auto eq = field.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = field.substr(0, eq), value = field.substr(eq + 1);
    if (name == "t") p.t = std::stod(value), ++found;
    for (auto [key, slot] : {std::pair{"kills", &p.kills}, {"level", &p.level}, {"maxstage", &p.maxstage},
                             {"quest", &p.quest}, {"banned", &p.banned}}) {
      if (name == key) *slot = std::stoll(value), ++found;
    }
  }
  return found == 6 ? std::optional(p) : std::nullopt;
}

// Every counter of `now` is at least that of `then`; the names of those that fell otherwise.
std::string Fallen(const Progress& then, const Progress& now) {
  std::string out;
  for (auto [name, a, b] : {std::tuple{"kills", then.kills, now.kills}, {"level", then.level, now.level},
                            {"maxstage", then.maxstage, now.maxstage}, {"quest", then.quest, now.quest}}) {
    if (b < a) out += std::string(name) + " " + std::to_string(a) + " -> " + std::to_string(b) + "; ";
  }
  return out;
}

// The runner as a child process: its standard output read line by line through a pipe, its
// log (standard error) in a file.
class RunnerProcess {
 public:
  RunnerProcess(const std::vector<std::string>& args, const fs::path& log) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(TOLVARIN_RUNNER));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The test's settings file says everything: no address from the test's own environment.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "TOLVARIN_", 9) != 0) env.push_back(*e);
    }
    env.push_back(nullptr);
    if (posix_spawn(&pid_, TOLVARIN_RUNNER, &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err);
    out_ = out[0];
  }
  ~RunnerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  // The next line of standard output; empty once the pipe has closed or nothing came for a
  // long while (a hung runner fails the test instead of stalling it).
  std::optional<std::string> NextLine() {
    for (;;) {
      if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 300'000) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  // The exit status as the shell would give it (128 + signal for a killed process).
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Opens a copy of a database file with its write-ahead log (so the game is still the first to
// open the real one) and runs SQLite's full check: "ok" for a whole file.
std::string CheckCopy(const fs::path& file, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path copy = scratch / file.filename();
  for (const char* side : {"", "-wal"}) {
    fs::path from = file;
    from += side;
    fs::path to = copy;
    to += side;
    if (fs::exists(from)) fs::copy_file(from, to);
  }
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return result;
}

// Accounts the game servers hold as suspended.
int SuspendedAccounts(const fs::path& database) {
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM accounts WHERE ban_code IS NOT NULL", -1, &query, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
      count = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return count;
}

// Log lines of a start that did not find its stores whole, or that raised a suspension.
std::string Trouble(const fs::path& log) {
  static constexpr const char* kSigns[] = {
      "damaged",              // a store moved aside
      "not a usable database",  // the servers' database moved aside
      "skipped entry",        // a stored entry that no longer reads
      "failed its check",     // an enciphered entry refused
      "cannot read",          "save failed", "account suspended", "Suspended account", "The game asked to quit",
  };
  std::ifstream in(log);
  std::string out, line;
  while (std::getline(in, line)) {
    for (const char* sign : kSigns) {
      if (line.find(sign) != std::string::npos) {
        out += line + "\n";
        break;
      }
    }
  }
  return out;
}

class KillRestartScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-kill-restart-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(clock_.Start());
    settingsFile_ = root_ / "settings.json";
    std::ofstream(settingsFile_) << "{\"clock_url\": \"" << clock_.url()
                                 << "\", \"http\": {\"allow_loopback_plain\": true}, \"servers\": {\"embedded\": true}}\n";
    profile_ = root_ / "profile";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  std::vector<std::string> Args(double seconds, int run) const {
    return {"--seconds", std::to_string(seconds), "--speed", "max", "--seed", std::to_string(26 + run), "--quiet",
            "--progress-every", "1", "--profile", profile_.string(), "--settings", settingsFile_.string()};
  }
  fs::path Log(int run) const { return root_ / ("run-" + std::to_string(run) + ".log"); }

  fs::path root_, settingsFile_, profile_;
  tv::server::ClockServer clock_;
};

TEST_F(KillRestartScenario, EveryRestartKeepsItsStoresAndAllButTheLastHalfMinute) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> killAt(0.5, 45.0);       // simulated seconds into a run
  std::uniform_int_distribution<int> afterLineMicros(0, 20'000);  // where between two lines it lands
  std::optional<Progress> mustKeep;  // what the next start must find at least
  long long firstKills = -1, finalKills = -1;

  for (int run = 0; run <= kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", log " + Log(run).string());
    const bool last = run == kKills;  // the last run plays to its end
    clock_.SetFixedTime(kPlayTime + 120 * run);
    const double target = killAt(random);
    RunnerProcess runner(Args(last ? kLastRun : 1000.0, run), Log(run));
    ASSERT_TRUE(runner.started());

    std::vector<Progress> seen;
    bool killed = false;
    while (const auto line = runner.NextLine()) {
      const auto progress = ParseProgress(*line);
      if (!progress) continue;
      if (seen.empty()) {
        // Read from the store before the first frame: what the previous run left.
        if (mustKeep) {
          EXPECT_EQ(Fallen(*mustKeep, *progress), "")
              << "lost more than " << kMayLose << " s: below what the killed run had at t=" << mustKeep->t;
        }
        if (firstKills < 0) firstKills = progress->kills;
      } else {
        EXPECT_EQ(Fallen(seen.back(), *progress), "") << "progress fell during the run at t=" << progress->t;
      }
      EXPECT_EQ(progress->banned, 0) << "suspended at t=" << progress->t;
      seen.push_back(*progress);
      if (!last && !killed && progress->t >= target) {
        std::this_thread::sleep_for(std::chrono::microseconds(afterLineMicros(random)));
        runner.Kill();
        killed = true;  // what it wrote before it died is still read
      }
    }
    if (!killed) {
      EXPECT_EQ(runner.Wait(), 0) << "the run failed";
    }
    ASSERT_FALSE(seen.empty()) << "no progress line";
    EXPECT_TRUE(last || killed) << "a run ended before its kill";
    if (last) {
      EXPECT_GE(seen.back().t, kLastRun - 1e-6) << "the last start did not play to its end";
    }
    EXPECT_EQ(Trouble(Log(run)), "");
    if (HasFailure()) return;

    // The kill may cost what the run did in its last 30 s: the next start must find at least
    // what the run had reported by then (its own start, if it died sooner).
    finalKills = seen.back().kills;
    std::printf("run %2d: %s at t=%.0f s with %lld kills, level %lld, stage %lld, quest %lld\n", run,
                last ? "ended" : "killed", seen.back().t, seen.back().kills, seen.back().level, seen.back().maxstage,
                seen.back().quest);
    const double died = seen.back().t;
    mustKeep = seen.front();
    for (const Progress& p : seen) {
      if (p.t <= died - kMayLose + 1e-6) mustKeep = p;
    }
    for (const char* file : {"prefs.sqlite3", "servers.sqlite3"}) {
      if (!fs::exists(profile_ / file)) continue;  // killed before the first start made it
      EXPECT_EQ(CheckCopy(profile_ / file, root_ / "check"), "ok") << file << " after the kill";
    }
  }
  EXPECT_EQ(SuspendedAccounts(profile_ / "servers.sqlite3"), 0);
  EXPECT_GT(finalKills, firstKills) << "no progress kept over all the restarts";
}

}  // namespace
