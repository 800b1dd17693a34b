// The comparison the same-seed scenarios rely on: it must see every differing row, and only those.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProfileCompare.h"

namespace {

namespace fs = std::filesystem;

// Builds pairs of small SQLite files from SQL statements and checks what the profile comparison
// reports for each pair. Write creates one database, folder included, and the test runs it for
// each side that has statements. A table of cases drives the loop: an empty expectation demands an
// empty report, any other must appear somewhere in it. The cases share one folder, which is
// emptied before each of them.
void Write(const fs::path& file, const std::vector<std::string>& statements) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const std::string& sql : statements) ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(ProfileCompare, SeesEveryDifferingRowAndOnlyThose) {
  // A column declared BLOB converts nothing on insert, so '5' stays text and 5 stays an integer.
  // With a numeric or text column type both sides would store the same value and that case would
  // test nothing.
  const std::string table = "CREATE TABLE entries(name TEXT PRIMARY KEY, value BLOB)";
  const std::string rows = "INSERT INTO entries VALUES ('gold', x'0102'), ('level', 'ten')";
  const std::string rowsReversed = "INSERT INTO entries VALUES ('level', 'ten'), ('gold', x'0102')";
  struct Case {
    const char* name;
    std::vector<std::string> first, second;  // empty: no file
    std::string differingRow;                // empty: the two count as the same
  };
  // Insertion order and VACUUM change the file's bytes but not its rows, so those cases expect no
  // difference. In the real-number case, 0.1 + 0.2 is the double 0.30000000000000004, which prints
  // as 0.3 at 15 digits; the report needs 17 to tell the two apart.
  const std::vector<Case> cases = {
      {"same rows, stored in another order", {table, rows}, {table, rowsReversed}, ""},
      {"same rows, one file vacuumed", {table, rows}, {table, rows, "VACUUM"}, ""},
      {"a blob differs in its last byte", {table, rows},
       {table, "INSERT INTO entries VALUES ('gold', x'0103'), ('level', 'ten')"}, "entries: 'gold' | x'0103'"},
      {"a row more", {table, rows}, {table, rows, "INSERT INTO entries VALUES ('gems', NULL)"}, "entries: 'gems' | NULL"},
      {"a table more", {table, rows}, {table, rows, "CREATE TABLE extra(x)"}, "[extra]"},
      {"text against the same digits as a number", {table, "INSERT INTO entries VALUES ('n', '5')"},
       {table, "INSERT INTO entries VALUES ('n', 5)"}, "entries: 'n' | 5"},
      {"a real differs past the digits SQLite prints", {table, "INSERT INTO entries VALUES ('r', 0.1 + 0.2)"},
       {table, "INSERT INTO entries VALUES ('r', 0.3)"}, "entries: 'r' | 0.30000000000000004"},
      {"the file is missing on one side", {table, rows}, {}, "cannot open"},
      {"the file is missing on both sides", {}, {}, ""},
  };
  const fs::path root = fs::temp_directory_path() / ("tolvarin-profile-compare-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files left by the previous case would make CREATE TABLE fail, or stand in for a file that
    // this case wants missing.
    fs::remove_all(root);
    if (!c.first.empty()) Write(root / "a" / "servers.sqlite3", c.first);
    if (!c.second.empty()) Write(root / "b" / "servers.sqlite3", c.second);
    // Both folders exist even when a side has no statements, so the missing-file cases lack the
    // database and not its folder.
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    const std::string difference = tv::test::ProfileDifference(root / "a", root / "b");
    if (c.differingRow.empty()) {
      EXPECT_EQ(difference, "");
    } else {
      // The expectation is a fragment of the report, so the case need not spell out which side the
      // row came from.
      EXPECT_NE(difference.find(c.differingRow), std::string::npos) << difference;
    }
  }
  fs::remove_all(root);
}

}  // namespace
