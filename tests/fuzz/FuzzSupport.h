#pragma once
// What every fuzz target of outside input shares: a hard stop when an invariant breaks (so the
// fuzzer keeps the input), a silent log (bad input is logged by design, millions of times over
// a run), a scratch folder for the targets that read files, and a received frame made from raw
// bytes as reassembly hands it over.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include <unistd.h>

#include "base/Log.h"
#include "game/net/corrow/CPacket.h"

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Before the first input (libFuzzer calls this once; each target is one file, so defining it
// here defines it once per program). TOLVARIN_FUZZ_LOG=1 keeps the log for a crash's rerun.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* keep = std::getenv("TOLVARIN_FUZZ_LOG"); !keep || *keep != '1') tv::Log::SetSink(nullptr);
  return 0;
}

// A folder of this process's own, in memory where the system offers it (the stores sync their
// files at every save), emptied and removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
  namespace fs = std::filesystem;
  // Never destroyed, so that the handler at exit still finds it.
  static const fs::path* const folder = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* f = new fs::path(base / ("tolvarin-fuzz-" + std::to_string(::getpid())));
    fs::remove_all(*f, ec);
    fs::create_directories(*f);
    return f;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return *folder;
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
