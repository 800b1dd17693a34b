// The data server's logic with fake links: save records and their versions, the load reply
// built from the latest one, the first-save, purchase and suspension reports, the coupon, and
// the notices sent unasked to one account's connections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "tests/server/online/FakeLink.h"
#include "tests/server/DatabaseInFolder.h"

namespace tv::server {
namespace {

using servertest::Buffer;
using servertest::FakeLink;
using servertest::Read;
using servertest::Received;
namespace fs = std::filesystem;

constexpr int kTailBytes = 862;  // the record's fields after the serial number

// A save record as the client sends it, its fixed fields filled with a pattern of `seed`.
// Written byte by byte: a hostile client's record may fill all 1,024 bytes.
Buffer SaveRecord(std::int32_t sn, std::string_view nickname, std::uint8_t seed, int tailBytes = kTailBytes) {
  std::vector<std::uint8_t> bytes = {0, 0, Corrow::SAVE_USERDATA_REQ, 0, 0, 0,
                                     static_cast<std::uint8_t>(nickname.size()),
                                     static_cast<std::uint8_t>(nickname.size() >> 8)};
  bytes.insert(bytes.end(), nickname.begin(), nickname.end());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(sn) >> (8 * i)));
  for (int i = 0; i < tailBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i));
  Buffer frame{};
  if (bytes.size() > frame.size()) bytes.resize(frame.size());
  const auto body = static_cast<std::uint16_t>(bytes.size() - 2);
  bytes[0] = static_cast<std::uint8_t>(body);
  bytes[1] = static_cast<std::uint8_t>(body >> 8);
  std::copy(bytes.begin(), bytes.end(), frame.begin());
  return frame;
}

template <class... Fields>
Buffer Request(std::int16_t protocol, Fields... fields) {
  Corrow::CPacket p;
  p.set_protocol(protocol);
  (p.push(fields), ...);
  return Received(p);
}

int FrameBytes(const Buffer& frame) { return (frame[0] | (frame[1] << 8)) + 2; }

class DataServerLogicTest : public DatabaseInFolder {
 protected:
  void SetUp() override {
    DatabaseInFolder::SetUp();
    if (HasFatalFailure()) return;
    ann = db.FindOrCreateAccount("ann@example.com")->sn;
    bo = db.FindOrCreateAccount("bo@example.com")->sn;
  }
  std::shared_ptr<FakeLink> Connect(std::uint64_t& id) {
    auto link = std::make_shared<FakeLink>("c" + std::to_string(log.frames.size()), log);
    id = server.Accepted(link);
    return link;
  }
  // Sends the frames on a new connection, polls, and returns what came back.
  std::vector<Buffer> Exchange(std::initializer_list<Buffer> frames) {
    std::uint64_t id = 0;
    auto link = Connect(id);
    for (const Buffer& f : frames) server.Received(id, f);
    server.Poll(++now_);
    return link->sent;
  }

  servertest::SendLog log;
  GameServer server{"data", db, DataHandlers()};
  std::int32_t ann = 0, bo = 0;
  double now_ = 0.0;
};

Buffer FirstSave(std::int32_t sn) { return Request(Corrow::SAVE_FIRST_REQ, sn, std::int16_t{3}); }

TEST_F(DataServerLogicTest, SavesAnswerTheirVersionAndTheLoadReplyCarriesTheLatestRecord) {
  const std::vector<Buffer> saved = Exchange({FirstSave(ann), SaveRecord(ann, "Ann", 1), SaveRecord(ann, "Ann II", 7)});
  ASSERT_EQ(saved.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    Corrow::CPacket reply = Read(saved[i]);
    EXPECT_EQ(reply.pop_protocol_id(), Corrow::SAVE_USERDATA_REQ);
    EXPECT_EQ(reply.pop_int16(), i + 1);
  }
  EXPECT_EQ(db.Nickname(ann), "Ann II");

  const std::vector<Buffer> loaded = Exchange({Request(Corrow::SAVE_LOADDATA_REQ, ann)});
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(FrameBytes(loaded[0]), 875 + 6);
  Corrow::CPacket reply = Read(loaded[0]);
  EXPECT_EQ(reply.pop_protocol_id(), Corrow::SAVE_LOADDATA_REQ);
  EXPECT_EQ(reply.pop_byte(), 1);
  EXPECT_EQ(reply.pop_int16(), 2);
  EXPECT_EQ(reply.pop_int32(), ann);
  EXPECT_EQ(reply.pop_string(), "Ann II");
  bool same = true;
  for (int i = 0; i < kTailBytes; ++i) same &= reply.pop_byte() == static_cast<std::uint8_t>(7 + i);
  EXPECT_TRUE(same) << "the fixed fields come back as they were saved";

  // An account without a record: result 0 and nothing else.
  const std::vector<Buffer> none = Exchange({Request(Corrow::SAVE_LOADDATA_REQ, bo)});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(FrameBytes(none[0]), 5);
  EXPECT_EQ(Read(none[0]).buffer()[4], 0);
}

TEST_F(DataServerLogicTest, RecordsOfTheWrongFormOrForUnknownAccountsAreNotStored) {
  struct Case {
    const char* what;
    Buffer first;
    Buffer frame;
    const char* logged;
  } cases[] = {{"short", FirstSave(ann), SaveRecord(ann, "Ann", 1, kTailBytes - 1), "not stored"},
               {"long", FirstSave(ann), SaveRecord(ann, "Ann", 1, kTailBytes + 1), "not stored"},
               {"a nickname past 149 bytes", FirstSave(ann), SaveRecord(ann, std::string(150, 'n'), 1), "not stored"},
               {"unknown account", FirstSave(999), SaveRecord(999, "Ann", 1), "before its first-save request"},
               {"negative account", FirstSave(-1), SaveRecord(-1, "Ann", 1), "before its first-save request"}};
  for (const Case& c : cases) {
    tv::LogCapture capture;
    EXPECT_TRUE(Exchange({c.first, c.frame}).empty()) << c.what;
    EXPECT_TRUE(capture.Contains(c.logged)) << c.what;
  }
  EXPECT_FALSE(db.LatestSaveRecord(ann));
}

// A client repeating a refused request makes a few log lines, not one a frame.
TEST_F(DataServerLogicTest, RepeatedRefusalsWriteAFewLinesNotOneAFrame) {
  tv::LogCapture capture;
  std::uint64_t id = 0;
  auto link = Connect(id);
  for (int i = 0; i < 50; ++i) server.Received(id, Request(Corrow::SAVE_CASH_BUY_REQ, std::int32_t{1}));
  server.Poll(++now_);
  const int written = capture.Count("before its first-save request");
  EXPECT_GE(written, 1);
  EXPECT_LE(written, 6);
  // A second later the next refusal says how many were held back.
  server.Received(id, Request(Corrow::SAVE_CASH_BUY_REQ, std::int32_t{1}));
  server.Poll(now_ += 2.0);
  EXPECT_TRUE(capture.Contains("more like it held back"));
}

// A connection acts for the one account its first-save (or its load, on a device restoring
// its record) named; nothing on it reaches another account.
TEST_F(DataServerLogicTest, RequestsActOnlyForTheAccountTheConnectionIsBoundTo) {
  const Buffer load = Request(Corrow::SAVE_LOADDATA_REQ, bo);
  ASSERT_EQ(Exchange({FirstSave(bo), SaveRecord(bo, "Bo", 1)}).size(), 1u);
  struct Case {
    const char* what;
    std::vector<Buffer> frames;
    size_t replies;
    const char* logged;
  } cases[] = {
      {"a save on an unbound connection", {SaveRecord(ann, "Ann", 2)}, 0, "before its first-save request; refused"},
      {"a purchase on an unbound connection", {Request(Corrow::SAVE_CASH_BUY_REQ, std::int32_t{30})}, 0,
       "before its first-save request; refused"},
      {"a save naming another account", {FirstSave(bo), SaveRecord(ann, "Ann", 2)}, 0, "which is bound to account"},
      {"a second first-save for another account", {FirstSave(bo), FirstSave(ann), SaveRecord(ann, "Ann", 2)}, 0,
       "which is bound to account"},
      {"a load of another account", {FirstSave(ann), load}, 0, "which is bound to account"},
      {"a first-save for no account", {FirstSave(999), SaveRecord(ann, "Ann", 2)}, 0, "unknown account 999"},
  };
  for (const Case& c : cases) {
    tv::LogCapture capture;
    std::uint64_t id = 0;
    auto link = Connect(id);
    for (const Buffer& f : c.frames) server.Received(id, f);
    server.Poll(++now_);
    EXPECT_EQ(link->sent.size(), c.replies) << c.what;
    EXPECT_TRUE(capture.Contains(c.logged)) << c.what;
  }
  EXPECT_FALSE(db.LatestSaveRecord(ann)) << "nothing reached the other account";
  EXPECT_EQ(db.LatestSaveRecord(bo)->version, 1);

  // The restoring device's load binds its connection; its saves then go on as usual.
  const std::vector<Buffer> restored = Exchange({load, SaveRecord(bo, "Bo", 3)});
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(Read(restored[0]).buffer()[4], 1) << "the record comes back";
  EXPECT_EQ(db.LatestSaveRecord(bo)->version, 2);
}

// The longest nickname a record may hold makes a load reply of the whole 1,024 bytes a client
// takes in; it comes back with every byte.
TEST_F(DataServerLogicTest, AHundredAndFortyNineByteNicknameComesBackWhole) {
  // 149 bytes make the save record 1,023 bytes, the most a client sends; the load reply, one
  // byte longer, then takes all 1,024 bytes a client accepts.
  const std::string name(149, 'w');
  ASSERT_EQ(FrameBytes(SaveRecord(ann, name, 5)), 1023);
  ASSERT_EQ(Exchange({FirstSave(ann), SaveRecord(ann, name, 5)}).size(), 1u);
  const std::vector<Buffer> loaded = Exchange({Request(Corrow::SAVE_LOADDATA_REQ, ann)});
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(FrameBytes(loaded[0]), Corrow::CPacket::PACKSIZE);
  Corrow::CPacket reply = Read(loaded[0]);
  reply.pop_protocol_id();
  EXPECT_EQ(reply.pop_byte(), 1);
  reply.pop_int16();
  EXPECT_EQ(reply.pop_int32(), ann);
  EXPECT_EQ(reply.pop_string(), name);
  bool same = true;
  for (int i = 0; i < kTailBytes; ++i) same &= reply.pop_byte() == static_cast<std::uint8_t>(5 + i);
  EXPECT_TRUE(same) << "the fixed fields come back to their last byte";
}

// A database written before nicknames were bounded may hold a longer one: its load reply
// cannot fit, so none is sent (a cut one would only fail on the client).
TEST_F(DataServerLogicTest, ALoadReplyThatCannotFitIsNotSent) {
  // Version, a 200-byte nickname, the serial number, the fixed fields.
  std::vector<std::uint8_t> record = {0, 0, 200, 0};
  record.insert(record.end(), 200, 'o');
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<std::uint8_t>(ann >> (8 * i)));
  record.insert(record.end(), kTailBytes, 1);
  ASSERT_TRUE(db.StoreSaveRecord(ann, record));
  tv::LogCapture capture;
  EXPECT_TRUE(Exchange({Request(Corrow::SAVE_LOADDATA_REQ, ann)}).empty());
  EXPECT_TRUE(capture.Contains("reply 6 to connection 1 does not fit in one frame; not sent"));
}

TEST_F(DataServerLogicTest, CouponIsGrantedOncePerAccount) {
  auto grant = [](const std::vector<Buffer>& replies) {
    EXPECT_EQ(replies.size(), 1u);
    if (replies.empty()) return -1;
    Corrow::CPacket r = Read(replies.back());
    EXPECT_EQ(r.pop_protocol_id(), Corrow::SAVE_COUPON_REQ);
    return r.pop_byte() == 1 ? int{r.pop_int16()} : 0;
  };
  const Buffer first = FirstSave(ann);
  const Buffer coupon = Request(Corrow::SAVE_COUPON_REQ);
  EXPECT_EQ(grant(Exchange({coupon})), 0) << "a connection that named no account";
  EXPECT_EQ(grant(Exchange({first, coupon})), 50);
  EXPECT_EQ(grant(Exchange({first, coupon})), 0) << "already used, on another connection too";
  EXPECT_EQ(grant(Exchange({FirstSave(bo), coupon})), 50);
}

TEST_F(DataServerLogicTest, SuspensionReportsAreKeptAndPurchasesAnswerNothing) {
  EXPECT_TRUE(Exchange({FirstSave(ann), Request(Corrow::SN_USER_BAN, ann, std::uint8_t{101}),
                        Request(Corrow::SAVE_CASH_BUY_REQ, std::int32_t{30})})
                  .empty());
  EXPECT_EQ(db.BanCode(ann), 101);
  EXPECT_FALSE(db.BanCode(bo));
}

TEST_F(DataServerLogicTest, NoticesGoOnlyToTheConnectionsOfTheirAccount) {
  std::uint64_t annId = 0, boId = 0, silentId = 0;
  auto annLink = Connect(annId);
  auto boLink = Connect(boId);
  auto silentLink = Connect(silentId);
  server.Received(annId, FirstSave(ann));
  server.Received(boId, FirstSave(bo));
  server.Poll(1.0);
  Corrow::CPacket notice = NewFrame(Corrow::SAVE_UPDATE_REQ);
  notice.push(std::uint8_t{1});
  EXPECT_EQ(server.SendToAccount(ann, notice), 1);
  EXPECT_EQ(server.SendToAccount(12345, notice), 0);
  ASSERT_EQ(annLink->sent.size(), 1u);
  Corrow::CPacket r = Read(annLink->sent[0]);
  EXPECT_EQ(r.pop_protocol_id(), Corrow::SAVE_UPDATE_REQ);
  EXPECT_EQ(r.pop_byte(), 1);
  EXPECT_TRUE(boLink->sent.empty());
  EXPECT_TRUE(silentLink->sent.empty());
}

}  // namespace
}  // namespace tv::server
