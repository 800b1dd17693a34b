/*
 * Checks the byte layout of a CPacket and how it behaves at the edges of the frame and of the
 * fixed buffer. Writing goes set_protocol, pushes in field order, then record_size, which fills in
 * the body length. Reading starts with pop_protocol_id, and the pops must follow the order of the
 * pushes, as the wire carries no field types. A push without room is skipped silently, whereas a
 * bad read throws PacketReadError.
 */
#include "game/net/corrow/CPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Corrow {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FrameBytes(const CPacket& p) { return Bytes(p.frame().begin(), p.frame().end()); }

// The zeroed buffer makes everything behind the frame read as 0. The frame must not be longer than
// the buffer, as memcpy does not check.
CPacket::Buffer Received(const Bytes& frame) {
  CPacket::Buffer b{};
  std::memcpy(b.data(), frame.data(), frame.size());
  return b;
}

// The position after the write tells whether it happened: a skipped push leaves it where it was.
struct PushCase {
  const char* name;
  int start;
  std::function<void(CPacket&)> write;
  int expectedPosition;
};

TEST(CPacketPush, WritesOnlyWhatFitsBelowTheBufferEnd) {
  const std::string s1019(1019, 'a');
  const std::string s1020(1020, 'a');
  // A write fits only if it ends at 1023 or lower, one short of the 1,024-byte buffer. A string
  // counts with its two-byte length: from 2, 2 + 2 + 1019 = 1023 is written, and one more
  // character drops length and text together.
  const std::vector<PushCase> cases = {
      {"byte at 1022 fits", 1022, [](CPacket& p) { p.push(std::uint8_t{7}); }, 1023},
      {"int16 at 1022 skipped", 1022, [](CPacket& p) { p.push_int16(7); }, 1022},
      {"int at 1020 skipped, byte still lands", 1020,
       [](CPacket& p) { p.push(std::int32_t{7}); p.push(std::uint8_t{9}); }, 1021},
      {"long at 1015 fits", 1015, [](CPacket& p) { p.push(std::int64_t{1}); }, 1023},
      {"double at 1016 skipped", 1016, [](CPacket& p) { p.push(1.5); }, 1016},
      {"string ending at 1023 written", 2, [&](CPacket& p) { p.push(std::string_view(s1019)); }, 1023},
      {"string ending at 1024 skipped whole", 2, [&](CPacket& p) { p.push(std::string_view(s1020)); }, 2},
      {"string longer than the buffer skipped", 4, [](CPacket& p) { p.push(std::string(70000, 'x')); }, 4},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPacket p;
    p.overwrite({}, c.start);
    c.write(p);
    EXPECT_EQ(p.position(), c.expectedPosition);
  }
  CPacket p;
  p.overwrite({}, 1020);
  // Every byte of -1 is 0xFF, so a partly written int would still show at 1021 after the next byte
  // has taken 1020.
  p.push(std::int32_t{-1});
  p.push(std::uint8_t{9});
  EXPECT_EQ(p.buffer()[1020], 9);  // the skipped int left nothing behind
  EXPECT_EQ(p.buffer()[1021], 0);
}

TEST(CPacketCodec, FieldsGoOnTheWireLittleEndianBackToBack) {
  CPacket p;
  p.set_protocol(13);
  p.push(std::uint8_t{0xAB});
  p.push(std::int16_t{-2});
  p.push(std::int32_t{0x01020304});
  p.push(std::int64_t{-1});
  p.push(1.0f);
  p.push(std::string_view(""));
  p.push(std::string_view("\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\xEB\x9D\xBC"));  // four Korean syllables
  p.record_size();
  // The frame has 39 bytes: 4 of header, 19 of numbers, 2 for the empty string and 2 + 12 for the
  // other, whose length counts bytes, not characters. The body length leaves out its own two
  // bytes, hence 37, or 0x25.
  const Bytes expected = {0x25, 0x00, 0x0D, 0x00, 0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                          0x00, 0x00, 0x0C, 0x00, 0xEA, 0xB0, 0x80, 0xEB, 0x82, 0x98, 0xEB, 0x8B,
                          0xA4, 0xEB, 0x9D, 0xBC};
  EXPECT_EQ(FrameBytes(p), expected);
}

TEST(CPacketCodec, ReadsBackEveryField) {
  CPacket out;
  out.set_protocol(5);
  out.push(std::uint8_t{200});
  out.push(std::int16_t{-30000});
  out.push(std::int32_t{-123456789});
  out.push(std::int64_t{-9000000000123LL});
  out.push(-2.5f);
  out.push(6.02214076e23);
  out.push(std::string_view("name"));
  out.push(std::string_view(""));
  out.record_size();

  CPacket in(out.buffer(), nullptr);
  EXPECT_EQ(in.pop_protocol_id(), 5);
  EXPECT_EQ(in.pop_byte(), 200);
  EXPECT_EQ(in.pop_int16(), -30000);
  EXPECT_EQ(in.pop_int32(), -123456789);
  EXPECT_EQ(in.pop_int64(), -9000000000123LL);
  EXPECT_EQ(in.pop_float(), -2.5f);
  EXPECT_EQ(in.pop_double(), 6.02214076e23);
  EXPECT_EQ(in.pop_string(), "name");
  EXPECT_EQ(in.pop_string(), "");
  // Past the frame's end the buffer is zero: numbers read 0 and strings read empty.
  EXPECT_EQ(in.pop_int32(), 0);
  EXPECT_EQ(in.pop_string(), "");
}

TEST(CPacketCodec, BareMessageIsFourBytes) {
  CPacket p;
  p.set_protocol(13);
  p.record_size();
  EXPECT_EQ(FrameBytes(p), (Bytes{0x02, 0x00, 0x0D, 0x00}));
  EXPECT_EQ(p.protocol_id(), 13);
}

// A body length of 4 makes a six-byte frame, with two bytes left after the identifier. A number
// may run past the frame while it stays inside the buffer, and unread_bytes stops at 0 instead of
// going negative.
TEST(CPacketCodec, IntPastASixByteFrameReadsZero) {
  CPacket in(Received({0x04, 0x00, 0x01, 0x00, 0x11, 0x22}), nullptr);
  EXPECT_EQ(in.pop_protocol_id(), 1);
  EXPECT_EQ(in.unread_bytes(), 2);
  EXPECT_EQ(in.pop_int16(), 0x2211);
  EXPECT_EQ(in.unread_bytes(), 0) << "nothing of the frame is left";
  EXPECT_EQ(in.pop_int32(), 0);
  EXPECT_EQ(in.unread_bytes(), 0) << "a read past the end leaves nothing either";
}

struct BadReadCase {
  const char* name;
  Bytes frame;
  int start;  // position to read from (0: after the protocol id)
  std::function<void(CPacket&)> read;
};

// A number must end inside the buffer (1022 + 4 = 1026 does not), but a string must also end
// inside its frame. The truncated one claims 5 bytes where its nine-byte frame has 3 left, so it
// fails although the buffer has room.
TEST(CPacketCodec, MalformedReadsFailWithoutLeavingTheBuffer) {
  const std::vector<BadReadCase> cases = {
      {"int at the buffer's last bytes", {0x02, 0x00, 0x01, 0x00}, 1022, [](CPacket& p) { p.pop_int32(); }},
      {"long past the buffer", {0x02, 0x00, 0x01, 0x00}, 1020, [](CPacket& p) { p.pop_int64(); }},
      {"negative string count", {0x04, 0x00, 0x01, 0x00, 0xFF, 0xFF}, 0, [](CPacket& p) { p.pop_string(); }},
      {"truncated string", {0x07, 0x00, 0x01, 0x00, 0x05, 0x00, 'a', 'b', 'c'}, 0,
       [](CPacket& p) { p.pop_string(); }},
      {"string count past the body", {0x04, 0x00, 0x01, 0x00, 0x10, 0x00}, 0, [](CPacket& p) { p.pop_string(); }},
  };
  for (const BadReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPacket in(Received(c.frame), nullptr);
    in.pop_protocol_id();
    if (c.start) in.overwrite({}, c.start);
    EXPECT_THROW(c.read(in), PacketReadError);
  }
  CPacket::Buffer countNearTheEnd{};
  countNearTheEnd[1020] = 0x04;  // a count of 4 at 1020 would end at 1026
  CPacket in(countNearTheEnd, nullptr);
  in.overwrite({}, 1020);
  EXPECT_THROW(in.pop_string(), PacketReadError);
}

TEST(CPacketCopy, CopyIsIndependentOfTheSource) {
  CPacket source;
  source.set_protocol(9);
  source.push(std::string_view("coupon"));
  CPacket target;
  target.set_protocol(3);
  target.push(std::int64_t{77});
  // Both packets stand at position 12 here (4 + 2 + 6 and 4 + 8), so the identifier and the bytes,
  // not the position, prove that the copy took place.
  source.copy_to(target);
  source.push(std::int32_t{1});
  source.set_protocol(1);
  EXPECT_EQ(target.protocol_id(), 9);
  EXPECT_EQ(target.position(), 12);
  target.record_size();
  EXPECT_EQ(FrameBytes(target), (Bytes{0x0A, 0x00, 0x09, 0x00, 0x06, 0x00, 'c', 'o', 'u', 'p', 'o', 'n'}));
}

}  // namespace
}  // namespace Corrow
