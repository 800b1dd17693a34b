// The data-server client's logic with its requests recorded: the save cycle's timing, the save
// record and its frame, the load reply and the restore (and what a damaged one must not do),
// the coupon, suspension and update replies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "game/net/SaveRecord.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/PowerSaveMode.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/RecordingClients.h"

namespace {

using nettest::RecordingData;
using nettest::SentFrame;
using nettest::ServerFrame;
using PDM = PlayDataManager;

// The account's serial number on the device. It leads the first-save frame and the load request,
// is the third field of the save record, and a load reply naming another number, such as kSn + 1,
// is refused.
constexpr int kSn = 4711;
// Must stay a number that no server group uses, since a client that found a group would open a
// real connection cycle beside the calls the tests make by hand.
constexpr int kNoGroup = 9;

// Runs a recording client against an in-memory store. Nothing arrives by itself: a test calls
// on_connected, steps the world's clock, and hands replies over with Deliver, then reads the
// store, the message box, the scene flag and the recorded frames.
class DataServerTest : public ::testing::Test {
 protected:
  DataServerTest() {
    // The network has to be in place before a test makes its first client.
    ServerMain::UseNetwork(&network);
    // Loading the logo scene only counts here, so a test can tell a reload from moving on through
    // SceneLoader.
    tv::SceneManager::Register("0.Logo", [this] { ++logoLoads; });
    PDM::SetSN(kSn);
    PDM::SetEmail("ann@example.com");
    // No server group: the clients stay idle, without a connection or a watchdog.
    PDM::SetDataServerNum(kNoGroup);
    // Both objects are the observers of a reply's outcome: box holds the text and whether it was
    // shown, loader holds the flag that the sign-in may go on.
    box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  }
  // The network is a member and dies after this body, so the static pointer is cleared first. The
  // power-save flag is static as well and would stretch the save interval of the next test.
  ~DataServerTest() override {
    ServerMain::UseNetwork(nullptr);
    PowerSaveMode::isOpen = false;
  }

  // The client stays unconnected until on_connected is called, so tests can examine it in that
  // state too. With loadOnly set, connecting asks for the record instead of starting the save
  // cycle.
  RecordingData* MakeClient(bool loadOnly = false) { return nettest::MakeRecordingData(loadOnly); }
  RecordingData* Connected() {
    RecordingData* client = MakeClient();
    client->on_connected();
    return client;
  }
  // A load-only client that has asked for the account's record.
  RecordingData* AskingForRecord() {
    // The request goes out inside on_connected, so the returned client is already owed exactly one
    // load reply.
    RecordingData* client = MakeClient(true);
    client->on_connected();
    return client;
  }

  // The save record uploaded now, as the data server would hand it back in a load reply.
  SentFrame RecordNow() {
    // Reuses the current client, which must have been made by MakeClient because the cast is
    // unchecked. Otherwise it connects a new one, and that client stays current afterwards, so
    // callers destroy it before they make a load-only client.
    RecordingData* client = DataServer::current ? static_cast<RecordingData*>(DataServer::current.Get()) : Connected();
    client->SAVE_USERDATA_REQ_SEND();
    // An upload must really have gone out, or back() would read an empty list. That needs a store
    // with a player in it and a nickname short enough for the frame.
    return client->Of(Corrow::SAVE_USERDATA_REQ).back();
  }
  // Turns an uploaded record into the server's answer. The record starts with version, nickname
  // and serial number; the reply starts with result, version, serial number and nickname.
  // Everything after that is the same in both, so it is copied unread. The optional damage
  // function changes the finished bytes and is told the nickname's length, because all later
  // offsets shift with it.
  static Corrow::CPacket LoadReply(const SentFrame& record, std::uint8_t result, std::int16_t version, int sn,
                                   const std::function<void(Corrow::CPacket::Buffer&, int nameBytes)>& damage = {}) {
    Corrow::CPacket saved = record.Read();
    saved.pop_int16();
    const std::string nickname = saved.pop_string();
    saved.pop_int32();
    // The position after the three leading fields, 12 bytes plus the nickname: 4 of header, 2 of
    // version, 2 of name count and 4 of serial number. In the reply the same data starts one byte
    // later, because of the result byte.
    const int tail = saved.position();
    Corrow::CPacket reply = ServerFrame(Corrow::SAVE_LOADDATA_REQ, [&](Corrow::CPacket& f) {
      f.push(result);
      f.push(version);
      f.push(std::int32_t{sn});
      f.push(std::string_view(nickname));
      // Copying byte by byte keeps the numbers exactly as the client encoded them, so a restore is
      // tested against the client's own format and not against a second encoder.
      for (int i = tail; i < record.size; ++i) f.push(record.buffer[i]);
    });
    if (!damage) return reply;
    // Damage is done to a copy of the whole frame, header included, so a case can falsify the
    // length field as well as the contents.
    Corrow::CPacket::Buffer bytes = reply.buffer();
    damage(bytes, static_cast<int>(nickname.size()));
    return Corrow::CPacket(bytes, nullptr);
  }
  // Goes straight to on_recv, past the network, so the reply has been handled when this returns
  // and a test can check its effects without a step.
  static void Deliver(DataServer& client, Corrow::CPacket msg) { client.on_recv(msg); }

  // Declared first, so the world exists before the constructor body creates objects in it, and it
  // is destroyed after the other members.
  rewardtest::World world;
  nettest::FakeNetwork network;
  LobbyMsg* box = nullptr;
  SceneLoader* loader = nullptr;
  int logoLoads = 0;
};

// Seconds after `from` at which each frame of `protocol` went.
std::vector<float> Times(const RecordingData& client, std::int16_t protocol, float from) {
  // A frame's time is on the same clock as `from`, which the tests take from Time::unscaledTime,
  // so the differences are seconds of simulated time.
  std::vector<float> out;
  for (const SentFrame& f : client.Of(protocol)) out.push_back(f.when - from);
  return out;
}

// The save timer starts at 190 and uploads at 200, which puts the first record 10 seconds after
// the connect. Each upload starts a full interval again: 10, 210, 410. The run of 420 seconds ends
// before a fourth at 610.
TEST_F(DataServerTest, ConnectedClientSendsFirstSaveAtOneSecondAndRecordsAtTenThenEvery200) {
  RecordingData* client = MakeClient();
  world.RunSeconds(3.0);
  EXPECT_TRUE(client->sent.empty());
  // Taken after three idle seconds. The first upload still comes 10 seconds after this moment, not
  // 7, so the timer must stand still while there is no connection.
  const float connectedAt = tv::Time::unscaledTime();
  client->on_connected();
  EXPECT_TRUE(client->IsConnecting);
  world.RunSeconds(420.0);
  const std::vector<float> first = Times(*client, Corrow::SAVE_FIRST_REQ, connectedAt);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NEAR(first[0], 1.0f, 0.05f);
  const std::vector<float> saves = Times(*client, Corrow::SAVE_USERDATA_REQ, connectedAt);
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_NEAR(saves[0], 10.0f, 0.05f);
  EXPECT_NEAR(saves[1], 210.0f, 0.05f);
  EXPECT_NEAR(saves[2], 410.0f, 0.05f);
  Corrow::CPacket firstSave = client->Of(Corrow::SAVE_FIRST_REQ)[0].Read();
  EXPECT_EQ(firstSave.pop_int32(), kSn);
  EXPECT_EQ(firstSave.pop_int16(), 3);
}

// With the cover open the interval is 600 seconds instead of 200. The same 420 seconds that gave
// three records above therefore give one.
TEST_F(DataServerTest, PowerSaveCoverStretchesTheIntervalAndAddSaveTimerAdvancesIt) {
  PowerSaveMode::isOpen = true;
  RecordingData* client = Connected();
  const float connectedAt = tv::Time::unscaledTime();
  world.RunSeconds(420.0);
  const std::vector<float> saves = Times(*client, Corrow::SAVE_USERDATA_REQ, connectedAt);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_NEAR(saves[0], 410.0f, 0.05f);  // 190 + 410 = 600

  // The manual save's 200 seconds upload at once only when the timer already stood at 400.
  struct Case {
    float timer;
    size_t uploadsNextFrame;
  } cases[] = {{400.0f, 1}, {399.0f, 0}};
  // The timer is set by hand for each case: 400 + 200 reaches 600 and uploads in the next frame,
  // while 399 + 200 = 599 plus one short frame stays below it.
  for (const Case& c : cases) {
    client->sent.clear();
    client->SendTimer = c.timer;
    client->AddSaveTimer(200.0f);
    world.Step();
    EXPECT_EQ(client->Of(Corrow::SAVE_USERDATA_REQ).size(), c.uploadsNextFrame) << c.timer;
  }
}

// A purchase report pulls the timer forward so that the record follows soon after it. From 3 it
// jumps to 198, which leaves 2 seconds to the upload at 200 instead of 197.
TEST_F(DataServerTest, CashReportBringsTheRecordCloser) {
  RecordingData* client = Connected();
  client->SendTimer = 3.0f;
  client->SAVE_CASH_BUY_REQ_SEND(30);
  EXPECT_FLOAT_EQ(client->SendTimer, 198.0f);
  ASSERT_EQ(client->Of(Corrow::SAVE_CASH_BUY_REQ).size(), 1u);
  EXPECT_EQ(client->Of(Corrow::SAVE_CASH_BUY_REQ)[0].Read().pop_int32(), 30);
  const float reportedAt = tv::Time::unscaledTime();
  world.RunSeconds(2.5);
  const std::vector<float> saves = Times(*client, Corrow::SAVE_USERDATA_REQ, reportedAt);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_NEAR(saves[0], 2.0f, 0.05f);
}

// Covers both ways of having no connection. Before the connect, every request is dropped and
// AddSaveTimer leaves the timer at its starting 190. After a disconnect the cycle stops as well.
TEST_F(DataServerTest, NothingGoesWhileNotConnectedOrOnceTheConnectionWent) {
  RecordingData* client = MakeClient();
  client->SAVE_USERDATA_REQ_SEND();
  client->SAVE_CASH_BUY_REQ_SEND(5);
  client->SN_USER_BAN_REQ_SEND(3);
  client->SAVE_COUPON_REQ_SEND();
  client->AddSaveTimer(50.0f);
  EXPECT_TRUE(client->sent.empty());
  EXPECT_FLOAT_EQ(client->SendTimer, 190.0f);

  client->on_connected();
  client->on_Disconnected();
  EXPECT_FALSE(client->IsConnecting);
  // Fifteen seconds go past the 10 second mark at which a connected client would have uploaded.
  world.RunSeconds(15.0);
  EXPECT_TRUE(client->Of(Corrow::SAVE_USERDATA_REQ).empty());
}

TEST_F(DataServerTest, AnEmptyStoreIsNeverUploaded) {
  // This also removes the serial number, which is put back so that the missing player data is the
  // one reason left for holding the record back.
  tv::Prefs().DeleteAll();
  PDM::SetSN(kSn);
  RecordingData* client = Connected();
  // Long enough to pass the first upload time at 10 seconds. The first-save request at one second
  // does not depend on the player data and still goes.
  world.RunSeconds(12.0);
  EXPECT_TRUE(client->Of(Corrow::SAVE_USERDATA_REQ).empty());
  EXPECT_EQ(client->Of(Corrow::SAVE_FIRST_REQ).size(), 1u);
}

// The frame is 874 bytes plus the nickname: 875 for one letter, 877 for three, 1023 for 149. At
// 150 letters it would be 1024 bytes, and the client logs that and sends nothing rather than a cut
// record.
TEST_F(DataServerTest, RecordFrameFitsWithA149ByteNicknameAndIsHeldBackWithALongerOne) {
  RecordingData* client = Connected();
  struct Case {
    std::string name;
    int frameBytes;  // 0: not sent
  } cases[] = {{std::string(149, 'a'), 1023}, {std::string(150, 'a'), 0}, {"Ann", 877}, {"A", 875}};
  for (const Case& c : cases) {
    PDM::SetUserName(c.name);
    client->sent.clear();
    // A new capture for each case, so the message of the 150 byte case cannot count for another
    // one.
    tv::LogCapture log;
    client->SAVE_USERDATA_REQ_SEND();
    const std::vector<SentFrame> saves = client->Of(Corrow::SAVE_USERDATA_REQ);
    if (c.frameBytes == 0) {
      EXPECT_TRUE(saves.empty()) << c.name.size();
      EXPECT_TRUE(log.Contains("does not fit")) << c.name.size();
      continue;
    }
    ASSERT_EQ(saves.size(), 1u) << c.name.size();
    EXPECT_EQ(saves[0].size, c.frameBytes) << c.name.size();
  }
}

// Reads the record in wire order, so a field that is added, dropped, moved or resized shifts the
// later reads and fails the test. The load reply uses the same order from the gems on.
TEST_F(DataServerTest, RecordCarriesTheStoreFieldByFieldWithSixteenBitFieldsSaturated) {
  PDM::SetUserName("Ann");
  PDM::SetSaveFileVr(12);
  SecurityPrefs::SetInt("Gem", 77);
  SecurityPrefs::SetDouble("Gold", 1.5e9);
  SecurityPrefs::SetInt("Level", 40000);
  // Values outside the 16-bit range are stored on purpose: 40000 must travel as 32767 and -40000
  // as -32768. Plain truncation would send -25536 and 25536, turning a high level negative.
  SecurityPrefs::SetInt("GoldStateLevel0", 40000);
  SecurityPrefs::SetInt("GoldStateLevel1", -40000);
  // A bit above the 32nd shows that the field travels as a whole 64-bit number; cut to 32 bits it
  // would read 3.
  SecurityPrefs::SetLong("ShopHave", (1LL << 40) | 3);
  SecurityPrefs::SetInt("SkinLv8", 4);
  Corrow::CPacket r = RecordNow().Read();
  EXPECT_EQ(r.pop_int16(), 12);
  EXPECT_EQ(r.pop_string(), "Ann");
  EXPECT_EQ(r.pop_int32(), kSn);
  EXPECT_EQ(r.pop_int32(), 77);
  EXPECT_DOUBLE_EQ(r.pop_double(), 1.5e9);
  for (int i = 0; i < 4; ++i) r.pop_double();
  r.pop_int32();
  EXPECT_EQ(r.pop_int32(), 40000);  // the hero level is a 32-bit field
  for (int i = 0; i < 4 + 26 + 2; ++i) r.pop_int32();
  EXPECT_EQ(r.pop_int64(), (1LL << 40) | 3);
  // The count that precedes the 16-bit values. A load reply with any other count tested here, 335,
  // is refused.
  EXPECT_EQ(r.pop_int16(), 336);
  EXPECT_EQ(r.pop_int16(), 32767);
  EXPECT_EQ(r.pop_int16(), -32768);
  // Two values are read already, and this skips the next 333, so that the following read is the
  // 336th and last.
  for (int i = 2; i < 335; ++i) r.pop_int16();
  EXPECT_EQ(r.pop_int16(), 4);  // costume level 8 comes last
}

// A load-only client has a store that is about to be replaced, so an upload from it could
// overwrite the account's record. IsConnecting stays false for it after the connect, and the save
// cycle never starts.
TEST_F(DataServerTest, LoadOnlyClientAsksForTheRecordAndNeverUploads) {
  RecordingData* client = MakeClient(/*loadOnly=*/true);
  client->on_connected();
  EXPECT_FALSE(client->IsConnecting);
  ASSERT_EQ(client->sent.size(), 1u);
  EXPECT_EQ(client->sent[0].protocol, Corrow::SAVE_LOADDATA_REQ);
  EXPECT_EQ(client->sent[0].Read().pop_int32(), kSn);
  // Past both the first-save time at 1 second and the first upload at 10.
  world.RunSeconds(15.0);
  EXPECT_EQ(client->sent.size(), 1u);
}

// The device's own progress, to see what a restore keeps and what it replaces.
void PlayABit(PDM& data) {
  PDM::SetUserName("Ann");
  SecurityPrefs::SetDouble("Gold", 12345.0);
  SecurityPrefs::SetInt("Level", 17);
  SecurityPrefs::SetInt("StageMaxLv", 42);
  SecurityPrefs::SetInt("Item1_3", 2);
  // For kind 0 the record has no place of its own for index 28. It travels in the pair of index 0,
  // whose state is the 16-bit value 51 and whose level is value 52.
  SecurityPrefs::SetInt("Item0_28", 1);
  SecurityPrefs::SetInt("ItemLv0_28", 9);
  data.defaultCharactor();
}

// Results 1 and 2 carry a record to restore, 0 and 3 do not and give the device its starting
// values. After 1, 0 and 3 the scene loader goes on; after 2 the logo scene is loaded again.
// Account data, meaning serial number, email and server group, survives in every case.
TEST_F(DataServerTest, LoadRepliesRestoreThenMoveOnAsTheirResultSays) {
  PlayABit(*world.data);
  const SentFrame record = RecordNow();
  // The uploading client has done its work and goes, so the replies below meet a load-only client
  // that asked for them.
  tv::Destroy(&DataServer::current->gameObject());
  world.Step();

  struct Case {
    std::uint8_t result;
    bool restored;
    bool reloadsLogo;
  } cases[] = {{1, true, false}, {0, false, false}, {3, false, false}, {2, true, true}};  // the reload last
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.result});
    // Each case starts from an empty store with just the account set, so values found afterwards
    // come from the reply and not from PlayABit or the case before.
    tv::Prefs().DeleteAll();
    PDM::SetSN(kSn);
    PDM::SetEmail("ann@example.com");
    PDM::SetDataServerNum(kNoGroup);
    tv::Prefs().SetInt("SoundOn", 0);
    // Neither value is in the record. The restore must not keep them: the skin falls back to 0,
    // and the stage becomes 42, taken from StageMaxLv, instead of 5.
    SecurityPrefs::SetInt("SkinIndex", 3);
    SecurityPrefs::SetInt("StageLv", 5);
    loader->loadScene = false;
    logoLoads = 0;
    RecordingData* client = AskingForRecord();
    Deliver(*client, LoadReply(record, c.result, 9, kSn));
    // Exactly one of the two ways on is taken, so the flag must stay down when the logo is
    // reloaded.
    EXPECT_EQ(loader->loadScene, !c.reloadsLogo);
    if (c.restored) {
      EXPECT_EQ(PDM::GetGold(), 12345.0);
      EXPECT_EQ(PDM::GetLevel(), 17);
      EXPECT_EQ(PDM::GetUserName(), "Ann");
      // The version comes from the reply, 9, not from the uploaded record.
      EXPECT_EQ(PDM::GetSaveFileVr(), 9);
      EXPECT_EQ(PDM::GetEquipItem(1, 3), 2);
      // Index 28 came back in the pair of index 0, which stays not owned; it is worn.
      EXPECT_EQ(PDM::GetEquipItem(0, 28), 1);
      EXPECT_EQ(PDM::GetEquipItemLevel(0, 28), 9);
      EXPECT_EQ(PDM::GetEquipItem(0, 0), -1);
      EXPECT_EQ(PDM::GetEquipSlot(0), 28);
      EXPECT_EQ(PDM::GetEquipSlot(1), 3);
      // What the record does not carry reads its default; the stage is the best one.
      EXPECT_FALSE(tv::Prefs().HasKey("SoundOn"));
      EXPECT_EQ(PDM::GetCurrentSkinIndex(), 0);
      EXPECT_EQ(PDM::GetStageLevel(), 42);
      EXPECT_FALSE(PDM::IsBanCheck());
    } else {
      EXPECT_EQ(PDM::GetGold(), 0.0);
      EXPECT_NE(PDM::GetEquipItem(0, 1), -1);  // the starting values
    }
    EXPECT_EQ(PDM::GetSN(), kSn);
    EXPECT_EQ(PDM::GetEmail(), "ann@example.com");
    EXPECT_EQ(PDM::GetDataServerNum(), kNoGroup);
    if (c.reloadsLogo) {
      world.Step();  // the scene goes, with every object of the test
      EXPECT_EQ(logoLoads, 1);
      // The reload took the loader and the client with it, so neither may be touched again, and no
      // further case can run.
      break;
    }
    tv::Destroy(&client->gameObject());
    world.Step();
  }
}

// The whole reply is checked before anything is written, so a fault in the very last values still
// leaves gold, nickname and settings as they were. Every case claims result 1, the one that would
// otherwise restore and go on.
TEST_F(DataServerTest, ForeignOrDamagedLoadRepliesChangeNothing) {
  PlayABit(*world.data);
  const SentFrame record = RecordNow();
  tv::Destroy(&DataServer::current->gameObject());
  world.Step();
  // Another progress on the device, which must survive every reply below.
  SecurityPrefs::SetDouble("Gold", 7.0);
  PDM::SetUserName("Bo");
  tv::Prefs().SetInt("SoundOn", 0);
  // Compared after every reply, to show that a refused one has not rewritten this stored value
  // either.
  const int sumBefore = SecurityPrefs::GetInt("goods0", -1);

  using Buffer = Corrow::CPacket::Buffer;
  // The put helpers write at an absolute offset in the frame, header included, in the byte order
  // of the machine.
  auto put16 = [](Buffer& b, int at, std::int16_t v) { std::memcpy(b.data() + at, &v, 2); };
  auto putDouble = [](Buffer& b, int at, double v) { std::memcpy(b.data() + at, &v, 8); };
  auto put32 = [](Buffer& b, int at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto bodyLength = [](const Buffer& b) { std::int16_t v; std::memcpy(&v, b.data(), 2); return v; };
  // Offsets in the reply (n = nickname bytes): name count 11, gold 17+n, level 61+n,
  // value count 201+n, first 16-bit value 203+n, Item0_28 at 203+n+2*51.
  struct Case {
    // The record's nickname is Ann, so n is 3: gold lies at 20, the level at 64, the value count
    // at 204, the first 16-bit value at 206 and Item0_28 at 206 + 102 = 308.
    const char* what;
    int sn;
    std::function<void(Buffer&, int)> damage;
    // Text that the log must contain. The cases on level caps name the exact key, so that a
    // refusal for some other reason does not pass for theirs.
    const char* logged = "load reply";
  } cases[] = {
      {"foreign serial number", kSn + 1, {}},
      {"short frame", kSn, [&](Buffer& b, int) { put16(b, 0, static_cast<std::int16_t>(bodyLength(b) - 2)); }},
      {"overlong frame", kSn, [&](Buffer& b, int) { put16(b, 0, static_cast<std::int16_t>(bodyLength(b) + 4)); }},
      {"name count past the frame", kSn, [&](Buffer& b, int) { put16(b, 11, 1000); }},
      {"negative name count", kSn, [&](Buffer& b, int) { put16(b, 11, -3); }},
      {"name count off by one", kSn, [&](Buffer& b, int) { put16(b, 11, 4); }},
      {"value count not 336", kSn, [&](Buffer& b, int n) { put16(b, 201 + n, 335); }},
      {"gold not a number", kSn, [&](Buffer& b, int n) { putDouble(b, 17 + n, std::nan("")); }},
      {"gold negative", kSn, [&](Buffer& b, int n) { putDouble(b, 17 + n, -1.0); }},
      {"gold infinite", kSn, [&](Buffer& b, int n) { putDouble(b, 17 + n, std::numeric_limits<double>::infinity()); }},
      {"level 0", kSn, [&](Buffer& b, int n) { std::int32_t z = 0; std::memcpy(b.data() + 61 + n, &z, 4); }},
      {"item state below -1", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 51, -2); }},
      {"upgrade level negative", kSn, [&](Buffer& b, int n) { put16(b, 203 + n, -5); }},
      // Values from above that no play reaches.
      {"gems at the 32-bit limit", kSn, [&](Buffer& b, int n) { put32(b, 13 + n, std::numeric_limits<std::int32_t>::max()); }},
      {"level at the 32-bit limit", kSn, [&](Buffer& b, int n) { put32(b, 61 + n, std::numeric_limits<std::int32_t>::max()); }},
      {"gold at the double's end", kSn, [&](Buffer& b, int n) { putDouble(b, 17 + n, 1.79e308); }},
      {"item level past the cap", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 52, 101); }},
      {"relic level past the cap", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 17, 501); }},
      {"day of month 32767", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 324, 32767); }},
      // Levels past the caps of their kind: skills and pets stop at 100, relics 13 and 14 at
      // 10, relics 5 and 6 at 100, the others at 500.
      {"first skill's level 32767", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 220, 32767); }, "SkillLv0 is out of range"},
      {"a pet's level 101", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 262, 101); }, "PetLv1 is out of range"},
      {"relic 13 at level 11", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * (14 + 13), 11); }, "RelicsLevel13 is out of range"},
      {"relic 5 at level 101", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * (14 + 5), 101); }, "RelicsLevel5 is out of range"},
      {"relic 0 at level 501", kSn, [&](Buffer& b, int n) { put16(b, 203 + n + 2 * 14, 501); }, "RelicsLevel0 is out of range"},
  };
  // The store is not reset between cases. One reply that got through would replace the gold of 7
  // and the name Bo, and the later cases would fail with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loader->loadScene = false;
    RecordingData* client = AskingForRecord();
    // Taken before the delivery, because a refused reply destroys the client's object while it is
    // being handled. Afterwards the raw pointer must not be used, but the handle can still be
    // asked.
    const tv::Handle<tv::GameObject> object = client->gameObject().handle();
    tv::LogCapture log;
    Deliver(*client, LoadReply(record, 1, 9, c.sn, c.damage));
    EXPECT_TRUE(log.Contains(c.logged)) << "logged";
    EXPECT_EQ(PDM::GetGold(), 7.0);
    EXPECT_EQ(PDM::GetUserName(), "Bo");
    EXPECT_EQ(PDM::GetSN(), kSn);
    EXPECT_EQ(tv::Prefs().GetInt("SoundOn", 1), 0);
    EXPECT_EQ(SecurityPrefs::GetInt("goods0", -1), sumBefore);
    // Going on would start an empty account whose first upload replaces the server's record.
    EXPECT_FALSE(loader->loadScene) << "no scene follows a refused restore";
    EXPECT_FALSE(object) << "the client is dropped, which the sign-in reports as a failure";
    world.Step();
  }
}

// A load reply without even its result byte would read as "no record": the device would go on
// as a new account, whose first upload replaces the account's record on the server.
TEST_F(DataServerTest, ALoadReplyWithoutItsResultByteStopsTheSignIn) {
  tv::Prefs().DeleteAll();
  PDM::SetSN(kSn);
  RecordingData* client = AskingForRecord();
  const tv::Handle<tv::GameObject> object = client->gameObject().handle();
  tv::LogCapture log;
  // A frame of header alone. It is refused before a result is read, so the starting values of
  // result 0 are not written, which the missing Item0_1 shows.
  Deliver(*client, ServerFrame(Corrow::SAVE_LOADDATA_REQ, [](Corrow::CPacket&) {}));
  EXPECT_TRUE(log.Contains("load reply was refused"));
  EXPECT_EQ(PDM::GetEquipItem(0, 1), -1) << "no starting values";
  EXPECT_FALSE(loader->loadScene);
  EXPECT_FALSE(object) << "the client is dropped, which the sign-in reports as a failure";
}

// The upper bounds are the game's own caps where it has them: a record right at them restores.
TEST_F(DataServerTest, ALoadReplyAtTheUpperBoundsRestores) {
  PlayABit(*world.data);
  SecurityPrefs::SetInt("ItemLv0_28", PDM::EquipMaxLevel);
  SecurityPrefs::SetInt("RelicsLevel3", 500);
  SecurityPrefs::SetInt("RelicsLevel5", 100);
  SecurityPrefs::SetInt("RelicsLevel14", 10);
  SecurityPrefs::SetInt("SkillLv0", 100);
  SecurityPrefs::SetInt("PetLv27", 100);
  SecurityPrefs::SetInt("ToDayVal", 31);
  SecurityPrefs::SetInt("Level", 100000);
  SecurityPrefs::SetInt("Gem", 1000000000);
  SecurityPrefs::SetInt("RelicsCount20", 32767);  // counts without a cap keep their range
  SecurityPrefs::SetDouble("Gold", 1e306);
  const SentFrame record = RecordNow();
  tv::Destroy(&DataServer::current->gameObject());
  world.Step();
  // Emptied after the upload, so that every value checked below can only have come from the reply.
  tv::Prefs().DeleteAll();
  PDM::SetSN(kSn);
  RecordingData* client = AskingForRecord();
  Deliver(*client, LoadReply(record, 1, 9, kSn));
  EXPECT_EQ(PDM::GetLevel(), 100000);
  EXPECT_EQ(PDM::GetGem(), 1000000000);
  EXPECT_EQ(PDM::GetEquipItemLevel(0, 28), PDM::EquipMaxLevel);
  EXPECT_EQ(PDM::GetRelicsCount(20), 32767);
  EXPECT_EQ(PDM::GetRelicsLevel(14), 10);
  EXPECT_EQ(PDM::GetSkillLvItem(0), 100);
  EXPECT_EQ(PDM::GetPetLvItem(27), 100);
  EXPECT_EQ(PDM::GetGold(), 1e306);
  EXPECT_TRUE(loader->loadScene);
}

// Only the request's own reply may replace the store: a save-cycle client never asked, and a
// load-only client asks once.
TEST_F(DataServerTest, LoadRepliesNobodyAskedForAreDropped) {
  PlayABit(*world.data);
  const SentFrame record = RecordNow();
  // The record holds level 17, so 30 on the device makes a restore visible at once.
  SecurityPrefs::SetInt("Level", 30);
  // RecordNow left its connected client as the current one. It is in the save cycle and never sent
  // a load request.
  RecordingData* saveCycle = static_cast<RecordingData*>(DataServer::current.Get());
  tv::LogCapture log;
  Deliver(*saveCycle, LoadReply(record, 1, 9, kSn));
  EXPECT_EQ(PDM::GetLevel(), 30);
  EXPECT_FALSE(loader->loadScene);
  EXPECT_TRUE(log.Contains("not asked for"));
  tv::Destroy(&saveCycle->gameObject());
  world.Step();

  RecordingData* idle = MakeClient(true);  // marked, never connected: nothing asked
  Deliver(*idle, LoadReply(record, 1, 9, kSn));
  EXPECT_EQ(PDM::GetLevel(), 30);
  tv::Destroy(&idle->gameObject());
  world.Step();

  RecordingData* asking = AskingForRecord();
  Deliver(*asking, LoadReply(record, 1, 9, kSn));
  EXPECT_EQ(PDM::GetLevel(), 17);
  EXPECT_TRUE(loader->loadScene);
  // The first reply brought the level to 17. It is set apart again, or a second restore would
  // write the same number and go unnoticed.
  SecurityPrefs::SetInt("Level", 30);
  Deliver(*asking, LoadReply(record, 1, 9, kSn));
  EXPECT_EQ(PDM::GetLevel(), 30) << "a second reply to one request";
}

// The confirmation belongs to one manual upload. If that upload is held back, the mark must go in
// the same frame, or the reply to a later periodic upload would tell the player that the manual
// save had worked.
TEST_F(DataServerTest, AManualSaveThatNeverWentOutIsNotConfirmedLater) {
  RecordingData* client = Connected();
  auto saveReply = ServerFrame(Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::int16_t{4}); });
  // No player in the store: the manual upload is not sent.
  SecurityPrefs::DeleteKey("Item0_1");
  ASSERT_EQ(PDM::GetEquipItem(0, 1), -1);
  // Lifts the timer from 190 to 390, past 200, so the next frame tries the upload and finds no
  // player to send.
  client->AddSaveTimer(200.0f);
  client->SetManualSaveComp();
  world.Step();
  EXPECT_EQ(client->UploadsInFlight(), 0);
  EXPECT_FALSE(client->SaveComp);
  // The player comes; a periodic upload and its reply confirm nothing.
  world.data->BaseSetting();
  client->SAVE_USERDATA_REQ_SEND();
  Deliver(*client, saveReply);
  EXPECT_FALSE(box->msgShown);
}

// Replies carry no id, so the client matches them to uploads by order and counts those in flight.
// The box opens on the reply that belongs to the manual upload, not on the first one to arrive.
TEST_F(DataServerTest, ManualSaveIsConfirmedByTheReplyToItsOwnUpload) {
  RecordingData* client = Connected();
  auto saveReply = [](std::int16_t version) {
    return ServerFrame(Corrow::SAVE_USERDATA_REQ, [version](Corrow::CPacket& f) { f.push(version); });
  };
  // No upload is in flight here. The version is stored all the same, and the count does not fall
  // below zero, as the 2 further down shows.
  Deliver(*client, saveReply(5));
  EXPECT_EQ(PDM::GetSaveFileVr(), 5);
  EXPECT_FALSE(box->msgShown);

  client->SAVE_USERDATA_REQ_SEND();  // an upload already on its way
  client->AddSaveTimer(200.0f);
  client->SetManualSaveComp();
  world.Step();
  // One upload was already on its way and the manual one is the second, so its confirmation has to
  // wait for the second reply.
  EXPECT_EQ(client->UploadsInFlight(), 2);
  Deliver(*client, saveReply(6));
  EXPECT_FALSE(box->msgShown) << "the earlier upload's reply";
  Deliver(*client, saveReply(7));
  EXPECT_TRUE(box->msgShown);
  EXPECT_EQ(box->msgText, ShellMsg(601));
  box->msgShown = false;
  client->SAVE_USERDATA_REQ_SEND();
  Deliver(*client, saveReply(8));
  EXPECT_FALSE(box->msgShown) << "only once";
  EXPECT_EQ(PDM::GetSaveFileVr(), 8);
  Deliver(*client, saveReply(-3));
  EXPECT_EQ(PDM::GetSaveFileVr(), 8) << "a negative version is not kept";
}

// A coupon request needs the account named first, which the first-save request does one second
// after the connect. Each request then allows one reply, and result 1 pays the 16-bit amount that
// follows.
TEST_F(DataServerTest, CouponRepliesGrantOnceOrSayItWasUsed) {
  RecordingData* client = Connected();
  EXPECT_FALSE(client->SAVE_COUPON_REQ_SEND()) << "the account is not named yet";
  world.RunSeconds(1.1);
  ASSERT_TRUE(client->SAVE_COUPON_REQ_SEND());
  ASSERT_EQ(client->Of(Corrow::SAVE_COUPON_REQ).size(), 1u);
  // Four bytes are the header alone: two of length and two of protocol id.
  EXPECT_EQ(client->Of(Corrow::SAVE_COUPON_REQ)[0].size, 4);  // the code does not travel

  const int gems = PDM::GetGem();
  Deliver(*client, ServerFrame(Corrow::SAVE_COUPON_REQ, [](Corrow::CPacket& f) {
            f.push(std::uint8_t{1});
            f.push(std::int16_t{50});
          }));
  EXPECT_EQ(PDM::GetGem(), gems + 50);
  ASSERT_FALSE(world.toasts->shownMsgs.empty());
  EXPECT_EQ(world.toasts->shownMsgs.back(), "NEW ITEM!");
  bool rewardRow = false;
  // The search includes inactive rows, so a row counts only if it is also active in the hierarchy.
  // Without that check a hidden row with the right text would pass.
  for (tv::Text* text : world.toastRows->GetComponentsInChildren<tv::Text>(true))
    rewardRow |= text->text == SystemMsgMgr::ResourceToastText(0, 50.0) && text->gameObject().activeInHierarchy();
  EXPECT_TRUE(rewardRow);

  // Asks again before each reply, because the previous one used up the request. Without that, the
  // refusal would be dropped and no toast would follow.
  for (std::uint8_t refused : {std::uint8_t{0}, std::uint8_t{2}}) {
    client->SAVE_COUPON_REQ_SEND();
    Deliver(*client, ServerFrame(Corrow::SAVE_COUPON_REQ, [refused](Corrow::CPacket& f) { f.push(refused); }));
    EXPECT_EQ(world.toasts->shownMsgs.back(), "You already used a coupon");
    EXPECT_EQ(PDM::GetGem(), gems + 50);
  }

  // A grant nobody asked for adds nothing and says nothing.
  const size_t toasts = world.toasts->shownMsgs.size();
  tv::LogCapture log;
  Deliver(*client, ServerFrame(Corrow::SAVE_COUPON_REQ, [](Corrow::CPacket& f) {
            f.push(std::uint8_t{1});
            f.push(std::int16_t{30000});
          }));
  EXPECT_EQ(PDM::GetGem(), gems + 50);
  EXPECT_EQ(world.toasts->shownMsgs.size(), toasts);
  EXPECT_TRUE(log.Contains("not asked for"));
}

// Save, coupon and update replies cut short are refused whole: a short save reply would store
// version 0, a grant with one byte of its amount would pay that byte, an empty notice would
// read as "update offered".
TEST_F(DataServerTest, SaveCouponAndUpdateRepliesCutShortChangeNothing) {
  RecordingData* client = Connected();
  // Just past the first-save request at one second; before it the coupon requests in the loop
  // would return false.
  world.RunSeconds(1.1);  // the account is named
  Deliver(*client, ServerFrame(Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::int16_t{5}); }));
  ASSERT_EQ(PDM::GetSaveFileVr(), 5);
  const int gems = PDM::GetGem();
  struct Case {
    const char* what;
    std::int16_t protocol;
    std::function<void(Corrow::CPacket&)> fill;
  } cases[] = {
      {"an empty save reply", Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket&) {}},
      {"half a save version", Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::uint8_t{7}); }},
      {"an empty coupon reply", Corrow::SAVE_COUPON_REQ, [](Corrow::CPacket&) {}},
      {"a grant with half its amount", Corrow::SAVE_COUPON_REQ,
       [](Corrow::CPacket& f) {
         f.push(std::uint8_t{1});
         f.push(std::uint8_t{50});
       }},
      {"an empty update notice", Corrow::SAVE_UPDATE_REQ, [](Corrow::CPacket&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case first makes its reply expected: a manual save is marked and uploaded, and a
    // coupon is requested where one is answered. The cut length is then the only reason left to
    // refuse it.
    client->SetManualSaveComp();
    client->SAVE_USERDATA_REQ_SEND();
    if (c.protocol == Corrow::SAVE_COUPON_REQ) ASSERT_TRUE(client->SAVE_COUPON_REQ_SEND());
    const size_t toasts = world.toasts->shownMsgs.size();
    // Cleared for each case, since the whole save reply at the end of the loop can open the box
    // with its confirmation.
    box->msgShown = false;
    tv::LogCapture log;
    Deliver(*client, ServerFrame(c.protocol, c.fill));
    EXPECT_TRUE(log.Contains("was refused"));
    EXPECT_EQ(PDM::GetSaveFileVr(), 5);
    EXPECT_EQ(PDM::GetGem(), gems);
    EXPECT_EQ(world.toasts->shownMsgs.size(), toasts);
    EXPECT_FALSE(box->msgShown) << "no confirmation, no notice";
    // A required update quits within this time, as the update test below shows, so a notice
    // wrongly taken as required would be seen here.
    world.RunSeconds(2.5);
    EXPECT_FALSE(tv::Device::QuitRequested());
    // The upload's own reply, whole, to leave no reply owed for the next case.
    if (c.protocol != Corrow::SAVE_USERDATA_REQ)
      Deliver(*client, ServerFrame(Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::int16_t{5}); }));
  }
}

// The notice needs no contents. It shows the box, stores 101 under Ban and sends the serial number
// and the same 101 back, all while the reply is handled; the quit follows within 2.5 seconds,
// which leaves the box on screen for a moment.
TEST_F(DataServerTest, SuspensionShowsTheBoxQuitsAndReportsBack) {
  RecordingData* client = Connected();
  Deliver(*client, ServerFrame(Corrow::SN_USER_BAN, [](Corrow::CPacket&) {}));
  EXPECT_EQ(box->msgText, "Suspended account");
  EXPECT_EQ(SecurityPrefs::GetInt("Ban", -1), 101);
  ASSERT_EQ(client->Of(Corrow::SN_USER_BAN).size(), 1u);
  Corrow::CPacket report = client->Of(Corrow::SN_USER_BAN)[0].Read();
  EXPECT_EQ(report.pop_int32(), kSn);
  EXPECT_EQ(report.pop_byte(), 101);
  world.RunSeconds(2.5);
  EXPECT_TRUE(tv::Device::QuitRequested());
}

// The box appears for every value, while the quit depends on the byte being nonzero: 7 quits just
// as 1 does, and 0 only informs.
TEST_F(DataServerTest, UpdateNoticeQuitsOnlyWhenRequired) {
  struct Case {
    std::uint8_t required;
    bool quits;
  } cases[] = {{1, true}, {7, true}, {0, false}};
  RecordingData* client = Connected();
  for (const Case& c : cases) {
    // The quit request outlasts a case, so without clearing it the last one, with 0, would still
    // see the quit of the case before.
    tv::Device::ClearQuitRequest();
    box->msgShown = false;
    Deliver(*client, ServerFrame(Corrow::SAVE_UPDATE_REQ, [&](Corrow::CPacket& f) { f.push(c.required); }));
    EXPECT_TRUE(box->msgShown);
    world.RunSeconds(2.5);
    EXPECT_EQ(tv::Device::QuitRequested(), c.quits) << int{c.required};
  }
  // With the message box gone, a required update must still be handled. Nothing is checked after
  // the delivery; the test passes by getting through it.
  tv::Destroy(&box->gameObject());
  world.Step();
  Deliver(*client, ServerFrame(Corrow::SAVE_UPDATE_REQ, [](Corrow::CPacket& f) { f.push(std::uint8_t{1}); }));
}

}  // namespace
