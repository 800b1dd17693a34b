// The README's way of playing against tolvarin-server run alone: the server pinging every real
// second and the runner told so, at the runner's default speed of 8, for a simulated hour. Not
// one connection may be dropped by the game's watchdog on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/server/online/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

#ifdef TOLVARIN_SHORT_LONG_RUN
// Starts the server as its own process, writes a settings file with the ports it reports, and runs
// the runner against it through the shell. The verdict comes from the exit codes and from counting
// telltale phrases in both logs. The build can set another run length through the macro.
constexpr int kRunSeconds = TOLVARIN_SHORT_LONG_RUN;
#else
// At speed 8 this takes at least 3600 / 8 = 450 real seconds.
constexpr int kRunSeconds = 3600;
#endif

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

TEST(RunnerAgainstServerAlone, AtSpeedEightKeepsItsConnectionsForASimulatedHour) {
  char pattern[] = "/tmp/tv-runner-alone-XXXXXX";
  // mkdtemp writes the final name into the array it is given, so the pattern must be writable and
  // is read as the folder afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "data");
  {
    // The inner block ends the server's lifetime before its log is read below.
    servertest::ServerProcess server(TOLVARIN_SERVER, root / "data", {{"--ping-every", "1"}, 0, root / "server.log"});
    const auto ports = server.Ports();
    ASSERT_EQ(ports.size(), 4u);
    const fs::path settings = root / "settings.json";
    std::ofstream(settings) << "{\"servers\": {\"embedded\": false, \"login_host\": \"127.0.0.1\", "
                            << "\"group_hosts\": [\"127.0.0.1\", \"127.0.0.1\", \"127.0.0.1\"], \"ports\": {"
                            << "\"login\": " << ports.at("login") << ", \"data\": " << ports.at("data")
                            << ", \"ranking\": " << ports.at("ranking") << ", \"chat\": " << ports.at("chat")
                            << "}}, \"clock_url\": \"http://127.0.0.1:9/\", \"http\": {\"allow_loopback_plain\": true}}\n";
    const fs::path log = root / "run.log";
    // One real second between pings is eight simulated seconds at this speed, so the runner is
    // told the interval as well as the server.
    const std::string command = "env -u TOLVARIN_CLOCK_URL " + std::string(TOLVARIN_RUNNER) +
                                " --seconds " + std::to_string(kRunSeconds) + " --speed 8 --servers-ping-every 1 --quiet --profile '" +
                                (root / "profile").string() + "' --settings '" + settings.string() + "' > '" +
                                log.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string run = ReadAll(log);
    EXPECT_EQ(Count(run, "heard nothing for a watchdog period"), 0);
    EXPECT_EQ(Count(run, "running at speed"), 0);  // the runner was not slowed down
    // The server is stopped after the runner has exited, so its shutdown cannot cut a connection
    // still in use.
    EXPECT_EQ(server.Stop(), 0);
  }
  const std::string serverLog = ReadAll(root / "server.log");
  // A failure prints at most the first 2000 characters of the log.
  EXPECT_EQ(Count(serverLog, "closed:"), 0) << serverLog.substr(0, 2000);
  // With an error code passed in, a failed cleanup does not throw and fail the test.
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
