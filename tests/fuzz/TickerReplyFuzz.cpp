// Fuzzes the public price ticker's reply as the ticker screen reads it, and round-trips what it
// accepts: the record written out again as a reply must read back the same, prices included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/meta/ticker/TickerReply.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Runs arbitrary bytes through ParseTickerReply and stops at a refused body. For an accepted one,
// Encode builds a fresh JSON reply from the status and the data record, and the dumped text goes
// through the same parser again. SameData compares the two records field by field, and the status
// and the two derived prices are compared beside it.
nlohmann::json Encode(const TickerReply& reply) {
  const TickerData& d = reply.data;
  return {{"status", reply.status},
          {"data",
           {{"opening_price", d.opening_price}, {"closing_price", d.closing_price}, {"min_price", d.min_price},
            {"max_price", d.max_price}, {"average_price", d.average_price}, {"units_traded", d.units_traded},
            {"volume_1day", d.volume_1day}, {"volume_7day", d.volume_7day}, {"buy_price", d.buy_price},
            {"sell_price", d.sell_price}, {"date", d.date}}}};
}

bool SameData(const TickerData& a, const TickerData& b) {
  return a.opening_price == b.opening_price && a.closing_price == b.closing_price && a.min_price == b.min_price &&
         a.max_price == b.max_price && a.average_price == b.average_price && a.units_traded == b.units_traded &&
         a.volume_1day == b.volume_1day && a.volume_7day == b.volume_7day && a.buy_price == b.buy_price &&
         a.sell_price == b.sell_price && a.date == b.date;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<TickerReply> reply = ParseTickerReply(body, why);
  // Result and reason exclude each other: an accepted body leaves `why` empty, a refused one must
  // fill it.
  fuzz::Check(reply.has_value() == why.empty());
  if (!reply) return 0;
  // The == on these two prices at the end also relies on this, since a NaN never equals itself.
  fuzz::Check(std::isfinite(reply->openingPrice) && std::isfinite(reply->buyPrice));

  const std::string written = Encode(*reply).dump();
  std::string whyAgain;
  const std::optional<TickerReply> again = ParseTickerReply(written, whyAgain);
  fuzz::Check(again.has_value());
  fuzz::Check(again->status == reply->status && SameData(again->data, reply->data));
  // Encode does not write these two members, so equality here means the second parse derived them
  // again from the written fields.
  fuzz::Check(again->openingPrice == reply->openingPrice && again->buyPrice == reply->buyPrice);
  return 0;
}
