#pragma once
// One reply of the public price ticker: a status and the day's figures of one coin, every
// figure a decimal number written as a string. The screen uses only the opening and buy prices.
#include <optional>
#include <string>
#include <string_view>

struct TickerData {
  std::string opening_price, closing_price, min_price, max_price, average_price, units_traded, volume_1day,
      volume_7day, buy_price, sell_price, date;
};

struct TickerReply {
  std::string status;
  TickerData data;
  // Read from the texts when the reply was accepted.
  double openingPrice = 0.0;
  double buyPrice = 0.0;
};

// The reply in `body`, or nullopt with the reason in `why` when it is not JSON, not a ticker
// record, or its opening or buy price does not read as a finite number.
std::optional<TickerReply> ParseTickerReply(std::string_view body, std::string& why);
