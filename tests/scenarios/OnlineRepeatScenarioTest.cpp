// The runner at full speed with its embedded game servers, run twice from a fresh profile with
// the same seed: both runs leave the same player store and the same server database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/clock/ClockServer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kPlayTime = 1798675200;  // 2027-01-01 00:00:00 UTC

// Every row of every table, in a fixed order, as text: what the file holds, whatever its pages.
std::string Dump(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open " + file.string();
  }
  std::string out;
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  for (const std::string& table : tables) {
    out += "[" + table + "]\n";
    sqlite3_stmt* rows = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(rows); ++c) {
        const auto* text = sqlite3_column_blob(rows, c);
        out.append(text ? static_cast<const char*>(text) : "NULL", text ? sqlite3_column_bytes(rows, c) : 4);
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return out;
}

class OnlineRepeatScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-online-repeat-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(clock_.Start());
    clock_.SetFixedTime(kPlayTime);
    settingsFile_ = root_ / "settings.json";
    std::ofstream(settingsFile_) << "{\"clock_url\": \"" << clock_.url()
                                 << "\", \"http\": {\"allow_loopback_plain\": true}, \"servers\": {\"embedded\": true}}\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  int Play(const std::string& profile) {
    const std::string command = "env -u TOLVARIN_CLOCK_URL -u TOLVARIN_SERVERS_EMBEDDED " + std::string(TOLVARIN_RUNNER) +
                                " --seconds 90 --speed max --seed 7 --quiet --profile '" + (root_ / profile).string() +
                                "' --settings '" + settingsFile_.string() + "' > '" + (root_ / (profile + ".log")).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }

  fs::path root_, settingsFile_;
  tv::server::ClockServer clock_;
};

TEST_F(OnlineRepeatScenario, SameSeedSameStoreAndSameServerDatabase) {
  ASSERT_EQ(Play("first"), 0);
  ASSERT_EQ(Play("second"), 0);
  const fs::path database = "servers.sqlite3";
  ASSERT_TRUE(fs::exists(root_ / "first" / database));
  EXPECT_EQ(Dump(root_ / "first" / database), Dump(root_ / "second" / database));
  EXPECT_EQ(Dump(root_ / "first" / "prefs.sqlite3"), Dump(root_ / "second" / "prefs.sqlite3"));
}

}  // namespace
