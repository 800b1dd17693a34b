#pragma once
// What every fuzz target of outside input shares: a hard stop when an invariant breaks (so the
// fuzzer keeps the input), a silent log (bad input is logged by design, millions of times over
// a run), and a received frame made from raw bytes as reassembly hands it over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/Log.h"
#include "game/net/corrow/CPacket.h"

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Call once before the first input; TOLVARIN_FUZZ_LOG=1 keeps the log for a crash's rerun.
inline void SilenceLog() {
  if (const char* keep = std::getenv("TOLVARIN_FUZZ_LOG"); keep && *keep == '1') return;
  tv::Log::SetSink(nullptr);
}

// A frame whose body (protocol id and fields) is `body`, cut to what one frame can carry; its
// length is written and the bytes past its end are zero, as reassembly leaves them.
inline Corrow::CPacket FrameOf(std::span<const std::uint8_t> body) {
  constexpr std::size_t kMaxBody = Corrow::CPacket::PACKSIZE - 2;
  const std::size_t n = std::min(body.size(), kMaxBody);
  Corrow::CPacket::Buffer buffer{};
  const auto length = static_cast<std::int16_t>(n);
  std::memcpy(buffer.data(), &length, 2);
  if (n > 0) std::memcpy(buffer.data() + 2, body.data(), n);
  return Corrow::CPacket(buffer, nullptr);
}

}  // namespace fuzz
