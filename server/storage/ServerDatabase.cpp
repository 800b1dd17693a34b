/*
 * Keeps the servers' lasting state in one SQLite file: accounts, save records, rankings, arena
 * snapshots, costumes, chat lines and used coupons. Open must succeed first; it sets the file up
 * through OpenFile and, if the file is damaged, moves it aside and tries once more with a new one.
 * After that each query prepares a Statement on the shared db_, binds its values and turns rows
 * into plain structs. Writes that take several steps run inside a Transaction. With no database
 * open, the queries return false, zero or nothing.
 */
#include "server/storage/ServerDatabase.h"

#include <sqlite3.h>

#include <system_error>

#include "base/Log.h"

namespace tv::server {
namespace {

namespace fs = std::filesystem;

// Goes into meta only when the file has no version yet, so raising it leaves the number in an
// existing file as it was.
constexpr int kSchemaVersion = 1;
constexpr int kGroups = 3;

// Runs at each open, so every statement must be harmless on a file that already has it; a column
// added here does not reach tables that exist. The key on (board, sn) is what the score upsert
// conflicts on, and the index on (sn, id) serves the newest-first save lookups. Chat lines carry
// their own nickname and rank, so a later rename leaves old lines alone.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS accounts(
  sn INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  server_group INTEGER NOT NULL,
  nickname TEXT NOT NULL DEFAULT '?',
  ban_code INTEGER);
CREATE TABLE IF NOT EXISTS save_records(
  id INTEGER PRIMARY KEY,
  sn INTEGER NOT NULL REFERENCES accounts(sn),
  version INTEGER NOT NULL,
  record BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS save_records_by_account ON save_records(sn, id);
CREATE TABLE IF NOT EXISTS rankings(
  board INTEGER NOT NULL,
  sn INTEGER NOT NULL REFERENCES accounts(sn),
  score INTEGER NOT NULL,
  PRIMARY KEY(board, sn));
CREATE TABLE IF NOT EXISTS arena_snapshots(
  sn INTEGER PRIMARY KEY REFERENCES accounts(sn),
  snapshot BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS ranking_costumes(
  sn INTEGER PRIMARY KEY REFERENCES accounts(sn),
  costume INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_lines(
  id INTEGER PRIMARY KEY,
  sn INTEGER NOT NULL,
  nickname TEXT NOT NULL,
  rank INTEGER NOT NULL,
  line TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS coupon_uses(
  sn INTEGER PRIMARY KEY REFERENCES accounts(sn));
)sql";

// One prepared statement; values are bound, never spliced into the text.
class Statement {
 public:
  // A failed prepare is logged here and leaves stmt_ null. Bind then does nothing and Row and Run
  // return false, so callers need only check the last step.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      Log::Error(std::string("Server database: cannot prepare a statement: ") + sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::span<const std::uint8_t> bytes) {
    // A zero-length blob must still be a blob, not NULL.
    static const std::uint8_t kEmpty = 0;
    if (stmt_)
      sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there to read.
  bool Row() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  // Runs a statement that returns no rows.
  bool Run() {
    if (!stmt_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Fail();
    return false;
  }
  // Columns count from 0, while Bind indexes count from 1. The column readers may be used only
  // after Row has returned true.
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The text must be fetched before its byte count, because fetching may convert the value and
    // change its length. Using the count also keeps zero bytes inside the text.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  Bytes Blob(int column) const {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    // SQLite gives a null pointer for a zero-length blob too, so an empty blob and NULL both come
    // back as empty Bytes.
    return p ? Bytes(p, p + sqlite3_column_bytes(stmt_, column)) : Bytes();
  }

 private:
  void Fail() { Log::Error(std::string("Server database: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Commits on Commit, rolls back otherwise, so a failed step leaves nothing half-written.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so what a method reads inside the transaction cannot
  // be changed by another connection before it writes. SQLite does not nest BEGIN: a second
  // Transaction on the same handle gets ok() false.
  explicit Transaction(sqlite3* db) : db_(db) { ok_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  ~Transaction() {
    if (ok_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  bool ok() const { return ok_; }
  bool Commit() {
    if (!ok_) return false;
    // Cleared before COMMIT, so the destructor does not follow it with a ROLLBACK.
    ok_ = false;
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_;
  bool ok_ = false;
};

// Appends to the whole file name and keeps the extension: "a.db" with "-wal" gives "a.db-wal", the
// name SQLite itself uses for side files.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// Renames the file to the first free name from .damaged-1 to .damaged-9999, so earlier damaged
// copies are kept. The database must be closed by then. Returns nothing when the rename fails or
// no name is free.
std::optional<fs::path> MoveAside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const fs::path target = WithSuffix(file, ".damaged-" + std::to_string(n));
    if (fs::exists(target, ec)) continue;
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    // A stale log left beside the fresh database would be replayed into it.
    for (std::string_view side : {"-wal", "-shm", "-journal"}) fs::remove(WithSuffix(file, side), ec);
    return target;
  }
  return std::nullopt;
}

// True for boards that keep an account's highest score; the arena board takes the latest one, even
// when it is lower.
bool IsBetterKept(RankingBoard board) { return board != RankingBoard::Arena; }

}  // namespace

ServerDatabase::~ServerDatabase() { Close(); }

void ServerDatabase::Close() {
  // sqlite3_close refuses while statements are alive; that holds here because each Statement is
  // local to one method. The null afterwards is what the other methods test for.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool ServerDatabase::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  Log::Error(std::string("Server database: ") + (error ? error : "unknown error"));
  sqlite3_free(error);
  return false;
}

bool ServerDatabase::Open(const fs::path& folder) {
  Close();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Server database: cannot create the data folder " + folder.string() + ": " + ec.message());
    return false;
  }
  path_ = folder / kFileName;
  bool damaged = false;
  if (OpenFile(damaged)) return true;
  // Only a file that SQLite calls damaged is moved aside. Other failures, such as a locked file,
  // leave it in place, so good data is not replaced by an empty database.
  if (!damaged) return false;
  const std::optional<fs::path> aside = MoveAside(path_);
  if (!aside) {
    Log::Error("Server database: " + path_.string() + " is damaged and cannot be moved aside");
    return false;
  }
  Log::Error("Server database: " + path_.string() + " was not a usable database; kept as " + aside->string() +
             ", starting a new one");
  return OpenFile(damaged);
}

bool ServerDatabase::OpenFile(bool& damaged) {
  damaged = false;
  // Must be asked before opening, since SQLITE_OPEN_CREATE makes the file.
  const bool existed = fs::exists(path_);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which carries the error text and has to be closed.
    Log::Error("Server database: cannot open " + path_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    Close();
    return false;
  }
  // A new file is made readable and writable by its owner alone, before the log is set up, because
  // SQLite gives its side files the database's permissions. An existing file keeps the permissions
  // it has.
  if (!existed) {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
  // Waits up to 1,000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 1000);
  // A write-ahead log with normal syncing: a commit costs no disk flush, and a crash of the
  // program loses nothing committed (a power cut may lose the last moments). This is the first
  // read of the file: a file that is not a database fails here, or at the schema step.
  int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON",
                        nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    Log::Error("Server database: cannot set up " + path_.string() + ": " + sqlite3_errmsg(db_));
    Close();
    return false;
  }
  Statement version(db_, "INSERT OR IGNORE INTO meta(key, value) VALUES ('schema_version', ?1)");
  version.Bind(1, std::int64_t{kSchemaVersion});
  return version.Run();
}

// Looks the e-mail up and, if it is new, adds it under the next serial number, all in one
// transaction, so two callers cannot take the same number. The match is byte for byte. Any early
// return rolls back.
std::optional<Account> ServerDatabase::FindOrCreateAccount(std::string_view email) {
  if (!db_) return std::nullopt;
  Transaction tx(db_);
  if (!tx.ok()) return std::nullopt;
  std::optional<std::int32_t> sn;
  {
    Statement find(db_, "SELECT sn FROM accounts WHERE email = ?1");
    find.Bind(1, email);
    if (find.Row()) sn = static_cast<std::int32_t>(find.Int(0));
  }
  if (!sn) {
    // COALESCE covers the empty table, where MAX is NULL: the first account gets 1.
    Statement next(db_, "SELECT COALESCE(MAX(sn), 0) + 1 FROM accounts");
    if (!next.Row()) return std::nullopt;
    const std::int64_t newSn = next.Int(0);
    // Checked while still 64 bits wide; the cast to 32 bits below would otherwise change the
    // number.
    if (newSn > INT32_MAX) {
      Log::Error("Server database: no serial numbers left");
      return std::nullopt;
    }
    Statement insert(db_, "INSERT INTO accounts(sn, email, server_group) VALUES (?1, ?2, ?3)");
    // Spreads accounts over the groups in turn: serial numbers 1, 2, 3 and 4 get groups 0, 1, 2
    // and 0.
    insert.Bind(1, newSn).Bind(2, email).Bind(3, (newSn - 1) % kGroups);
    if (!insert.Run()) return std::nullopt;
    sn = static_cast<std::int32_t>(newSn);
  }
  if (!tx.Commit()) return std::nullopt;
  return FindAccount(*sn);
}

std::optional<Account> ServerDatabase::FindAccountByEmail(std::string_view email) {
  if (!db_) return std::nullopt;
  std::optional<std::int32_t> sn;
  {
    Statement find(db_, "SELECT sn FROM accounts WHERE email = ?1");
    find.Bind(1, email);
    if (find.Row()) sn = static_cast<std::int32_t>(find.Int(0));
  }
  return sn ? FindAccount(*sn) : std::nullopt;
}

std::optional<Account> ServerDatabase::FindAccount(std::int32_t sn) {
  if (!db_) return std::nullopt;
  // The EXISTS column tells whether the account has at least one save record, without reading any
  // of them.
  Statement find(db_,
                 "SELECT server_group, EXISTS(SELECT 1 FROM save_records WHERE save_records.sn = accounts.sn) "
                 "FROM accounts WHERE sn = ?1");
  find.Bind(1, std::int64_t{sn});
  if (!find.Row()) return std::nullopt;
  return Account{sn, static_cast<std::int32_t>(find.Int(0)), find.Int(1) != 0};
}

bool ServerDatabase::SetNickname(std::int32_t sn, std::string_view nickname) {
  if (!db_) return false;
  Statement update(db_, "UPDATE accounts SET nickname = ?2 WHERE sn = ?1");
  update.Bind(1, std::int64_t{sn}).Bind(2, nickname);
  // An UPDATE that matches no row still succeeds, so the change count is what reveals an unknown
  // account. Setting the same nickname again counts as one change.
  return update.Run() && sqlite3_changes(db_) == 1;
}

std::optional<std::string> ServerDatabase::Nickname(std::int32_t sn) {
  if (!db_) return std::nullopt;
  Statement find(db_, "SELECT nickname FROM accounts WHERE sn = ?1");
  find.Bind(1, std::int64_t{sn});
  if (!find.Row()) return std::nullopt;
  return find.Text(0);
}

bool ServerDatabase::SetBanCode(std::int32_t sn, int code) {
  if (!db_) return false;
  Statement update(db_, "UPDATE accounts SET ban_code = ?2 WHERE sn = ?1");
  update.Bind(1, std::int64_t{sn}).Bind(2, std::int64_t{code});
  return update.Run() && sqlite3_changes(db_) == 1;
}

std::optional<int> ServerDatabase::BanCode(std::int32_t sn) {
  if (!db_) return std::nullopt;
  Statement find(db_, "SELECT ban_code FROM accounts WHERE sn = ?1");
  find.Bind(1, std::int64_t{sn});
  // No such account and an account with a NULL code give the same empty answer. A stored code of 0
  // is still returned as a code.
  if (!find.Row() || find.IsNull(0)) return std::nullopt;
  return static_cast<int>(find.Int(0));
}

bool ServerDatabase::UseCoupon(std::int32_t sn) {
  // OR IGNORE does not cover a foreign key failure, so an unknown account is turned away here
  // instead of ending as a logged error.
  if (!db_ || !FindAccount(sn)) return false;
  Statement insert(db_, "INSERT OR IGNORE INTO coupon_uses(sn) VALUES (?1)");
  insert.Bind(1, std::int64_t{sn});
  // A second use hits the primary key, is ignored and changes 0 rows, so only the first call for
  // an account returns true.
  return insert.Run() && sqlite3_changes(db_) == 1;
}

std::optional<std::int16_t> ServerDatabase::StoreSaveRecord(std::int32_t sn, std::span<const std::uint8_t> record) {
  if (!db_ || !FindAccount(sn)) return std::nullopt;
  Transaction tx(db_);
  if (!tx.ok()) return std::nullopt;
  std::int64_t last = 0;
  {
    // The newest record is found by id, not by version, since versions start over: version 1 may
    // be newer than 32767.
    Statement latest(db_, "SELECT version FROM save_records WHERE sn = ?1 ORDER BY id DESC LIMIT 1");
    latest.Bind(1, std::int64_t{sn});
    if (latest.Row()) last = latest.Int(0);
  }
  // Versions travel as 16-bit numbers: after 32767 they start again at 1 (0 means "never saved").
  const std::int64_t version = last % INT16_MAX + 1;
  // Insert and prune share the transaction, so a failed prune also takes back the new record and
  // the caller gets no version for it.
  Statement insert(db_, "INSERT INTO save_records(sn, version, record) VALUES (?1, ?2, ?3)");
  insert.Bind(1, std::int64_t{sn}).Bind(2, version).Bind(3, record);
  if (!insert.Run()) return std::nullopt;
  // Keeps the account's newest kKeptSaveVersions records, the one just inserted among them, and
  // deletes its older ones.
  Statement prune(db_,
                  "DELETE FROM save_records WHERE sn = ?1 AND id NOT IN "
                  "(SELECT id FROM save_records WHERE sn = ?1 ORDER BY id DESC LIMIT ?2)");
  prune.Bind(1, std::int64_t{sn}).Bind(2, std::int64_t{kKeptSaveVersions});
  if (!prune.Run() || !tx.Commit()) return std::nullopt;
  return static_cast<std::int16_t>(version);
}

std::optional<SaveRecord> ServerDatabase::LatestSaveRecord(std::int32_t sn) {
  if (!db_) return std::nullopt;
  Statement latest(db_, "SELECT version, record FROM save_records WHERE sn = ?1 ORDER BY id DESC LIMIT 1");
  latest.Bind(1, std::int64_t{sn});
  if (!latest.Row()) return std::nullopt;
  return SaveRecord{static_cast<std::int16_t>(latest.Int(0)), latest.Blob(1)};
}

// With 500 stored, a submitted 300 leaves 500 on a board that keeps the best but becomes 300 on
// the arena board. True means the statement ran, not that the score changed.
bool ServerDatabase::SubmitScore(RankingBoard board, std::int32_t sn, std::int64_t score) {
  if (!db_ || !FindAccount(sn)) return false;
  Statement upsert(db_, IsBetterKept(board)
                            ? "INSERT INTO rankings(board, sn, score) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(board, sn) DO UPDATE SET score = MAX(score, excluded.score)"
                            : "INSERT INTO rankings(board, sn, score) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(board, sn) DO UPDATE SET score = excluded.score");
  upsert.Bind(1, std::int64_t{static_cast<int>(board)}).Bind(2, std::int64_t{sn}).Bind(3, score);
  return upsert.Run();
}

std::vector<RankingRow> ServerDatabase::TopRows(RankingBoard board, int count) {
  std::vector<RankingRow> rows;
  // SQLite reads a negative LIMIT as no limit at all, so such counts must stop here.
  if (!db_ || count <= 0) return rows;
  Statement top(db_,
                "SELECT rankings.sn, accounts.nickname, rankings.score FROM rankings "
                "JOIN accounts ON accounts.sn = rankings.sn WHERE board = ?1 "
                "ORDER BY rankings.score DESC, rankings.sn ASC LIMIT ?2");
  top.Bind(1, std::int64_t{static_cast<int>(board)}).Bind(2, std::int64_t{count});
  while (top.Row()) {
    // The place is the number of rows already collected plus one. Equal scores still get different
    // places, the lower serial number first.
    rows.push_back({static_cast<std::int32_t>(top.Int(0)), top.Text(1), top.Int(2), static_cast<int>(rows.size()) + 1});
  }
  return rows;
}

std::optional<RankingRow> ServerDatabase::RowOf(RankingBoard board, std::int32_t sn) {
  if (!db_) return std::nullopt;
  // Counts the rows ahead of this one by the same order TopRows sorts in, so both give the same
  // place; change them together. With 90 points for accounts 2 and 5, account 5 has one row ahead
  // and is placed 2.
  Statement row(db_,
                "SELECT accounts.nickname, mine.score, "
                "(SELECT COUNT(*) FROM rankings AS other WHERE other.board = mine.board AND "
                "(other.score > mine.score OR (other.score = mine.score AND other.sn < mine.sn))) + 1 "
                "FROM rankings AS mine JOIN accounts ON accounts.sn = mine.sn WHERE mine.board = ?1 AND mine.sn = ?2");
  row.Bind(1, std::int64_t{static_cast<int>(board)}).Bind(2, std::int64_t{sn});
  if (!row.Row()) return std::nullopt;
  return RankingRow{sn, row.Text(0), row.Int(1), static_cast<int>(row.Int(2))};
}

bool ServerDatabase::SetCostume(std::int32_t sn, int costume) {
  if (!db_ || !FindAccount(sn)) return false;
  Statement upsert(db_,
                   "INSERT INTO ranking_costumes(sn, costume) VALUES (?1, ?2) "
                   "ON CONFLICT(sn) DO UPDATE SET costume = excluded.costume");
  upsert.Bind(1, std::int64_t{sn}).Bind(2, std::int64_t{costume});
  return upsert.Run();
}

int ServerDatabase::Costume(std::int32_t sn) {
  if (!db_) return 0;
  Statement find(db_, "SELECT costume FROM ranking_costumes WHERE sn = ?1");
  find.Bind(1, std::int64_t{sn});
  // 0 also stands for an account with no stored costume.
  return find.Row() ? static_cast<int>(find.Int(0)) : 0;
}

bool ServerDatabase::StoreArenaSnapshot(std::int32_t sn, std::span<const std::uint8_t> snapshot) {
  if (!db_ || !FindAccount(sn)) return false;
  // One snapshot is kept per account; a new one replaces it.
  Statement upsert(db_,
                   "INSERT INTO arena_snapshots(sn, snapshot) VALUES (?1, ?2) "
                   "ON CONFLICT(sn) DO UPDATE SET snapshot = excluded.snapshot");
  upsert.Bind(1, std::int64_t{sn}).Bind(2, snapshot);
  return upsert.Run();
}

std::optional<Bytes> ServerDatabase::ArenaSnapshot(std::int32_t sn) {
  if (!db_) return std::nullopt;
  Statement find(db_, "SELECT snapshot FROM arena_snapshots WHERE sn = ?1");
  find.Bind(1, std::int64_t{sn});
  // No row means no snapshot was stored, which differs from a stored empty one: that comes back as
  // empty Bytes.
  if (!find.Row()) return std::nullopt;
  return find.Blob(0);
}

std::vector<std::int32_t> ServerDatabase::ArenaSnapshotOwners() {
  std::vector<std::int32_t> owners;
  if (!db_) return owners;
  Statement all(db_, "SELECT sn FROM arena_snapshots ORDER BY sn");
  while (all.Row()) owners.push_back(static_cast<std::int32_t>(all.Int(0)));
  return owners;
}

std::optional<std::int64_t> ServerDatabase::AddChatLine(std::int32_t sn, std::string_view nickname, std::int32_t rank,
                                                        std::string_view line) {
  if (!db_) return std::nullopt;
  Transaction tx(db_);
  if (!tx.ok()) return std::nullopt;
  Statement insert(db_, "INSERT INTO chat_lines(sn, nickname, rank, line) VALUES (?1, ?2, ?3, ?4)");
  insert.Bind(1, std::int64_t{sn}).Bind(2, nickname).Bind(3, std::int64_t{rank}).Bind(4, line);
  if (!insert.Run()) return std::nullopt;
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  Statement prune(db_, "DELETE FROM chat_lines WHERE id <= ?1");
  prune.Bind(1, id - kKeptChatLines);
  if (!prune.Run() || !tx.Commit()) return std::nullopt;
  return id;
}

std::vector<ChatLine> ServerDatabase::RecentChatLines(int count) {
  std::vector<ChatLine> lines;
  if (!db_ || count <= 0) return lines;
  // The inner query picks the newest lines, the outer one puts them back in reading order: of ids
  // 1 to 10, a count of 3 gives 8, 9, 10.
  Statement recent(db_,
                   "SELECT id, sn, nickname, rank, line FROM "
                   "(SELECT * FROM chat_lines ORDER BY id DESC LIMIT ?1) ORDER BY id ASC");
  recent.Bind(1, std::int64_t{count});
  while (recent.Row()) {
    lines.push_back({recent.Int(0), static_cast<std::int32_t>(recent.Int(1)), recent.Text(2),
                     static_cast<std::int32_t>(recent.Int(3)), recent.Text(4)});
  }
  return lines;
}

}  // namespace tv::server
