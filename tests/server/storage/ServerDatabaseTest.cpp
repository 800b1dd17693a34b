/*
 * Exercises the server database through its public calls, from accounts, saves and rankings to
 * chat and recovery of a damaged file. The fixture hands each test an open `db` whose file lies in
 * `folder_`, and the tests fill it themselves, so serial numbers can be predicted from 1. Where
 * the interface cannot show or produce a state, a test closes `db` and works on the file with
 * plain sqlite3 calls or a file stream. Opening it again then shows what the database makes of the
 * changed file.
 */
#include "server/storage/ServerDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "tests/server/DatabaseInFolder.h"

namespace tv::server {
namespace {

namespace fs = std::filesystem;

class ServerDatabaseTest : public DatabaseInFolder {
 protected:
  // Acts as a server restart: whatever was held only in memory is gone, so later reads must come
  // from the file. A failed ASSERT here leaves only this helper, not the calling test.
  void Reopen() {
    db.Close();
    ASSERT_TRUE(db.Open(folder_));
  }
  // Writes straight into the file, as another program or an older version might have.
  void RawSql(const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.FilePath().c_str(), &raw), SQLITE_OK);
    // EXPECT rather than ASSERT, so that a failed statement still reaches the close below. The
    // error text belongs to the handle and has to be read before that.
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
  }

};

// The rows depend on their order, because each new address takes the next serial number. The
// second field runs 0, 1, 2 and starts over, which here is (sn - 1) % 3: number 4 gets 0 and
// number 6 gets 2. The repeated address uses up no number, so the capital-letter one gets 5.
TEST_F(ServerDatabaseTest, AccountsGetSerialNumbersAndGroupsInTurn) {
  const struct {
    const char* email;
    Account expected;
  } cases[] = {
      {"a@example.com", {1, 0, false}},
      {"b@example.com", {2, 1, false}},
      {"c@example.com", {3, 2, false}},
      {"d@example.com", {4, 0, false}},
      {"a@example.com", {1, 0, false}},  // the same e-mail is the same account
      {"A@example.com", {5, 1, false}},  // e-mails are compared exactly
      {"x'); DROP TABLE accounts; --", {6, 2, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(db.FindOrCreateAccount(c.email), c.expected) << c.email;
  // Finding number 6 again shows that the quote and the SQL after it were stored as plain text and
  // the table is still there.
  EXPECT_EQ(db.FindOrCreateAccount("x'); DROP TABLE accounts; --")->sn, 6);
  EXPECT_FALSE(db.FindAccount(99));
}

TEST_F(ServerDatabaseTest, SaveRecordsGetIncreasingVersionsAndOnlyTheLatestAreKept) {
  const std::int32_t sn = db.FindOrCreateAccount("p@example.com")->sn;
  EXPECT_FALSE(db.LatestSaveRecord(sn));
  // Goes two past the limit so that old versions must be dropped while the numbers keep rising.
  // With a limit of 5 it would store versions 1 to 7 and find 7 as the latest.
  for (int i = 1; i <= ServerDatabase::kKeptSaveVersions + 2; ++i) {
    // The first byte tells the versions apart; the zero and 0xff bytes would be cut or changed if
    // the record were handled as text.
    const Bytes record = {static_cast<std::uint8_t>(i), 0, 0xff};
    EXPECT_EQ(db.StoreSaveRecord(sn, record), i);
  }
  const auto latest = db.LatestSaveRecord(sn);
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->version, ServerDatabase::kKeptSaveVersions + 2);
  EXPECT_EQ(latest->record, (Bytes{static_cast<std::uint8_t>(ServerDatabase::kKeptSaveVersions + 2), 0, 0xff}));
  EXPECT_TRUE(db.FindAccount(sn)->hasSave);
  EXPECT_EQ(db.StoreSaveRecord(sn, Bytes{}), ServerDatabase::kKeptSaveVersions + 3);
  // SQLite returns a null pointer for a zero-length blob, so a reader has to go by the row's
  // presence, not by the pointer.
  EXPECT_EQ(db.LatestSaveRecord(sn)->record, Bytes{});  // an empty record stays a record

  db.Close();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.FilePath().c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  // Counts the whole table without a WHERE, which works because this test has only one account.
  sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM save_records", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), ServerDatabase::kKeptSaveVersions);
  // The statement must go first: sqlite3_close refuses to close a connection that still has one
  // open.
  sqlite3_finalize(count);
  sqlite3_close(raw);
}

// 32767 is the largest signed 16-bit number, so the next version is 1 and not 32768. The second
// store matters too: if the next number came from the highest one ever stored, 32767 would be
// found again and the answer would be 1 instead of 2.
TEST_F(ServerDatabaseTest, SaveVersionStartsAgainAtOneAfterTheSixteenBitLimit) {
  const std::int32_t sn = db.FindOrCreateAccount("p@example.com")->sn;
  ASSERT_EQ(db.StoreSaveRecord(sn, Bytes{1}), 1);
  db.Close();
  RawSql("UPDATE save_records SET version = 32767");
  Reopen();
  EXPECT_EQ(db.StoreSaveRecord(sn, Bytes{2}), 1);
  EXPECT_EQ(db.StoreSaveRecord(sn, Bytes{3}), 2);
}

// No account is created here, so number 7 belongs to nobody. Each write has to report that in its
// result instead of leaving a row without an owner.
TEST_F(ServerDatabaseTest, WritesForUnknownAccountsAreRefused) {
  EXPECT_FALSE(db.StoreSaveRecord(7, Bytes{1}));
  EXPECT_FALSE(db.SubmitScore(RankingBoard::Stage, 7, 10));
  EXPECT_FALSE(db.StoreArenaSnapshot(7, Bytes{1}));
  EXPECT_FALSE(db.SetNickname(7, "x"));
  EXPECT_FALSE(db.SetBanCode(7, 3));
}

// Covers ties, missing names and the different rules of the boards. Equal scores still get
// separate places: a and c both have 50 and take 2 and 3. Account c never set a nickname and is
// listed as "?".
TEST_F(ServerDatabaseTest, RankingsOrderPlacesAndKeepTheBestScore) {
  const std::int32_t a = db.FindOrCreateAccount("a@example.com")->sn;
  const std::int32_t b = db.FindOrCreateAccount("b@example.com")->sn;
  const std::int32_t c = db.FindOrCreateAccount("c@example.com")->sn;
  ASSERT_TRUE(db.SetNickname(a, "Ann"));
  ASSERT_TRUE(db.SetNickname(b, "B'o\"b"));
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Stage, a, 50));
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Stage, b, 70));
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Stage, c, 50));
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Stage, b, 20));  // a worse stage score does not replace the best
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Arena, a, 1200));
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Arena, a, 1150));  // a rating can fall

  EXPECT_EQ(db.TopRows(RankingBoard::Stage, 10),
            (std::vector<RankingRow>{{b, "B'o\"b", 70, 1}, {a, "Ann", 50, 2}, {c, "?", 50, 3}}));
  EXPECT_EQ(db.TopRows(RankingBoard::Stage, 1).size(), 1u);
  // Asked for alone, a row must carry the same place as in the full list.
  EXPECT_EQ(db.RowOf(RankingBoard::Stage, c), (RankingRow{c, "?", 50, 3}));
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, a)->score, 1150);
  // An account without a score on a board has no row there, rather than a row with zero.
  EXPECT_FALSE(db.RowOf(RankingBoard::Boss, a));
  EXPECT_TRUE(db.TopRows(RankingBoard::Boss, 10).empty());
}

TEST_F(ServerDatabaseTest, ChatKeepsTheLatestLinesInOrder) {
  for (int i = 0; i < ServerDatabase::kKeptChatLines + 5; ++i) {
    ASSERT_TRUE(db.AddChatLine(1, "Ann", i, "line " + std::to_string(i)));
  }
  // Lines are numbered from 0, so with a limit of N the last one is N + 4 and the latest three are
  // N + 2 to N + 4. They come back oldest first.
  const auto lines = db.RecentChatLines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.front().line, "line " + std::to_string(ServerDatabase::kKeptChatLines + 2));
  EXPECT_EQ(lines.back().line, "line " + std::to_string(ServerDatabase::kKeptChatLines + 4));
  EXPECT_LT(lines[0].id, lines[1].id);
  EXPECT_EQ(db.RecentChatLines(10000).size(), static_cast<size_t>(ServerDatabase::kKeptChatLines));
}

TEST_F(ServerDatabaseTest, ARestartKeepsEverything) {
  const std::int32_t sn = db.FindOrCreateAccount("keep@example.com")->sn;
  ASSERT_TRUE(db.SetNickname(sn, "Keeper"));
  ASSERT_TRUE(db.SetBanCode(sn, 101));
  ASSERT_TRUE(db.StoreSaveRecord(sn, Bytes{9, 8, 7}));
  // This score does not fit in 32 bits, so it also shows that scores stay 64-bit on the way to the
  // file and back.
  ASSERT_TRUE(db.SubmitScore(RankingBoard::Boss, sn, 12345678901LL));
  ASSERT_TRUE(db.StoreArenaSnapshot(sn, Bytes{1, 2}));
  ASSERT_TRUE(db.AddChatLine(sn, "Keeper", 4, "hello"));
  Reopen();
  EXPECT_EQ(db.FindOrCreateAccount("keep@example.com"), (Account{sn, 0, true}));
  EXPECT_EQ(db.Nickname(sn), "Keeper");
  EXPECT_EQ(db.BanCode(sn), 101);
  EXPECT_EQ(db.LatestSaveRecord(sn)->record, (Bytes{9, 8, 7}));
  EXPECT_EQ(db.RowOf(RankingBoard::Boss, sn)->score, 12345678901LL);
  EXPECT_EQ(db.ArenaSnapshot(sn), (Bytes{1, 2}));
  EXPECT_EQ(db.ArenaSnapshotOwners(), std::vector<std::int32_t>{sn});
  ASSERT_EQ(db.RecentChatLines(5).size(), 1u);
  EXPECT_EQ(db.RecentChatLines(5)[0], (ChatLine{1, sn, "Keeper", 4, "hello"}));
}

TEST_F(ServerDatabaseTest, DamagedFileIsMovedAsideAndANewOneStarts) {
  // Closed before the file is overwritten, so that the open connection has no part in what happens
  // to the planted text.
  db.Close();
  { std::ofstream(folder_ / ServerDatabase::kFileName, std::ios::trunc) << "this is not a database, not at all....."; }
  // Must exist before Open, which is the call that logs the message.
  LogCapture log;
  ASSERT_TRUE(db.Open(folder_));
  EXPECT_TRUE(log.Contains("was not a usable database; kept as"));
  EXPECT_TRUE(fs::exists(folder_ / (std::string(ServerDatabase::kFileName) + ".damaged-1")));
  // Serial number 1 shows that the replacement starts empty.
  EXPECT_EQ(db.FindOrCreateAccount("new@example.com")->sn, 1);
}

}  // namespace
}  // namespace tv::server
