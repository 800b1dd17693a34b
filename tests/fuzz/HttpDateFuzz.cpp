// Fuzzes the "Date" header of the web clock's reply as the game reads it, and round-trips what
// it accepts: the instant written out again as a date (the loopback clock's own form, made with
// the C library's calendar) must read back as the same second, and a date that came in that
// form must come out as it was, from the day of the month on (so no impossible date is taken
// for a neighbouring one), unless it names a leap second.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"
#include "server/clock/ClockServer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int64_t> seconds = tv::ParseHttpDate(text);
  if (!seconds) return 0;
  const std::string written = tv::server::ClockServer::HttpDate(*seconds);
  fuzz::Check(tv::ParseHttpDate(written) == seconds);
  // A leap second (":60") reads as the first second of the next minute, as the form allows.
  const bool fixdate = text.size() == written.size() && text.substr(3, 2) == ", " && text.ends_with(" GMT") &&
                       text.substr(23, 2) != "60";
  if (fixdate) fuzz::Check(text.substr(5) == std::string_view(written).substr(5));
  return 0;
}
