// The save record and the load reply byte for byte. The test reads and writes the frames itself,
// from the wire table and the store keys, without the client's own field list: every carried key
// holds a value of its own, so a field moved, swapped, resized or left out shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SceneLoader.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/RecordingClients.h"

namespace {

using nettest::RecordingData;
using PDM = PlayDataManager;

constexpr int kSn = 90210;
constexpr int kNoGroup = 9;
constexpr std::int16_t kVersion = 12;
const std::string kName = "\xC3\x86rin";  // "Ærin": five UTF-8 bytes for four characters

std::string Key(const std::string& name, int index) { return name + std::to_string(index); }
std::string Key(const std::string& name, int type, int index) {
  return name + std::to_string(type) + "_" + std::to_string(index);
}

// The store keys of the 336 16-bit values in the order they travel.
std::vector<std::string> ShortKeysOnTheWire() {
  std::vector<std::string> keys;
  for (int t = 0; t < 8; ++t) keys.push_back(Key("GoldStateLevel", t));
  for (int t = 0; t < 6; ++t) keys.push_back(Key("RedGemStateLevel", t));
  for (int t = 0; t < 26; ++t) keys.push_back(Key("RelicsLevel", t));
  for (int t = 15; t <= 25; ++t) keys.push_back(Key("RelicsCount", t));
  // Equipment: the item index outer, the type inner; state before level. Index 0 is never owned:
  // its pair carries index 28.
  for (int i = 0; i < 28; ++i) {
    for (int t = 0; t < 3; ++t) {
      keys.push_back(Key("Item", t, i == 0 ? 28 : i));
      keys.push_back(Key("ItemLv", t, i == 0 ? 28 : i));
    }
  }
  for (int i = 0; i < 20; ++i) {
    keys.push_back(Key("Skill", i));
    keys.push_back(Key("SkillLv", i));
  }
  for (int i = 0; i < 28; ++i) {
    keys.push_back(Key("Pet", i));
    keys.push_back(Key("PetLv", i));
  }
  for (int i = 0; i < 8; ++i) keys.push_back(Key("SkinLv", i));
  for (const char* k : {"Energy", "ToDayVal", "SkipTicket", "DevilTicket", "PVPTicket"}) keys.push_back(k);
  for (const char* k : {"BattlePa0_0", "BattlePa1_0", "BattlePa0_1", "BattlePa1_1", "BattlePa2_0", "BattlePa2_1"})
    keys.push_back(k);
  keys.push_back("cashbuy");
  keys.push_back("SkinLv8");
  return keys;
}

// What an absent key of the 16-bit fields reads as: not owned for the states, level 1, a full
// energy of 20 and the first day of the month; counts and levels that start at 0 otherwise.
int ShortDefault(const std::string& key) {
  const auto starts = [&](const char* prefix) { return key.rfind(prefix, 0) == 0; };
  if (key == "Energy") return 20;
  if (key == "ToDayVal") return 1;
  if (starts("GoldStateLevel") || starts("RedGemStateLevel") || starts("ItemLv") || starts("SkillLv") || starts("PetLv"))
    return 1;
  if (starts("Item") || starts("Skill") || starts("Pet")) return -1;
  return 0;
}

// A value of its own for each 16-bit field, within what a restore accepts: the day of the month
// stays a day, and equipment levels (every other field of the equipment rows, fewer than a
// hundred of them) stay within the highest level.
std::int16_t ShortValue(const std::string& key, int position) {
  if (key == "ToDayVal") return std::int16_t{29};
  // Capped levels stay within their caps (100 for items, skills and pets, 10 for the lowest
  // relic cap), still different from their neighbours.
  if (key.starts_with("ItemLv") || key.starts_with("SkillLv") || key.starts_with("PetLv"))
    return static_cast<std::int16_t>(1 + (position / 2) % 100);
  if (key.starts_with("RelicsLevel")) return static_cast<std::int16_t>(1 + position % 10);
  return static_cast<std::int16_t>(2 * position + 2);
}

const char* const kCurrencyKeys[5] = {"Gold", "Clover", "Revamp", "SKpoint", "Petpoint"};
const double kCurrencies[5] = {1.25e9, 2.5, 3.75e3, 5.0, 6.125};
const char* const kProgressKeys[6] = {"PTM", "Level", "Exp", "StageMaxLv", "StageFw", "QuestId"};
const std::int32_t kProgress[6] = {5000, 150, 123456, 321, 12, 33};
constexpr std::int32_t kGem = 4321;
constexpr std::int32_t kAllGem = 70001;
constexpr std::int32_t kAllSpentGem = 60002;
constexpr std::int64_t kShopFlags = 0x0102030405060708LL;
std::int32_t AchievementCount(int t) { return 2000 + t; }
std::int32_t AchievementRewarded(int t) { return 3000 + t; }

// Little-endian fields read off a frame, from its first byte.
class WireReader {
 public:
  explicit WireReader(const Corrow::CPacket::Buffer& bytes) : bytes_(bytes) {}
  template <class T>
  T Take() {
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));  // the machine is little-endian, as the wire
    at_ += static_cast<int>(sizeof(T));
    return value;
  }
  std::string TakeString() {
    const int n = Take<std::uint16_t>();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<size_t>(n));
    at_ += n;
    return s;
  }
  int at() const { return at_; }

 private:
  const Corrow::CPacket::Buffer& bytes_;
  int at_ = 0;
};

// A frame written field by field, its length put in front at the end.
class WireWriter {
 public:
  template <class T>
  void Put(T value) {
    std::memcpy(bytes_.data() + at_, &value, sizeof(T));
    at_ += static_cast<int>(sizeof(T));
  }
  void PutString(const std::string& s) {
    Put(static_cast<std::uint16_t>(s.size()));
    std::memcpy(bytes_.data() + at_, s.data(), s.size());
    at_ += static_cast<int>(s.size());
  }
  Corrow::CPacket::Buffer Finish() {
    const auto body = static_cast<std::uint16_t>(at_ - 2);
    std::memcpy(bytes_.data(), &body, 2);
    return bytes_;
  }
  int at() const { return at_; }

 private:
  Corrow::CPacket::Buffer bytes_{};
  int at_ = 2;
};

class SaveRecordWireTest : public ::testing::Test {
 protected:
  SaveRecordWireTest() {
    ServerMain::UseNetwork(&network);
    tv::SceneManager::Register("0.Logo", [] {});
    tv::SceneManager::Register("1.Game", [] {});
    PDM::SetSN(kSn);
    PDM::SetEmail("erin@example.com");
    PDM::SetDataServerNum(kNoGroup);  // no connection, no watchdog
    box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  }
  ~SaveRecordWireTest() override { ServerMain::UseNetwork(nullptr); }

  // The records a connected save-cycle client uploads when asked once now; the client goes after.
  std::vector<nettest::SentFrame> UploadNow() {
    RecordingData* client = nettest::MakeRecordingData(false);
    client->on_connected();
    client->SAVE_USERDATA_REQ_SEND();
    std::vector<nettest::SentFrame> records = client->Of(Corrow::SAVE_USERDATA_REQ);
    tv::Destroy(&client->gameObject());
    world.Step();
    return records;
  }

  rewardtest::World world;
  nettest::FakeNetwork network;
  LobbyMsg* box = nullptr;
  SceneLoader* loader = nullptr;
};

TEST_F(SaveRecordWireTest, TheRecordCarriesEveryKeyInItsPlaceAndWidth) {
  const std::vector<std::string> shortKeys = ShortKeysOnTheWire();
  ASSERT_EQ(shortKeys.size(), 336u);
  SecurityPrefs::SetInt("SaveVR", kVersion);
  PDM::SetUserName(kName);
  SecurityPrefs::SetInt("Gem", kGem);
  for (int i = 0; i < 5; ++i) SecurityPrefs::SetDouble(kCurrencyKeys[i], kCurrencies[i]);
  for (int i = 0; i < 6; ++i) SecurityPrefs::SetInt(kProgressKeys[i], kProgress[i]);
  for (int t = 0; t < 13; ++t) {
    SecurityPrefs::SetInt(Key("AchievementsCn", t), AchievementCount(t));
    SecurityPrefs::SetInt(Key("AchievCU", t), AchievementRewarded(t));
  }
  SecurityPrefs::SetInt("AllGem", kAllGem);
  SecurityPrefs::SetInt("AllSPGem", kAllSpentGem);
  SecurityPrefs::SetLong("ShopHave", kShopFlags);
  for (size_t k = 0; k < shortKeys.size(); ++k) SecurityPrefs::SetInt(shortKeys[k], ShortValue(shortKeys[k], static_cast<int>(k)));

  const std::vector<nettest::SentFrame> records = UploadNow();
  ASSERT_EQ(records.size(), 1u);
  WireReader wire(records[0].buffer);
  EXPECT_EQ(wire.Take<std::uint16_t>() + 2, 874 + static_cast<int>(kName.size())) << "the frame's length";
  EXPECT_EQ(wire.Take<std::int16_t>(), Corrow::SAVE_USERDATA_REQ);
  EXPECT_EQ(wire.Take<std::int16_t>(), kVersion);
  EXPECT_EQ(wire.TakeString(), kName);
  EXPECT_EQ(wire.Take<std::int32_t>(), kSn);
  EXPECT_EQ(wire.Take<std::int32_t>(), kGem);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wire.Take<double>(), kCurrencies[i]) << kCurrencyKeys[i];
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wire.Take<std::int32_t>(), kProgress[i]) << kProgressKeys[i];
  for (int t = 0; t < 13; ++t) {
    EXPECT_EQ(wire.Take<std::int32_t>(), AchievementCount(t)) << "achievement counter " << t;
    EXPECT_EQ(wire.Take<std::int32_t>(), AchievementRewarded(t)) << "achievement reward " << t;
  }
  EXPECT_EQ(wire.Take<std::int32_t>(), kAllGem);
  EXPECT_EQ(wire.Take<std::int32_t>(), kAllSpentGem);
  EXPECT_EQ(wire.Take<std::int64_t>(), kShopFlags);
  EXPECT_EQ(wire.Take<std::int16_t>(), 336);
  for (size_t k = 0; k < shortKeys.size(); ++k)
    EXPECT_EQ(wire.Take<std::int16_t>(), ShortValue(shortKeys[k], static_cast<int>(k))) << shortKeys[k];
  EXPECT_EQ(wire.at(), records[0].size) << "nothing after the last field";
}

TEST_F(SaveRecordWireTest, KeysNeverWrittenTravelAsTheirDefaults) {
  // A player who owns the first sword and nothing else, not even the other starting values.
  tv::Prefs().DeleteAll();
  PDM::SetSN(kSn);
  SecurityPrefs::SetInt("Item0_1", 1);
  const std::vector<nettest::SentFrame> records = UploadNow();
  ASSERT_EQ(records.size(), 1u);
  WireReader wire(records[0].buffer);
  wire.Take<std::uint16_t>();
  wire.Take<std::int16_t>();
  EXPECT_EQ(wire.Take<std::int16_t>(), 0) << "save version";
  EXPECT_EQ(wire.TakeString(), "?");
  EXPECT_EQ(wire.Take<std::int32_t>(), kSn);
  EXPECT_EQ(wire.Take<std::int32_t>(), 0) << "gems";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(wire.Take<double>(), 0.0) << kCurrencyKeys[i];
  const std::int32_t progress[6] = {0, 1, 1, 0, 0, 0};  // the hero starts at level 1 with 1 experience
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wire.Take<std::int32_t>(), progress[i]) << kProgressKeys[i];
  for (int i = 0; i < 26 + 2; ++i) EXPECT_EQ(wire.Take<std::int32_t>(), 0);
  EXPECT_EQ(wire.Take<std::int64_t>(), 0);
  EXPECT_EQ(wire.Take<std::int16_t>(), 336);
  for (const std::string& key : ShortKeysOnTheWire())
    EXPECT_EQ(wire.Take<std::int16_t>(), key == "Item0_1" ? 1 : ShortDefault(key)) << key;
}

TEST_F(SaveRecordWireTest, OnlyAStoreThatOwnsTheFirstSwordIsUploaded) {
  struct Case {
    const char* owned;
    bool uploaded;
  };
  for (const Case& c : {Case{"Item0_1", true}, Case{"Item1_1", false}, Case{"Item0_2", false}}) {
    SCOPED_TRACE(c.owned);
    tv::Prefs().DeleteAll();
    PDM::SetSN(kSn);
    SecurityPrefs::SetInt(c.owned, 1);
    EXPECT_EQ(UploadNow().size(), c.uploaded ? 1u : 0u);
  }
}

TEST_F(SaveRecordWireTest, TheLoadReplyPutsEveryFieldUnderItsKey) {
  const std::vector<std::string> shortKeys = ShortKeysOnTheWire();
  WireWriter wire;
  wire.Put(std::int16_t{Corrow::SAVE_LOADDATA_REQ});
  wire.Put(std::uint8_t{1});  // restored, and the sign-in goes on
  wire.Put(kVersion);
  wire.Put(std::int32_t{kSn});
  wire.PutString(kName);
  wire.Put(kGem);
  for (double v : kCurrencies) wire.Put(v);
  for (std::int32_t v : kProgress) wire.Put(v);
  for (int t = 0; t < 13; ++t) {
    wire.Put(AchievementCount(t));
    wire.Put(AchievementRewarded(t));
  }
  wire.Put(kAllGem);
  wire.Put(kAllSpentGem);
  wire.Put(kShopFlags);
  wire.Put(std::int16_t{336});
  for (size_t k = 0; k < shortKeys.size(); ++k) wire.Put(ShortValue(shortKeys[k], static_cast<int>(k)));
  ASSERT_EQ(wire.at(), 875 + static_cast<int>(kName.size()));

  RecordingData* client = nettest::MakeRecordingData(true);
  client->on_connected();
  Corrow::CPacket reply(wire.Finish(), nullptr);
  client->on_recv(reply);
  ASSERT_TRUE(loader->loadScene) << "the reply was refused";

  EXPECT_EQ(PDM::GetSaveFileVr(), kVersion);
  EXPECT_EQ(PDM::GetUserName(), kName);
  EXPECT_EQ(PDM::GetSN(), kSn);
  EXPECT_EQ(SecurityPrefs::GetInt("Gem", -1), kGem);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SecurityPrefs::GetDouble(kCurrencyKeys[i], -1.0), kCurrencies[i]) << kCurrencyKeys[i];
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SecurityPrefs::GetInt(kProgressKeys[i], -1), kProgress[i]) << kProgressKeys[i];
  for (int t = 0; t < 13; ++t) {
    EXPECT_EQ(SecurityPrefs::GetInt(Key("AchievementsCn", t), -1), AchievementCount(t)) << t;
    EXPECT_EQ(SecurityPrefs::GetInt(Key("AchievCU", t), -1), AchievementRewarded(t)) << t;
  }
  EXPECT_EQ(SecurityPrefs::GetInt("AllGem", -1), kAllGem);
  EXPECT_EQ(SecurityPrefs::GetInt("AllSPGem", -1), kAllSpentGem);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", -1), kShopFlags);
  for (size_t k = 0; k < shortKeys.size(); ++k)
    EXPECT_EQ(SecurityPrefs::GetInt(shortKeys[k], -99), ShortValue(shortKeys[k], static_cast<int>(k))) << shortKeys[k];
}

}  // namespace
