/*
 * Turns a reply's text into a TickerReply or a reason for refusing it. The checks go from the
 * outside in: JSON, object, data record, text fields, then the two prices as numbers. The first
 * failure fills `why` and ends the parse, so a caller never gets a half-filled reply.
 */
#include "game/meta/ticker/TickerReply.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/text/NumberText.h"

namespace {

using Json = nlohmann::json;

// A figure the reply may leave out; one that is there must be a string.
bool ReadField(const Json& data, const char* name, std::string& out, std::string& why) {
  const auto it = data.find(name);
  // A missing figure leaves `out` empty and still succeeds, whereas a JSON null is present, is not
  // a string and is refused.
  if (it == data.end()) return true;
  if (!it->is_string()) {
    why = std::string("\"") + name + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

std::optional<double> ReadPrice(const std::string& text, const char* name, std::string& why) {
  const auto value = tv::text::ParseDouble(text);
  if (!value || !std::isfinite(*value)) {
    why = std::string("\"") + name + "\" does not read as a number";
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<TickerReply> ParseTickerReply(std::string_view body, std::string& why) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const Json root = Json::parse(body.begin(), body.end(), nullptr, false);
  if (root.is_discarded()) {
    why = "the reply is not JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    why = "the reply is not an object";
    return std::nullopt;
  }
  TickerReply reply;
  // The status is optional: a missing or non-string one stays empty and does not refuse the reply.
  if (const auto status = root.find("status"); status != root.end() && status->is_string())
    reply.status = status->get<std::string>();
  const auto data = root.find("data");
  if (data == root.end() || !data->is_object()) {
    why = "the reply has no \"data\" record";
    return std::nullopt;
  }
  TickerData& d = reply.data;
  // Each name is paired with the address of its member in `reply`, so the loop below fills the
  // record in place.
  const std::pair<const char*, std::string*> fields[] = {
      {"opening_price", &d.opening_price}, {"closing_price", &d.closing_price}, {"min_price", &d.min_price},
      {"max_price", &d.max_price},         {"average_price", &d.average_price}, {"units_traded", &d.units_traded},
      {"volume_1day", &d.volume_1day},     {"volume_7day", &d.volume_7day},     {"buy_price", &d.buy_price},
      {"sell_price", &d.sell_price},       {"date", &d.date}};
  for (const auto& [name, out] : fields)
    if (!ReadField(*data, name, *out, why)) return std::nullopt;
  const auto opening = ReadPrice(d.opening_price, "opening_price", why);
  if (!opening) return std::nullopt;
  const auto buy = ReadPrice(d.buy_price, "buy_price", why);
  if (!buy) return std::nullopt;
  reply.openingPrice = *opening;
  reply.buyPrice = *buy;
  return reply;
}
