#pragma once
// The limits the game servers keep of their own accord (the client never needs them), and what
// each connection has done that they count. Every limit is a value of ServerRules, so a
// deployment can set it (tolvarin-server takes them as options).
#include <cstdint>
#include <limits>

namespace tv::server {

struct ServerRules {
  // Accounts made for sign-ins from one address in any minute; an e-mail already known is
  // always answered. One device makes one account, so a whole household stays far below it.
  int newAccountsPerAddressPerMinute = 30;
  // The client sends a chat line at most every 3 seconds of its own clock; lines sooner than
  // this, less the leeway that delivery may take off the gap, are dropped.
  double chatPaceSeconds = 3.0;
  double chatPaceLeewaySeconds = 0.5;
  // Lines dropped in a row after which the connection is closed: a real client never sends one.
  int chatLinesTooSoonBeforeClose = 10;
};

// What one connection has done that the rules count.
struct ConnectionCounts {
  bool signInAsked = false;  // login: one sign-in per connection
  double lastChatLine = -std::numeric_limits<double>::infinity();  // server time of the last line kept
  int chatLinesTooSoon = 0;  // dropped in a row since the last line kept
  int opponentsOffered = 0;  // arena replies (19) sent and not yet matched by a result (17)
};

}  // namespace tv::server
