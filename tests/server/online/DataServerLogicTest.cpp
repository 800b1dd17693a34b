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

namespace tv::server {
namespace {

using servertest::Buffer;
using servertest::FakeLink;
using servertest::Read;
using servertest::Received;
namespace fs = std::filesystem;

constexpr int kTailBytes = 862;  // the record's fields after the serial number

// A save record as the client sends it, its fixed fields filled with a pattern of `seed`.
Buffer SaveRecord(std::int32_t sn, std::string_view nickname, std::uint8_t seed, int tailBytes = kTailBytes) {
  Corrow::CPacket p;
  p.set_protocol(Corrow::SAVE_USERDATA_REQ);
  p.push(std::int16_t{0});
  p.push(nickname);
  p.push(sn);
  for (int i = 0; i < tailBytes; ++i) p.push(static_cast<std::uint8_t>(seed + i));
  return Received(p);
}

template <class... Fields>
Buffer Request(std::int16_t protocol, Fields... fields) {
  Corrow::CPacket p;
  p.set_protocol(protocol);
  (p.push(fields), ...);
  return Received(p);
}

int FrameBytes(const Buffer& frame) { return (frame[0] | (frame[1] << 8)) + 2; }

class DataServerLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-dataserver-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(db.Open(folder_));
    ann = db.FindOrCreateAccount("ann@example.com")->sn;
    bo = db.FindOrCreateAccount("bo@example.com")->sn;
  }
  void TearDown() override {
    db.Close();
    std::error_code ec;
    fs::remove_all(folder_, ec);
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

  fs::path folder_;
  ServerDatabase db;
  servertest::SendLog log;
  GameServer server{"data", db, DataHandlers()};
  std::int32_t ann = 0, bo = 0;
  double now_ = 0.0;
};

TEST_F(DataServerLogicTest, SavesAnswerTheirVersionAndTheLoadReplyCarriesTheLatestRecord) {
  const std::vector<Buffer> saved = Exchange({SaveRecord(ann, "Ann", 1), SaveRecord(ann, "Ann II", 7)});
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

TEST_F(DataServerLogicTest, TheLongestNicknameARecordCarriesComesBackInAFullFrame) {
  // 149 bytes make the save record 1,023 bytes, the most a client sends; the load reply, one
  // byte longer, then takes all 1,024 bytes a client accepts.
  const std::string nickname(149, 'n');
  ASSERT_EQ(FrameBytes(SaveRecord(ann, nickname, 3)), 1023);
  ASSERT_EQ(Exchange({SaveRecord(ann, nickname, 3)}).size(), 1u);
  const std::vector<Buffer> loaded = Exchange({Request(Corrow::SAVE_LOADDATA_REQ, ann)});
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(FrameBytes(loaded[0]), 1024);
  Corrow::CPacket reply = Read(loaded[0]);
  reply.pop_protocol_id();
  EXPECT_EQ(reply.pop_byte(), 1);
  reply.pop_int16();
  EXPECT_EQ(reply.pop_int32(), ann);
  EXPECT_EQ(reply.pop_string(), nickname);
  bool same = true;
  for (int i = 0; i < kTailBytes; ++i) same &= reply.pop_byte() == static_cast<std::uint8_t>(3 + i);
  EXPECT_TRUE(same) << "the fixed fields come back to their last byte";
}

TEST_F(DataServerLogicTest, RecordsOfTheWrongFormOrForUnknownAccountsAreNotStored) {
  struct Case {
    const char* what;
    Buffer frame;
  } cases[] = {{"short", SaveRecord(ann, "Ann", 1, kTailBytes - 1)},
               {"long", SaveRecord(ann, "Ann", 1, kTailBytes + 1)},
               {"unknown account", SaveRecord(999, "Ann", 1)},
               {"negative account", SaveRecord(-1, "Ann", 1)}};
  for (const Case& c : cases) {
    tv::LogCapture capture;
    EXPECT_TRUE(Exchange({c.frame}).empty()) << c.what;
    EXPECT_TRUE(capture.Contains("not stored")) << c.what;
  }
  EXPECT_FALSE(db.LatestSaveRecord(ann));
}

TEST_F(DataServerLogicTest, CouponIsGrantedOncePerAccount) {
  auto grant = [](const std::vector<Buffer>& replies) {
    EXPECT_EQ(replies.size(), 1u);
    if (replies.empty()) return -1;
    Corrow::CPacket r = Read(replies.back());
    EXPECT_EQ(r.pop_protocol_id(), Corrow::SAVE_COUPON_REQ);
    return r.pop_byte() == 1 ? int{r.pop_int16()} : 0;
  };
  const Buffer first = Request(Corrow::SAVE_FIRST_REQ, ann, std::int16_t{3});
  const Buffer coupon = Request(Corrow::SAVE_COUPON_REQ);
  EXPECT_EQ(grant(Exchange({coupon})), 0) << "a connection that named no account";
  EXPECT_EQ(grant(Exchange({first, coupon})), 50);
  EXPECT_EQ(grant(Exchange({first, coupon})), 0) << "already used, on another connection too";
  EXPECT_EQ(grant(Exchange({Request(Corrow::SAVE_FIRST_REQ, bo, std::int16_t{3}), coupon})), 50);
}

TEST_F(DataServerLogicTest, SuspensionReportsAreKeptAndPurchasesAnswerNothing) {
  EXPECT_TRUE(Exchange({Request(Corrow::SN_USER_BAN, ann, std::uint8_t{101}), Request(Corrow::SAVE_CASH_BUY_REQ,
                                                                                      std::int32_t{30})})
                  .empty());
  EXPECT_EQ(db.BanCode(ann), 101);
  EXPECT_FALSE(db.BanCode(bo));
}

TEST_F(DataServerLogicTest, NoticesGoOnlyToTheConnectionsOfTheirAccount) {
  std::uint64_t annId = 0, boId = 0, silentId = 0;
  auto annLink = Connect(annId);
  auto boLink = Connect(boId);
  auto silentLink = Connect(silentId);
  server.Received(annId, Request(Corrow::SAVE_FIRST_REQ, ann, std::int16_t{3}));
  server.Received(boId, Request(Corrow::SAVE_FIRST_REQ, bo, std::int16_t{3}));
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
