// Fuzzes the receiving side of the packet library: an arbitrary byte stream, cut into chunks
// of arbitrary sizes, goes through frame reassembly, and every frame it yields is read field
// by field in an order the input chooses. Whatever the bytes, nothing may be read or written
// outside a buffer, every frame handed over must be well formed and zero beyond its end, and a
// bad read must fail cleanly.
//
// Input layout: byte 0 picks the chunk sizes, byte 1 the field order; the rest is the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "game/net/corrow/CMessageResolver.h"
#include "game/net/corrow/CPacket.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadFields(Corrow::CPacket& msg, std::uint8_t order) {
  try {
    msg.pop_protocol_id();
    for (int i = 0; i < 64; ++i) {
      switch ((order + i * 7) % 7) {
        case 0: msg.pop_byte(); break;
        case 1: msg.pop_int16(); break;
        case 2: msg.pop_int32(); break;
        case 3: msg.pop_int64(); break;
        case 4: msg.pop_float(); break;
        case 5: msg.pop_double(); break;
        default: {
          const int before = msg.position();
          const std::string_view text = msg.pop_string_view();
          Check(text.empty() || (text.data() >= reinterpret_cast<const char*>(msg.buffer().data()) &&
                                 text.data() + text.size() <= reinterpret_cast<const char*>(msg.buffer().data()) +
                                                                  Corrow::CPacket::PACKSIZE));
          Check(msg.position() >= before && msg.position() <= Corrow::CPacket::PACKSIZE);
          break;
        }
      }
      Check(msg.position() <= Corrow::CPacket::PACKSIZE);
    }
  } catch (const Corrow::PacketReadError&) {
    // A malformed field ends the reading of this frame, and only of this frame.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t chunking = data[0];
  const std::uint8_t order = data[1];
  const std::span<const std::uint8_t> stream(data + 2, size - 2);

  Corrow::CMessageResolver resolver;
  std::size_t offset = 0;
  int chunkIndex = 0;
  bool broken = false;
  while (offset < stream.size() && !broken) {
    // Chunk sizes 1..1024, as a 1,024-byte receive buffer delivers them.
    const std::size_t want = 1 + static_cast<std::size_t>((chunking * 31 + chunkIndex * 97) % 1024);
    const std::size_t n = std::min(want, stream.size() - offset);
    broken = !resolver.on_receive(stream, static_cast<int>(offset), static_cast<int>(n),
                                  [&](Corrow::PooledPacket& f) {
                                    const Corrow::CPacket::Buffer& b = f->buffer();
                                    const int body = static_cast<std::int16_t>(b[0] | (b[1] << 8));
                                    Check(body >= 2 && body <= Corrow::CMessageResolver::MAX_BODY);
                                    for (std::size_t i = static_cast<std::size_t>(body) + 2; i < b.size(); ++i) {
                                      Check(b[i] == 0);
                                    }
                                    ReadFields(*f, order);
                                    // Every other frame is taken, as the game's peer takes them,
                                    // so the next one is assembled in a packet with old bytes.
                                    if (((order + chunkIndex) & 1) != 0) {
                                      Corrow::PooledPacket taken = std::move(f);
                                    }
                                  });
    offset += n;
    ++chunkIndex;
  }
  return 0;
}
