// Two simulated hours of the runner from a fresh profile, online against its embedded game
// servers at full speed, played by the runner's player as a person would: the quest chain
// gets past the first menus, the stage rises, bosses, a field dungeon and a duel are fought,
// the nickname window is answered and the name reaches the servers and the chat, and the data
// server accepts the uploads. The same run once more with the same seed leaves
// the same stores and server databases. Then a second fresh device signed in with the same
// e-mail gets the record back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/net/SaveRecord.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "server/clock/ClockServer.h"
#include "server/storage/ServerDatabase.h"
#include "tests/support/ProfileCompare.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kPlayTime = 1798675200;  // 2027-01-01 00:00:00 UTC
constexpr double kWholeRun = 7200.0;
constexpr int kSeed = 26;
// The bottom menu's first entries open at quests 6, 12, 18 and 20.
constexpr int kQuestPastFirstUnlocks = 20;
// The quest indices from which the dungeon menu's soul-tower and demon-hunt tabs are unlocked.
constexpr int kSoulTowerOpens = 38;
constexpr int kDemonHuntOpens = 68;
constexpr int kStageWellAboveOne = 5;
// Long enough for a fresh device to sign in, get its record and start the battle scene (about
// 5 s), short enough that the idle hero has hunted a monster or two at most.
constexpr double kRestoreRun = 8.0;

// The simulated seconds of the long run. The sanitizer trees run every test and play many times
// slower (two hours would take a quarter of an hour there), so they build this test with a
// shorter run: it still uploads, repeats and restores, but is too short for the two hours' goals.
#ifdef TOLVARIN_SHORT_LONG_RUN
constexpr double kRunSeconds = TOLVARIN_SHORT_LONG_RUN;
#else
constexpr double kRunSeconds = kWholeRun;
#endif

// The latest record of `sn` as the data server hands it back at sign-in, decoded by the
// client's own reader: version, serial number and nickname ahead of the fixed fields.
std::optional<save_record::LoadedRecord> ServerRecord(const fs::path& profile, std::int32_t sn) {
  tv::server::ServerDatabase db;
  if (!db.Open(profile)) return std::nullopt;
  const std::optional<tv::server::SaveRecord> saved = db.LatestSaveRecord(sn);
  if (!saved) return std::nullopt;
  // The stored bytes: version (2), nickname (2 + n), sn (4), then the fixed fields.
  Corrow::CPacket stored;
  stored.overwrite(saved->record, 0);
  stored.pop_int16();
  const std::string nickname = stored.pop_string();
  stored.pop_int32();
  Corrow::CPacket reply;
  reply.set_protocol(Corrow::SAVE_LOADDATA_REQ);
  reply.push(std::uint8_t{1});
  reply.push(saved->version);
  reply.push(sn);
  reply.push(std::string_view(nickname));
  for (size_t i = static_cast<size_t>(stored.position()); i < saved->record.size(); ++i) reply.push(saved->record[i]);
  reply.record_size();
  Corrow::CPacket received(reply.buffer(), nullptr);
  received.pop_protocol_id();
  received.pop_byte();
  save_record::DecodeResult decoded = save_record::DecodeLoadReply(received);
  if (!decoded.record) ADD_FAILURE() << "the stored record does not decode: " << decoded.problem;
  return decoded.record;
}

// The quest at which the run's summary says `stage` was first played ("first played: soul tower
// at quest 40, demon hunt never"); nullopt when it never was.
std::optional<int> FirstPlayedAt(const std::string& log, const std::string& stage) {
  const std::string mark = stage + " at quest ";
  const size_t at = log.rfind(mark);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(log.c_str() + at + mark.size());
}

class WholeRunScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-whole-run-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The web clock is a loopback one with a fixed date, so no outside reply can make runs differ.
    ASSERT_TRUE(clock_.Start());
    clock_.SetFixedTime(kPlayTime);
    settings_ = root_ / "settings.json";
    std::ofstream(settings_) << "{\"clock_url\": \"" << clock_.url()
                             << "\", \"http\": {\"allow_loopback_plain\": true}, \"servers\": {\"embedded\": true}}\n";
  }
  void TearDown() override {
    tv::Prefs().CloseWithoutSave();
    fs::remove_all(root_);
  }

  fs::path Profile(const std::string& name) const { return root_ / name; }

  // The runner on `profile` for `seconds` at full speed; its output goes to profile.log.
  int Play(const std::string& profile, double seconds, const std::string& extra = {}) const {
    const std::string command = "env -u TOLVARIN_CLOCK_URL -u TOLVARIN_SERVERS_EMBEDDED -u TOLVARIN_SIGNIN_EMAIL " +
                                std::string(TOLVARIN_RUNNER) + extra + " --seconds " + std::to_string(seconds) +
                                " --speed max --seed " + std::to_string(kSeed) + " --profile '" +
                                Profile(profile).string() + "' --settings '" + settings_.string() + "' > '" +
                                (root_ / (profile + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  // Why a run failed: the end of its output.
  std::string LogTail(const std::string& profile) const {
    std::ifstream in(root_ / (profile + ".log"));
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.substr(all.size() > 3000 ? all.size() - 3000 : 0);
  }
  void OpenStore(const std::string& profile) {
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(Profile(profile) / "prefs.sqlite3"));
  }

  fs::path root_, settings_;
  tv::server::ClockServer clock_;
};

TEST_F(WholeRunScenario, TwoHoursOnlineReachTheGoalsRepeatWithOneSeedAndComeBackOnASecondDevice) {
  const double seconds = kRunSeconds;
  // The run and its repeat play side by side: each has its own profile and servers.
  int firstExit = -1, againExit = -1;
  std::thread again([&] { againExit = Play("again", seconds); });
  firstExit = Play("first", seconds);
  again.join();
  ASSERT_EQ(firstExit, 0) << LogTail("first");
  ASSERT_EQ(againExit, 0) << LogTail("again");

  // What the first device stored, and what the data server holds for it.
  OpenStore("first");
  const int sn = PlayDataManager::GetSN();
  ASSERT_GE(sn, 1) << "the device never signed in";
  const int quest = PlayDataManager::GetQuestId();
  const int stage = PlayDataManager::GetStageLevel();
  const int bestStage = PlayDataManager::GetMaxStageLevel();
  const int flow = PlayDataManager::GetStageFlow();
  const std::int16_t storedVersion = PlayDataManager::GetSaveFileVr();
  const std::string nickname = PlayDataManager::GetUserName();
  tv::Prefs().CloseWithoutSave();
  std::optional<tv::server::RankingRow> arenaRow, stageRow;
  std::optional<std::string> accountName;
  std::vector<std::string> chatNames;
  {
    tv::server::ServerDatabase db;
    ASSERT_TRUE(db.Open(Profile("first")));
    arenaRow = db.RowOf(tv::server::RankingBoard::Arena, sn);
    stageRow = db.RowOf(tv::server::RankingBoard::Stage, sn);
    accountName = db.Nickname(sn);
    for (const tv::server::ChatLine& line : db.RecentChatLines(50)) chatNames.push_back(line.nickname);
  }
  const std::optional<save_record::LoadedRecord> record = ServerRecord(Profile("first"), sn);
  ASSERT_TRUE(record.has_value()) << "the data server holds no record of the device";
  EXPECT_GE(record->version, 1);
  EXPECT_EQ(storedVersion, record->version) << "the device took the version of its last accepted upload";
  EXPECT_EQ(record->sn, sn);

  EXPECT_GE(bestStage, 1) << "no stage boss was beaten";
  // The player met the quest locks: each locked stage was first played once its quest came (the
  // soul tower's own quest can only be done in it).
  const std::string summary = LogTail("first");
  ASSERT_NE(summary.find("first played: "), std::string::npos) << summary;
  const std::optional<int> soulAt = FirstPlayedAt(summary, "soul tower");
  const std::optional<int> demonAt = FirstPlayedAt(summary, "demon hunt");
  if (soulAt) EXPECT_GE(*soulAt, kSoulTowerOpens) << "the soul tower was played under its lock";
  if (demonAt) EXPECT_GE(*demonAt, kDemonHuntOpens) << "the demon hunt was played under its lock";
  if (quest > kSoulTowerOpens + 1) EXPECT_TRUE(soulAt.has_value()) << "past the soul-tower quest without the tower";
  const bool wholeRun = seconds >= kWholeRun;
  if (wholeRun) {
    EXPECT_GE(stage, kStageWellAboveOne) << "the stored stage level hardly rose";
    EXPECT_GE(record->progress[3], kStageWellAboveOne) << "the uploaded best stage hardly rose";
    EXPECT_GE(flow, 1) << "no field dungeon was cleared";
    EXPECT_GE(quest, kQuestPastFirstUnlocks) << "the quest chain stopped before the first menus opened";
    EXPECT_TRUE(arenaRow.has_value()) << "no duel reached the ranking server";

    // The name the player registered, wherever the servers show it.
    EXPECT_NE(nickname, "?") << "the nickname window was never answered";
    EXPECT_FALSE(nickname.empty());
    EXPECT_EQ(accountName, nickname) << "the account on the server";
    EXPECT_EQ(record->nickname, nickname) << "the uploaded record";
    ASSERT_TRUE(stageRow.has_value());
    EXPECT_EQ(stageRow->nickname, nickname) << "the stage ranking row";
    if (arenaRow) EXPECT_EQ(arenaRow->nickname, nickname) << "the arena ranking row";
    EXPECT_NE(std::find(chatNames.begin(), chatNames.end(), nickname), chatNames.end()) << "no chat line carries the name";
  }

  EXPECT_EQ(tv::test::ProfileDifference(Profile("first"), Profile("again")), "") << "the two runs of one seed differ";

  // A second fresh device signed in with the same e-mail, against the same servers: the
  // server's database goes along, the device's store starts empty.
  fs::create_directories(Profile("second"));
  fs::copy_file(Profile("first") / tv::server::ServerDatabase::kFileName,
                Profile("second") / tv::server::ServerDatabase::kFileName);
  ASSERT_EQ(Play("second", kRestoreRun, " --idle"), 0) << LogTail("second");
  OpenStore("second");
  EXPECT_EQ(PlayDataManager::GetSN(), sn) << "the same e-mail is the same account";
  EXPECT_EQ(PlayDataManager::GetUserName(), record->nickname);
  EXPECT_EQ(PlayDataManager::GetMaxStageLevel(), record->progress[3]);
  EXPECT_EQ(PlayDataManager::GetStageFlow(), record->progress[4]);
  EXPECT_EQ(PlayDataManager::GetGem(), record->gem);
  // An idle hero still hunts, and a quest whose goal is met moves on: these only grow from the
  // restored values (a fresh device starts at level 1, quest 0 and no gold).
  EXPECT_GE(PlayDataManager::GetLevel(), record->progress[1]);
  EXPECT_GE(PlayDataManager::GetQuestId(), record->progress[5]);
  EXPECT_GE(PlayDataManager::GetGold(), record->currencies[0]);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

}  // namespace
