#include "platform/prefs/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "platform/text/NumberText.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

sqlite3* Db(void* db) { return static_cast<sqlite3*>(db); }

constexpr std::string_view TypeName(PrefStore::ValueType type) {
  switch (type) {
    case PrefStore::ValueType::Int: return "int";
    case PrefStore::ValueType::Long: return "long";
    case PrefStore::ValueType::Float: return "float";
    case PrefStore::ValueType::Double: return "double";
    case PrefStore::ValueType::String: return "string";
  }
  return "string";
}

std::optional<PrefStore::ValueType> TypeFromName(std::string_view name) {
  for (auto type : {PrefStore::ValueType::Int, PrefStore::ValueType::Long, PrefStore::ValueType::Float,
                    PrefStore::ValueType::Double, PrefStore::ValueType::String}) {
    if (TypeName(type) == name) return type;
  }
  return std::nullopt;
}

// Names and type texts from a damaged file may be anything; keep log lines short and printable.
std::string Printable(std::string_view text, size_t limit = 64) {
  std::string out;
  for (char c : text.substr(0, limit)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  if (text.size() > limit) out += "...";
  return out;
}

// Creates the missing folders of `folder` readable by the owner only; folders that already
// exist are the user's and are left as they are.
bool EnsureFolder(const fs::path& folder) {
  if (folder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  std::vector<fs::path> missing;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Preference store: cannot create folder \"" + folder.string() + "\": " + ec.message());
    return false;
  }
  for (const auto& p : missing) ::chmod(p.c_str(), 0700);
  return true;
}

// SQLite would create the file with the process umask; the store holds player data, so the
// file is created (or tightened) to owner read and write before SQLite opens it.
bool EnsureOwnerOnlyFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Preference store: cannot open \"" + file.string() + "\": " +
               std::error_code(errno, std::generic_category()).message());
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && (info.st_mode & 0077) != 0) ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // Runs a statement that returns no rows and makes it ready for new bindings.
  bool Run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

// SQL names and type names compare without regard to ASCII case.
bool SameIdentifier(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What stands under the store's table name in a file.
enum class TableShape { Missing, Ours, Other };

// The store's table is exactly entries(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT
// NOT NULL) with no triggers. Anything else under that name (a view, which may never end; a
// table without the key or with a column no save fills; a trigger that refuses the writes)
// would take no save, so it is named in `why` and treated as damage.
TableShape CheckTableShape(sqlite3* db, std::string& why) {
  {
    Statement kind(db, "SELECT type FROM sqlite_schema WHERE name = 'entries' COLLATE NOCASE");
    if (!kind.ok()) {
      why = "its schema cannot be read";
      return TableShape::Other;
    }
    if (sqlite3_step(kind.get()) != SQLITE_ROW) return TableShape::Missing;
    const std::string_view type = ColumnText(kind.get(), 0);
    if (type != "table") {
      why = "\"entries\" is a " + Printable(type, 16) + ", not the store's table";
      return TableShape::Other;
    }
  }
  struct Column {
    std::string_view name;
    bool notNull;
    int keyPosition;
  };
  static constexpr Column kColumns[] = {{"name", false, 1}, {"type", true, 0}, {"value", true, 0}};
  Statement columns(db, "PRAGMA table_xinfo(entries)");
  if (!columns.ok()) {
    why = "its table's columns cannot be read";
    return TableShape::Other;
  }
  size_t count = 0;
  while (sqlite3_step(columns.get()) == SQLITE_ROW) {
    sqlite3_stmt* row = columns.get();
    const bool expected = count < std::size(kColumns);
    if (expected) {
      const Column& want = kColumns[count];
      const bool nameMatches = SameIdentifier(ColumnText(row, 1), want.name);
      const bool typeMatches = SameIdentifier(ColumnText(row, 2), "TEXT");
      // The key column may also carry NOT NULL; the value columns must.
      const bool notNullMatches = want.notNull ? sqlite3_column_int(row, 3) != 0 : true;
      const bool keyMatches = sqlite3_column_int(row, 5) == want.keyPosition;
      const bool plain = sqlite3_column_int(row, 6) == 0;  // not a generated or hidden column
      if (!nameMatches || !typeMatches || !notNullMatches || !keyMatches || !plain) {
        why = "its table's column " + text::FormatInt(static_cast<int>(count) + 1) + " (\"" +
              Printable(ColumnText(row, 1), 32) + "\") is not the store's";
        return TableShape::Other;
      }
    }
    ++count;
  }
  if (count != std::size(kColumns)) {
    why = "its table has " + text::FormatInt(static_cast<int>(count)) + " columns, not 3";
    return TableShape::Other;
  }
  Statement triggers(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'entries' COLLATE NOCASE");
  if (!triggers.ok() || sqlite3_step(triggers.get()) != SQLITE_ROW || sqlite3_column_int(triggers.get(), 0) != 0) {
    why = "its table has triggers";
    return TableShape::Other;
  }
  return TableShape::Ours;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// Keeps the damaged file (and its write-ahead log) for inspection under a fresh name.
std::optional<fs::path> MoveAside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const fs::path target = WithSuffix(file, ".damaged-" + text::FormatInt(n));
    if (fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec)) continue;
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    for (std::string_view side : {"-wal", "-shm"}) {
      const fs::path sideFile = WithSuffix(file, side);
      if (!fs::exists(sideFile, ec)) continue;
      fs::rename(sideFile, WithSuffix(target, side), ec);
      // A stale log left beside the fresh store would be replayed into it.
      if (ec) fs::remove(sideFile, ec);
    }
    return target;
  }
  return std::nullopt;
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
  if (db_) {
    Save();
    CloseDb();
  }
}

void PrefStore::CloseDb() {
  if (db_) sqlite3_close_v2(Db(db_));
  db_ = nullptr;
}

void PrefStore::CloseWithoutSave() { CloseDb(); }

bool PrefStore::Open(const fs::path& file) {
  if (db_) {
    Save();
    CloseDb();
  }
  path_ = file;
  if (!EnsureFolder(file.parent_path()) || !EnsureOwnerOnlyFile(file)) return false;
  bool damaged = false;
  if (OpenFile(file, damaged)) return true;
  if (!damaged) return false;
  const auto target = MoveAside(file);
  if (!target) {
    Log::Error("Preference store \"" + file.string() + "\" is damaged and could not be moved aside");
    return false;
  }
  Log::Error("Preference store \"" + file.string() + "\" is damaged; moved aside to \"" + target->string() +
             "\"; starting with an empty store");
  if (!EnsureOwnerOnlyFile(file)) return false;
  damaged = false;
  return OpenFile(file, damaged);
}

bool PrefStore::OpenFile(const fs::path& file, bool& damaged) {
  entries_.clear();
  changed_.clear();
  clearAll_ = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_ = db;
  auto fail = [&](std::string_view what, int code) {
    damaged = IsDamageCode(code);
    if (!damaged) {
      Log::Error("Preference store \"" + file.string() + "\": " + std::string(what) + ": " +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    }
    CloseDb();
    return false;
  };
  if (rc != SQLITE_OK) return fail("cannot open", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // The file may have been edited outside the game: nothing in it may change the schema behind
  // the store's back, and nothing its schema names (views, triggers) may call functions with
  // side effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));

  // Write-ahead logging makes each save one atomic commit; FULL syncs each commit so a power
  // cut after a save keeps it too.
  {
    Statement journal(db, "PRAGMA journal_mode=WAL");
    if (!journal.ok()) return fail("cannot read", journal.rc());
    rc = sqlite3_step(journal.get());
    if (rc != SQLITE_ROW) return fail("cannot read", rc);
    if (ColumnText(journal.get(), 0) != "wal") {
      Log::Warning("Preference store \"" + file.string() + "\": write-ahead log not available; using a rollback journal");
    }
  }
  if (!Exec(db, "PRAGMA synchronous=FULL")) return fail("cannot configure", sqlite3_errcode(db));
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return fail("cannot check", check.rc());
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail("cannot check", rc);
    if (ColumnText(check.get(), 0) != "ok") return fail("integrity check failed", SQLITE_CORRUPT);
  }
  std::string why;
  switch (CheckTableShape(db, why)) {
    case TableShape::Ours: break;
    case TableShape::Missing:
      if (!Exec(db, "CREATE TABLE entries(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)")) {
        return fail("cannot create the table", sqlite3_errcode(db));
      }
      break;
    case TableShape::Other:
      Log::Warning("Preference store \"" + file.string() + "\" is not a store: " + why);
      return fail("not a store", SQLITE_CORRUPT);
  }
  if (!LoadEntries(damaged)) {
    CloseDb();
    return false;
  }
  return true;
}

bool PrefStore::LoadEntries(bool& damaged) {
  sqlite3* db = Db(db_);
  Statement select(db, "SELECT name, type, value FROM entries");
  if (!select.ok()) {
    // The table exists with another shape: this is not our store.
    damaged = true;
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
      Log::Warning("Preference store: skipped an entry without a name");
      continue;
    }
    const std::string_view name = ColumnText(row, 0);
    const std::string_view typeName = ColumnText(row, 1);
    const std::string_view value = ColumnText(row, 2);
    const auto type = TypeFromName(typeName);
    if (!type) {
      Log::Warning("Preference store: skipped entry \"" + Printable(name) + "\" with unknown type \"" +
                   Printable(typeName, 16) + "\"");
      continue;
    }
    Entry entry{*type, 0, 0.0, {}};
    bool parsed = true;
    switch (*type) {
      case ValueType::Int: {
        const auto v = text::ParseInt(value);
        parsed = v.has_value();
        entry.integer = v.value_or(0);
        break;
      }
      case ValueType::Long: {
        const auto v = text::ParseLong(value);
        parsed = v.has_value();
        entry.integer = v.value_or(0);
        break;
      }
      case ValueType::Float: {
        const auto v = text::ParseFloat(value);
        parsed = v.has_value();
        entry.real = v.value_or(0.0f);
        break;
      }
      case ValueType::Double: {
        const auto v = text::ParseDouble(value);
        parsed = v.has_value();
        entry.real = v.value_or(0.0);
        break;
      }
      case ValueType::String: entry.text = std::string(value); break;
    }
    if (!parsed) {
      // The value itself is not logged: it may be player data.
      Log::Warning("Preference store: skipped entry \"" + Printable(name) + "\" whose value does not read as " +
                   std::string(TypeName(*type)));
      continue;
    }
    entries_.insert_or_assign(std::string(name), std::move(entry));
  }
  if (rc != SQLITE_DONE) {
    damaged = IsDamageCode(rc);
    if (!damaged) Log::Error("Preference store \"" + path_.string() + "\": cannot read: " + sqlite3_errmsg(db));
    entries_.clear();
    return false;
  }
  return true;
}

bool PrefStore::Save() {
  if (!db_) {
    // Nothing to persist to; an in-memory store is always "saved".
    changed_.clear();
    clearAll_ = false;
    return true;
  }
  if (!Dirty()) return true;
  sqlite3* db = Db(db_);
  // The message is read at once: any later call (another prepare, the rollback) replaces it.
  auto fail = [&](std::string_view what) {
    const std::string message = sqlite3_errmsg(db);
    Exec(db, "ROLLBACK");
    Log::Error("Preference store \"" + path_.string() + "\": save failed (" + std::string(what) + "): " + message);
    return false;
  };
  if (!Exec(db, "BEGIN IMMEDIATE")) return fail("begin");
  {
    if (clearAll_ && !Exec(db, "DELETE FROM entries")) return fail("clear");
    Statement upsert(db,
                     "INSERT INTO entries(name, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(name) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (!upsert.ok()) return fail("prepare");
    Statement remove(db, "DELETE FROM entries WHERE name = ?1");
    if (!remove.ok()) return fail("prepare");
    for (const std::string& key : changed_) {
      const auto it = entries_.find(key);
      if (it == entries_.end()) {
        remove.BindText(1, key);
        if (!remove.Run()) return fail("delete");
        continue;
      }
      const Entry& e = it->second;
      std::string value;
      switch (e.type) {
        case ValueType::Int: value = text::FormatInt(static_cast<int>(e.integer)); break;
        case ValueType::Long: value = text::FormatLong(e.integer); break;
        case ValueType::Float: value = text::FormatRoundTrip(static_cast<float>(e.real)); break;
        case ValueType::Double: value = text::FormatRoundTrip(e.real); break;
        case ValueType::String: break;
      }
      upsert.BindText(1, key);
      upsert.BindText(2, TypeName(e.type));
      upsert.BindText(3, e.type == ValueType::String ? std::string_view(e.text) : std::string_view(value));
      if (!upsert.Run()) return fail("write");
    }
  }
  if (!Exec(db, "COMMIT")) return fail("commit");
  changed_.clear();
  clearAll_ = false;
  return true;
}

const PrefStore::Entry* PrefStore::Find(std::string_view key, ValueType type) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.type == type ? &it->second : nullptr;
}

void PrefStore::MarkChanged(std::string_view key) {
  if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void PrefStore::Put(std::string_view key, Entry entry) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = std::move(entry);
  } else {
    entries_.emplace(std::string(key), std::move(entry));
  }
  MarkChanged(key);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const Entry* e = Find(key, ValueType::Int);
  return e ? static_cast<int>(e->integer) : defaultValue;
}
long long PrefStore::GetLong(std::string_view key, long long defaultValue) const {
  const Entry* e = Find(key, ValueType::Long);
  return e ? e->integer : defaultValue;
}
float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const Entry* e = Find(key, ValueType::Float);
  return e ? static_cast<float>(e->real) : defaultValue;
}
double PrefStore::GetDouble(std::string_view key, double defaultValue) const {
  const Entry* e = Find(key, ValueType::Double);
  return e ? e->real : defaultValue;
}
std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return std::string(GetStringView(key, defaultValue));
}
std::string_view PrefStore::GetStringView(std::string_view key, std::string_view defaultValue) const {
  const Entry* e = Find(key, ValueType::String);
  return e ? std::string_view(e->text) : defaultValue;
}

void PrefStore::SetInt(std::string_view key, int v) { Put(key, Entry{ValueType::Int, v, 0.0, {}}); }
void PrefStore::SetLong(std::string_view key, long long v) { Put(key, Entry{ValueType::Long, v, 0.0, {}}); }
void PrefStore::SetFloat(std::string_view key, float v) { Put(key, Entry{ValueType::Float, 0, v, {}}); }
void PrefStore::SetDouble(std::string_view key, double v) { Put(key, Entry{ValueType::Double, 0, v, {}}); }
void PrefStore::SetString(std::string_view key, std::string_view v) {
  const auto it = entries_.find(key);
  if (it != entries_.end() && it->second.type == ValueType::String) {
    it->second.text.assign(v);  // reuses the buffer of a value written again
    MarkChanged(key);
    return;
  }
  Put(key, Entry{ValueType::String, 0, 0.0, std::string(v)});
}

bool PrefStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PrefStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  MarkChanged(key);
}

void PrefStore::DeleteAll() {
  entries_.clear();
  changed_.clear();
  clearAll_ = true;
}

namespace {
// The log is touched before the store is built, so the log outlives the store at exit and the
// final save may still report a failure.
struct ProcessPrefs {
  ProcessPrefs() { Log::Debug("process preference store ready"); }
  PrefStore store;
};
}  // namespace

PrefStore& Prefs() {
  static ProcessPrefs prefs;
  return prefs.store;
}

}  // namespace tv
