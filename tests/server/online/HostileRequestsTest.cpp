// The game servers' own rules against hostile clients over real sockets on loopback: a huge
// nickname, account and chat floods, requests on connections bound to no account or to
// another one. After each, a well-behaved client still signs in, saves, loads, lists a ranking
// and chats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServers.h"
#include "tests/server/online/RawClient.h"
#include "tests/server/online/ServersOnLoopback.h"

namespace tv::server {
namespace {

using namespace std::chrono_literals;

constexpr int kRecordTailBytes = 862;  // a save record's fields after the serial number
// Three bytes, a float, eight doubles and eight bytes: 3 + 4 + 64 + 8 = 79, the snapshot that
// follows the won byte in an arena result.
constexpr int kSnapshotBytes = 79;

// A request's fields, little-endian, strings with their 16-bit count.
class Fields {
 public:
  // The field's width is that of the deduced type, so callers spell it out: put(std::int16_t{3})
  // adds two bytes, where a bare 3 would add four and shift every field after it.
  template <class T>
  Fields& put(T value) {
    // The value's bytes are copied in the host's own order, so the little-endian wire format holds
    // only on a little-endian host.
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    return *this;
  }
  // The count is of bytes, with no terminator: "Near" becomes 4, 0 and its four letters. It is
  // signed 16-bit, so text must stay below 32,768 bytes.
  Fields& str(std::string_view text) {
    put(static_cast<std::int16_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // The bytes count up from `seed` and wrap after 255, so a shifted or cut block shows: 79 bytes
  // from 20 end in 98.
  Fields& fill(int count, std::uint8_t seed) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(seed + i));
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

Bytes Request(std::int16_t protocol, const Fields& fields = {}) { return Frame(protocol, fields.bytes()); }
// The nickname precedes the serial number here, while the load reply carries the serial number
// first; PlaysWell reads it in that order.
Bytes SaveRecord(std::int32_t sn, std::string_view nickname) {
  return Request(Corrow::SAVE_USERDATA_REQ, Fields().put(std::int16_t{0}).str(nickname).put(sn).fill(kRecordTailBytes, 3));
}
Bytes FirstSave(std::int32_t sn) { return Request(Corrow::SAVE_FIRST_REQ, Fields().put(sn).put(std::int16_t{3})); }
// The costume byte, 2, comes back in every ranking row of this player. It is unrelated to the 2
// that opens the reply to an accepted registration.
Bytes Registration(std::int32_t sn, std::string_view nickname) {
  return Request(Corrow::RANK_FIRST_REQ, Fields().put(sn).str(nickname).put(std::uint8_t{2}).put(std::int16_t{0}));
}
// The rank, 4, is what a start batch later shows beside each line this connection says.
Bytes ChatStart(std::string_view nickname) {
  return Request(Corrow::CHAT_STARTINFO_REQ, Fields().str(nickname).put(std::int32_t{4}));
}
Bytes ChatLine(std::string_view line) { return Request(Corrow::CHAT_CHATSEND_REQ, Fields().str(line)); }

// A received frame, read past its identifier; `whole` tells whether every read stayed in it.
class Reply {
 public:
  explicit Reply(const Bytes& frame) : frame_(frame) {}
  // Read at a fixed offset, after the two-byte length, so asking for the identifier does not move
  // the cursor.
  std::int16_t protocol() const { return Read<std::int16_t>(2); }
  template <class T>
  T pop() {
    // A field that runs past the frame reads as zero, yet the cursor still advances. It then
    // stands beyond the end, and readToTheEnd stays false whatever is read next.
    const T value = Read<T>(at_);
    at_ += sizeof(T);
    return value;
  }
  std::string pop_string() {
    const auto count = static_cast<size_t>(pop<std::int16_t>());
    if (at_ + count > frame_.size()) {
      // One past the end, not the end itself: at exactly frame_.size() a truncated string would
      // pass readToTheEnd as a complete reply.
      at_ = frame_.size() + 1;
      return {};
    }
    std::string text(frame_.begin() + static_cast<long>(at_), frame_.begin() + static_cast<long>(at_ + count));
    at_ += count;
    return text;
  }
  // Nothing is checked here; a skip beyond the frame shows up only when readToTheEnd is asked.
  void skip(size_t count) { at_ += count; }
  // Every field read, and nothing left over.
  bool readToTheEnd() const { return at_ == frame_.size(); }
  size_t size() const { return frame_.size(); }

 private:
  template <class T>
  T Read(size_t at) const {
    T value{};
    if (at + sizeof(T) <= frame_.size()) std::memcpy(&value, frame_.data() + at, sizeof(T));
    return value;
  }
  Bytes frame_;
  // Fields start after the two-byte length and the two-byte identifier.
  size_t at_ = 4;
};

class HostileClientTest : public ServersOnLoopback {
 protected:
  // Polls the servers on their own clock until `done` holds (false after five real seconds).
  bool PollUntil(const std::function<bool()>& done) {
    // The limit is real time, while the servers see now_, which gains 10 ms for each sleep of at
    // least 1 ms. A long wait can therefore pass up to about 50 server seconds, enough to matter
    // to rules that depend on the clock.
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > 5s) return false;
      servers.Poll(now_ += 0.01);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Every frame the client has received but pings.
  static std::vector<Bytes> Replies(RawClient& client) {
    // The client's whole input is split again on each call and nothing is consumed, so reply
    // numbers count from the start of the connection. Pings are left out because any poll may
    // bring one, which would shift those numbers.
    std::vector<Bytes> replies;
    for (Bytes& frame : SplitFrames(client.received()))
      if (Reply(frame).protocol() != Corrow::PING_REQ) replies.push_back(std::move(frame));
    return replies;
  }
  // Waits for the client's `count`th reply and returns it (an empty frame after five seconds).
  Reply Nth(RawClient& client, size_t count) {
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. After
    // a timeout the empty frame makes every field read as zero, so the caller's own checks fail
    // without reading out of bounds.
    EXPECT_TRUE(PollUntil([&] { return Replies(client).size() >= count; })) << "reply " << count;
    const std::vector<Bytes> replies = Replies(client);
    return Reply(replies.size() >= count ? replies[count - 1] : Bytes{});
  }
  // A short while of polls, for things that must not happen.
  void Settle() {
    // Half a second on the servers' clock, well under the chat's three-second pace, so settling
    // does not itself allow another line.
    for (int i = 0; i < 50; ++i) {
      servers.Poll(now_ += 0.01);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Drops the has-save byte and returns the serial number, or 0 if no reply came, which is why
  // PlaysWell first requires it to be above 0.
  std::int32_t SignIn(const std::string& email) {
    RawClient login;
    EXPECT_TRUE(login.Connect(servers.ports().login));
    login.Send(LoginFrame(email));
    Reply reply = Nth(login, 1);
    reply.pop<std::uint8_t>();
    return reply.pop<std::int32_t>();
  }
  // A client as the game is one: it signs in, binds its data connection and saves and loads,
  // registers and lists a ranking, and says a line in the chat.
  void PlaysWell(const std::string& email, const std::string& nickname) {
    SCOPED_TRACE(email);
    const std::int32_t sn = SignIn(email);
    // A failed ASSERT leaves only PlaysWell; the test that called it carries on.
    ASSERT_GT(sn, 0);
    RawClient data;
    ASSERT_TRUE(data.Connect(servers.ports().data));
    // The first-save request must lead, because it binds the connection to the account and the
    // other two are refused without it. It brings no reply of its own, so reply 1 answers the save
    // and reply 2 the load.
    data.Send(Join({FirstSave(sn), SaveRecord(sn, nickname), Request(Corrow::SAVE_LOADDATA_REQ, Fields().put(sn))}));
    EXPECT_EQ(Nth(data, 1).protocol(), Corrow::SAVE_USERDATA_REQ);
    Reply loaded = Nth(data, 2);
    EXPECT_EQ(loaded.protocol(), Corrow::SAVE_LOADDATA_REQ);
    EXPECT_EQ(loaded.pop<std::uint8_t>(), 1);
    loaded.pop<std::int16_t>();
    EXPECT_EQ(loaded.pop<std::int32_t>(), sn);
    EXPECT_EQ(loaded.pop_string(), nickname);
    // The tail is checked for length only, through readToTheEnd; its bytes are not compared.
    loaded.skip(kRecordTailBytes);
    EXPECT_TRUE(loaded.readToTheEnd());

    RawClient ranking;
    ASSERT_TRUE(ranking.Connect(servers.ports().ranking));
    // The stage score is not answered, so the list is reply 2, after the registration's.
    ranking.Send(Join({Registration(sn, nickname), Request(Corrow::RANK_STAGE_REG_REQ, Fields().put(std::int32_t{3})),
                       Request(Corrow::RANK_STAGE_REV_REQ)}));
    Reply registered = Nth(ranking, 1);
    EXPECT_EQ(registered.pop<std::uint8_t>(), 2);
    Reply list = Nth(ranking, 2);
    EXPECT_EQ(list.protocol(), Corrow::RANK_STAGE_REV_REQ);
    // At least one row, not exactly one: players the calling test registered earlier may be listed
    // too.
    EXPECT_GE(list.pop<std::int32_t>(), 1);

    RawClient chat;
    ASSERT_TRUE(chat.Connect(servers.ports().chat));
    // The start info must come first, as lines before it are not relayed. Its batch is reply 1;
    // the speaker's own line then comes back to it as reply 2.
    chat.Send(Join({ChatStart(nickname), ChatLine("hello from " + email)}));
    EXPECT_EQ(Nth(chat, 1).protocol(), Corrow::CHAT_STARTINFO_REQ);
    Reply relay = Nth(chat, 2);
    EXPECT_EQ(relay.protocol(), Corrow::CHAT_CHATSEND_REQ);
    relay.pop<std::int32_t>();
    EXPECT_EQ(relay.pop_string(), "hello from " + email);
  }

  // The servers' clock in seconds. Tests add to it to jump ahead, and it must never go back.
  double now_ = 0.0;
};

TEST_F(HostileClientTest, AThousandByteNicknameLeavesOpponentRepliesAndListsWhole) {
  const std::int32_t huge = SignIn("huge@example.com");
  const std::int32_t near = SignIn("near@example.com");
  RawClient hugeRanking;
  ASSERT_TRUE(hugeRanking.Connect(servers.ports().ranking));
  // The registration itself is a legal frame: 4 + 4 + 2 + 1,000 + 1 + 2 = 1,013 bytes, within the
  // 1,024 a frame may have. The trouble would come only from replies that repeat the name.
  hugeRanking.Send(Join({Registration(huge, std::string(1000, 'H')),
                         Request(Corrow::RANK_STAGE_REG_REQ, Fields().put(std::int32_t{9})),
                         Request(Corrow::RANK_PVP_START_REQ),
                         Request(Corrow::RANK_PVP_REG_REQ, Fields().put(std::uint8_t{1}).fill(kSnapshotBytes, 20))}));
  EXPECT_EQ(Nth(hugeRanking, 1).pop<std::uint8_t>(), 2);
  EXPECT_EQ(Nth(hugeRanking, 2).pop<std::uint8_t>(), 1) << "nobody to meet yet";
  // The arena result gets no reply, so the database is watched instead. The second player must not
  // ask for an opponent before this snapshot is stored.
  ASSERT_TRUE(PollUntil([&] { return servers.database().ArenaSnapshot(huge).has_value(); }));

  RawClient nearRanking;
  ASSERT_TRUE(nearRanking.Connect(servers.ports().ranking));
  nearRanking.Send(Join({Registration(near, "Near"), Request(Corrow::RANK_STAGE_REG_REQ, Fields().put(std::int32_t{4})),
                         Request(Corrow::RANK_PVP_START_REQ), Request(Corrow::RANK_STAGE_REV_REQ)}));
  EXPECT_EQ(Nth(nearRanking, 1).pop<std::uint8_t>(), 2);
  Reply opponent = Nth(nearRanking, 2);
  EXPECT_EQ(opponent.protocol(), Corrow::RANK_PVP_START_REQ);
  EXPECT_EQ(opponent.pop<std::uint8_t>(), 0);
  // The name was cut to 149 bytes when registered. Uncut, this reply would take 4 + 1 + 1,002 + 4
  // + 79 = 1,090 bytes, more than one frame holds.
  EXPECT_EQ(opponent.pop_string(), std::string(149, 'H'));
  EXPECT_EQ(opponent.pop<std::int32_t>(), 1);
  EXPECT_EQ(opponent.pop<std::uint8_t>(), 20) << "the snapshot's first byte";
  // The first byte is already read and the last is checked next, so 77 of the 79 are skipped.
  opponent.skip(kSnapshotBytes - 2);
  EXPECT_EQ(opponent.pop<std::uint8_t>(), 20 + kSnapshotBytes - 1) << "and its last";
  EXPECT_TRUE(opponent.readToTheEnd());

  Reply list = Nth(nearRanking, 3);
  EXPECT_EQ(list.protocol(), Corrow::RANK_STAGE_REV_REQ);
  ASSERT_EQ(list.pop<std::int32_t>(), 2);
  const std::pair<std::string, std::int32_t> rows[] = {{std::string(149, 'H'), 9}, {"Near", 4}};
  for (const auto& [name, stage] : rows) {
    EXPECT_EQ(list.pop_string(), name);
    EXPECT_EQ(list.pop<std::int32_t>(), stage);
    EXPECT_EQ(list.pop<std::uint8_t>(), 2);
  }
  EXPECT_TRUE(list.readToTheEnd());

  // Four bytes of header, the result byte, a 16-bit field, the serial number, the counted name and
  // the tail: 4 + 1 + 2 + 4 + 151 + 862 = 1,024, the largest frame allowed.
  PlaysWell("well@example.com", std::string(149, 'W'));  // whose load reply is 1,024 bytes
}

TEST_F(HostileClientTest, AnAccountFloodFromOneAddressIsHeldToItsPace) {
  // Taken from the rules, so the test follows a changed limit.
  const int perMinute = ServerRules{}.newAccountsPerAddressPerMinute;
  LogCapture log;
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < perMinute + 10; ++i) {
    flood.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(flood.back()->Connect(servers.ports().login));
    flood.back()->Send(LoginFrame("flood" + std::to_string(i) + "@example.com"));
  }
  ASSERT_TRUE(PollUntil([&] {
    int answered = 0;
    for (auto& client : flood) answered += Replies(*client).size() == 1 ? 1 : 0;
    return answered == perMinute;
  }));
  Settle();
  // The wait above ends as soon as enough clients have one reply each. This sum, taken after
  // settling, also catches a late answer or a second one to the same client.
  int answered = 0;
  for (auto& client : flood) answered += static_cast<int>(Replies(*client).size());
  EXPECT_EQ(answered, perMinute);
  EXPECT_EQ(log.Count("has made its accounts for this minute"), 1);
  // Numbering starts at 0, so this is the first address beyond the allowance.
  EXPECT_FALSE(servers.database().FindAccountByEmail("flood" + std::to_string(perMinute) + "@example.com"));

  // A known e-mail is still answered; a second sign-in on one connection is not.
  RawClient known;
  ASSERT_TRUE(known.Connect(servers.ports().login));
  // Both accounts exist by now, so the second request can only be refused for being a second
  // sign-in, not for making an account. flood0 was the first account made, hence serial number 1.
  known.Send(Join({LoginFrame("flood0@example.com"), LoginFrame("flood1@example.com")}));
  Reply first = Nth(known, 1);
  first.pop<std::uint8_t>();
  EXPECT_EQ(first.pop<std::int32_t>(), 1);
  Settle();
  EXPECT_EQ(Replies(known).size(), 1u);
  EXPECT_TRUE(log.Contains("a second sign-in"));

  now_ += 60.0;  // a minute later the address may make accounts again
  PlaysWell("after@example.com", "After");
}

TEST_F(HostileClientTest, AChatFloodIsDroppedAndItsConnectionClosed) {
  RawClient listener;
  ASSERT_TRUE(listener.Connect(servers.ports().chat));
  listener.Send(ChatStart("Listener"));
  Nth(listener, 1);

  LogCapture log;
  RawClient flood;
  ASSERT_TRUE(flood.Connect(servers.ports().chat));
  Bytes lines = ChatStart("Flood");
  // All the lines go out in one chunk, so they arrive far closer together than the pace allows and
  // only the first can be kept.
  for (int i = 0; i < 30; ++i) lines = Join({lines, ChatLine("spam " + std::to_string(i))});
  flood.Send(lines);
  ASSERT_TRUE(PollUntil([&] { return flood.ended(); })) << "the flooding connection is closed";
  Settle();
  // The listener's own start batch and "spam 0".
  ASSERT_EQ(Replies(listener).size(), 2u) << "only the first line was relayed";
  Reply relay(Replies(listener)[1]);
  relay.pop<std::int32_t>();
  EXPECT_EQ(relay.pop_string(), "spam 0");
  EXPECT_EQ(log.Count("sooner than every 3 s"), 1);

  now_ += 3.0;
  PlaysWell("chatty@example.com", "Chatty");
}

TEST_F(HostileClientTest, OneLongChatLineLeavesTheOlderLinesToANewJoiner) {
  // Two short lines, then the longest line still relayed (its relay fills a whole frame, so it
  // never fits a start batch), from connections of their own to keep the pace.
  const std::string longest(1014, 'x');
  std::vector<std::unique_ptr<RawClient>> speakers;
  for (const std::string& line : {std::string("first"), std::string("second"), longest}) {
    speakers.push_back(std::make_unique<RawClient>());
    ASSERT_TRUE(speakers.back()->Connect(servers.ports().chat));
    speakers.back()->Send(Join({ChatStart("Speaker"), ChatLine(line)}));
    // Waiting for each speaker's own relay before the next one connects fixes the order in which
    // the lines are stored.
    ASSERT_EQ(Nth(*speakers.back(), 2).protocol(), Corrow::CHAT_CHATSEND_REQ) << line.size();
  }
  RawClient joiner;
  ASSERT_TRUE(joiner.Connect(servers.ports().chat));
  joiner.Send(ChatStart("Joiner"));
  Reply batch = Nth(joiner, 1);
  ASSERT_EQ(batch.protocol(), Corrow::CHAT_STARTINFO_REQ);
  // After the header and the count byte, 1,019 bytes are left. The longest line needs 4 + 2 +
  // 1,014 = 1,020, one too many, so it is passed over and the two older lines are still sent.
  ASSERT_EQ(batch.pop<std::uint8_t>(), 2);
  for (const char* expected : {"first", "second"}) {
    EXPECT_EQ(batch.pop<std::int32_t>(), 4);
    EXPECT_EQ(batch.pop_string(), expected);
  }
  EXPECT_TRUE(batch.readToTheEnd());
}

TEST_F(HostileClientTest, DataAndRankingRequestsActOnlyForTheConnectionsOwnAccount) {
  const std::int32_t victim = SignIn("victim@example.com");
  const std::int32_t other = SignIn("other@example.com");
  RawClient victimData;
  ASSERT_TRUE(victimData.Connect(servers.ports().data));
  victimData.Send(Join({FirstSave(victim), SaveRecord(victim, "Victim")}));
  // The genuine save must be stored before the others try, or the version check at the end would
  // prove nothing.
  Nth(victimData, 1);

  LogCapture log;
  // Unbound: no save stored, no coupon granted, no purchase kept, no ranking served.
  RawClient unbound;
  ASSERT_TRUE(unbound.Connect(servers.ports().data));
  unbound.Send(Join({SaveRecord(victim, "Mallory"), Request(Corrow::SAVE_COUPON_REQ),
                     Request(Corrow::SAVE_CASH_BUY_REQ, Fields().put(std::int32_t{9}))}));
  // Of the three requests only the coupon is answered, with 0 for refused, so it is reply 1
  // although it was sent second.
  Reply coupon = Nth(unbound, 1);
  EXPECT_EQ(coupon.protocol(), Corrow::SAVE_COUPON_REQ);
  EXPECT_EQ(coupon.pop<std::uint8_t>(), 0);
  RawClient unregistered;
  ASSERT_TRUE(unregistered.Connect(servers.ports().ranking));
  unregistered.Send(Join({Request(Corrow::RANK_STAGE_REG_REQ, Fields().put(std::int32_t{99})),
                          Request(Corrow::RANK_STAGE_REV_REQ)}));

  // Bound to another account: its record for the victim and its load of the victim are refused.
  RawClient mallory;
  ASSERT_TRUE(mallory.Connect(servers.ports().data));
  // The first request binds the connection to `other`. The later first-save for the victim must
  // not rebind it, or the load behind it would be served.
  mallory.Send(Join({FirstSave(other), SaveRecord(victim, "Mallory"), FirstSave(victim),
                     Request(Corrow::SAVE_LOADDATA_REQ, Fields().put(victim))}));
  Settle();
  EXPECT_EQ(Replies(unbound).size(), 1u);
  EXPECT_TRUE(Replies(unregistered).empty());
  EXPECT_TRUE(Replies(mallory).empty());
  // One for each request on the unbound connection: the save, the coupon and the purchase.
  EXPECT_EQ(log.Count("before its first-save request; refused"), 3);
  // One for each request naming the victim on the connection bound to `other`: the record, the
  // first-save and the load.
  EXPECT_EQ(log.Count("which is bound to account"), 3);
  EXPECT_EQ(servers.database().Nickname(victim), "Victim");
  // Still the victim's single save; a stored forgery would have raised the version.
  EXPECT_EQ(servers.database().LatestSaveRecord(victim)->version, 1);
  EXPECT_FALSE(servers.database().RowOf(RankingBoard::Stage, victim));

  PlaysWell("well@example.com", "Well");
}

}  // namespace
}  // namespace tv::server
