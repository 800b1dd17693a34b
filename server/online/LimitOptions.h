#pragma once
// tolvarin-server's options for the servers' limits (ServerLimits), one per limit.
#include <string>
#include <string_view>

#include "server/online/ServerLimits.h"

namespace tv::server {

enum class LimitOption { Unknown, Set, BadValue };

// Sets the limit that option `name` (for example "--max-queued-frames") names from `value`.
// BadValue leaves the limit as it was and says in `error` what the option takes.
LimitOption SetLimitOption(std::string_view name, std::string_view value, ServerLimits& limits, std::string& error);

// One line per option, for the usage text.
std::string LimitOptionsUsage();

}  // namespace tv::server
