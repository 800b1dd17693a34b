#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "base/Log.h"
#include "platform/prefs/PrefStore.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class PrefStoreFile : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/tv-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    file_ = root_ / "profile" / "prefs.sqlite3";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static unsigned Mode(const fs::path& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  // Direct SQL on the file, for damage the store itself would never write.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  int RowCount() {
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      count = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
  }

  fs::path root_;
  fs::path file_;
};

TEST_F(PrefStoreFile, ValuesSurviveARestart) {
  const std::string awkward = "quote ' \" semicolon; DROP TABLE entries; -- \n\xed\x95\x9c\xea\xb8\x80";
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("int", std::numeric_limits<int>::min());
    store.SetLong("long", 5000000000LL);
    store.SetFloat("float", 0.1f);
    store.SetDouble("double", 0.1 + 0.2);  // not a 15-digit value: must still come back exactly
    store.SetDouble("big", std::numeric_limits<double>::max());
    store.SetString("text", awkward);
    store.SetString("empty", "");
    store.SetInt("gone", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("gone");
    store.SetInt("unsaved-until-exit", 5);
  }  // the destructor saves the rest
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("int"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetLong("long"), 5000000000LL);
  EXPECT_EQ(store.GetFloat("float"), 0.1f);
  EXPECT_EQ(store.GetDouble("double"), 0.1 + 0.2);
  EXPECT_EQ(store.GetDouble("big"), std::numeric_limits<double>::max());
  EXPECT_EQ(store.GetString("text"), awkward);
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("unsaved-until-exit"), 5);
  EXPECT_EQ(store.GetInt("long", -1), -1);  // the type survives too
  EXPECT_EQ(store.size(), 8u);
}

TEST_F(PrefStoreFile, DeleteAllReachesTheFileAndUnsavedChangesDoNot) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.SetInt("lost", 4);
    store.CloseWithoutSave();
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 3);
  EXPECT_FALSE(store.HasKey("lost"));
}

TEST_F(PrefStoreFile, FileAndFolderAreOwnerOnly) {
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetString("k", "v");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Mode(file_.parent_path()), 0700u);
  EXPECT_EQ(Mode(file_), 0600u);
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path p = fs::path(file_.string() + side);
    if (fs::exists(p)) {
      EXPECT_EQ(Mode(p) & 0077, 0u) << p;
    }
  }
}

TEST_F(PrefStoreFile, ExistingLooseFileIsTightened) {
  fs::create_directories(file_.parent_path());
  { std::ofstream(file_).flush(); }
  ::chmod(file_.c_str(), 0644);
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(Mode(file_), 0600u);
}

TEST_F(PrefStoreFile, DamagedFileIsMovedAsideAndReported) {
  struct Case {
    const char* what;
    std::function<void(PrefStoreFile&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         std::ofstream(t.file_) << "this is not a preference store, just some text that is long enough";
       }},
      {"another table shape", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE TABLE entries(key TEXT, data BLOB); INSERT INTO entries VALUES('a', x'00');");
       }},
      // Each of these reads like a store and then refuses every save (or never ends).
      {"a view", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE VIEW entries AS SELECT 'a' AS name, 'int' AS type, '1' AS value;");
       }},
      {"a recursive view", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE VIEW entries(name, type, value) AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
               "SELECT n + 1 FROM r) SELECT 'key' || n, 'int', '1' FROM r;");
       }},
      {"no primary key", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE TABLE entries(name TEXT, type TEXT NOT NULL, value TEXT NOT NULL);"
               "INSERT INTO entries VALUES('a', 'int', '1');");
       }},
      {"an extra NOT NULL column", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE TABLE entries(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL, "
               "owner TEXT NOT NULL); INSERT INTO entries VALUES('a', 'int', '1', 'me');");
       }},
      {"a trigger refusing writes", [](PrefStoreFile& t) {
         fs::create_directories(t.file_.parent_path());
         t.Sql("CREATE TABLE entries(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL);"
               "INSERT INTO entries VALUES('a', 'int', '1');"
               "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'no'); END;");
       }},
      {"truncated", [](PrefStoreFile& t) {
         {
           PrefStore store;
           ASSERT_TRUE(store.Open(t.file_));
           for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
         }
         fs::resize_file(t.file_, fs::file_size(t.file_) / 2);
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    std::error_code ec;
    fs::remove(file_, ec);
    c.damage(*this);
    const auto before = fs::file_size(file_);
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.size(), 0u);
    const fs::path aside = file_.string() + ".damaged-" + std::to_string(n);
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(fs::file_size(aside), before);  // kept as it was
    EXPECT_TRUE(log.Contains("is damaged; moved aside to")) << "log names the move";
    EXPECT_TRUE(log.Contains(aside.string()));
    // The fresh store works.
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save());
    store.CloseWithoutSave();
  }
}

// The store's own table, written by an older build in capitals, is still the store.
TEST_F(PrefStoreFile, TableOfTheSameShapeInOtherCaseIsKept) {
  fs::create_directories(file_.parent_path());
  Sql("CREATE TABLE Entries(NAME text PRIMARY KEY, Type Text NOT NULL, VALUE TEXT NOT NULL);"
      "INSERT INTO Entries VALUES('kept', 'int', '7');");
  LogCapture log;
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("kept"), 7);
  EXPECT_FALSE(log.Contains("damaged"));
}

// A save that fails reports the reason of its first failure, and keeps its changes pending.
TEST_F(PrefStoreFile, FailedSaveLogsItsOwnReason) {
  PrefStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("pending", 1);
  // Another program replaces the table while the store is open: the write cannot be prepared.
  Sql("DROP TABLE entries; CREATE TABLE entries(name TEXT, type TEXT NOT NULL, value TEXT NOT NULL);");
  // The first try finds the change while writing; the next one already at its first prepare,
  // where the second statement's prepare used to overwrite the reason with "not an error".
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count("ON CONFLICT clause does not match"), 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("save failed (prepare): ON CONFLICT clause does not match"));
  EXPECT_FALSE(log.Contains("not an error"));
  EXPECT_TRUE(store.Dirty());
  store.CloseWithoutSave();
}

TEST_F(PrefStoreFile, BadRowsAreSkippedLoggedAndKept) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("good", 1);
  }
  Sql("INSERT INTO entries VALUES('strange', 'complex', '1+2i');"
      "INSERT INTO entries VALUES('broken', 'int', 'twelve');"
      "INSERT INTO entries VALUES('toolong', 'int', '99999999999');");
  {
    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_TRUE(log.Contains("skipped entry \"strange\" with unknown type \"complex\""));
    EXPECT_TRUE(log.Contains("skipped entry \"broken\" whose value does not read as int"));
    EXPECT_TRUE(log.Contains("skipped entry \"toolong\""));
    EXPECT_FALSE(log.Contains("twelve"));  // values are never logged
    store.SetInt("other", 2);
  }
  // Saving other changes leaves the skipped rows in the file.
  EXPECT_EQ(RowCount(), 5);
}

TEST_F(PrefStoreFile, UnusablePathGivesFalseAndAMemoryStore) {
  // A regular file where the profile folder should be: no user, root included, can make it.
  { std::ofstream(root_ / "not-a-folder") << "x"; }
  LogCapture log;
  PrefStore store;
  EXPECT_FALSE(store.Open(root_ / "not-a-folder" / "prefs.sqlite3"));
  EXPECT_FALSE(store.IsOpen());
  store.SetInt("still", 1);
  EXPECT_EQ(store.GetInt("still"), 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("Preference store: cannot create folder"));
}

// A save is one transaction: a process killed while saving leaves the previous state or the
// new one, never a mix. The child saves a large batch that rewrites every old value and adds
// new keys; the parent kills it at spread-out moments and checks what the file then holds.
TEST_F(PrefStoreFile, KilledDuringSaveLeavesAllOrNothing) {
  constexpr int kOld = 2000;
  constexpr int kNew = 60000;
  auto key = [](int i) { return "key" + std::to_string(i); };
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    for (int i = 0; i < kOld; ++i) store.SetString(key(i), "old");
    ASSERT_TRUE(store.Save());
  }
  // How long a save of the batch takes here, to spread the kill moments over it.
  std::chrono::microseconds saveTime{};
  {
    const fs::path probe = root_ / "probe" / "prefs.sqlite3";
    PrefStore store;
    ASSERT_TRUE(store.Open(probe));
    for (int i = 0; i < kNew; ++i) store.SetString(key(i), "new value " + std::to_string(i));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(store.Save());
    saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    store.CloseWithoutSave();
  }

  int sawOld = 0, sawNew = 0;
  constexpr double kAfterTheSave = 3.0;
  for (const double fraction : {0.05, 0.25, 0.5, 0.75, 1.0, kAfterTheSave}) {
    SCOPED_TRACE("kill at " + std::to_string(fraction) + " of the save");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      PrefStore store;
      if (!store.Open(file_)) ::_exit(2);
      for (int i = 0; i < kNew; ++i) store.SetString(key(i), "new value " + std::to_string(i));
      const char go = 'g';
      if (::write(ready[1], &go, 1) != 1) ::_exit(3);
      store.Save();
      store.CloseWithoutSave();
      const char saved = 's';
      if (::write(ready[1], &saved, 1) != 1) ::_exit(4);
      ::pause();  // wait for the kill even when the save has finished
      ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    if (fraction == kAfterTheSave) {
      // However loaded the machine, this round kills only once the save has returned.
      char saved = 0;
      ASSERT_EQ(::read(ready[0], &saved, 1), 1);
    } else {
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(saveTime * fraction));
    }
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_FALSE(log.Contains("damaged"));
    const bool isNew = store.size() == static_cast<size_t>(kNew);
    if (isNew) {
      ++sawNew;
      for (int i = 0; i < kNew; i += 997) ASSERT_EQ(store.GetString(key(i)), "new value " + std::to_string(i));
      ASSERT_EQ(store.GetString(key(kNew - 1)), "new value " + std::to_string(kNew - 1));
    } else {
      ++sawOld;
      ASSERT_EQ(store.size(), static_cast<size_t>(kOld));
      for (int i = 0; i < kOld; ++i) ASSERT_EQ(store.GetString(key(i)), "old") << i;
    }
    // Put the old state back so every round starts alike.
    if (isNew) {
      store.DeleteAll();
      for (int i = 0; i < kOld; ++i) store.SetString(key(i), "old");
      ASSERT_TRUE(store.Save());
    }
  }
  // The last kill comes after the save returned: that one must have kept the batch.
  EXPECT_GE(sawNew, 1);
  std::cout << "rounds with the old state: " << sawOld << ", with the new state: " << sawNew
            << " (save takes " << saveTime.count() / 1000 << " ms)\n";
}

}  // namespace
}  // namespace tv
