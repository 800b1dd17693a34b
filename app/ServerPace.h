#pragma once
// The runner's speed against game servers run alone. Those servers keep real time: they ping
// a quiet connection every so many real seconds, while the game's watchdog counts game
// seconds, so a runner faster than real time sees fewer pings per game second. The runner is
// told the servers' ping interval (--servers-ping-every) and runs no faster than keeps two
// pings inside every watchdog period.
#include <optional>
#include <string>

namespace tolvarin {

// The fastest speed at which servers pinging every `pingEvery` real seconds keep the game's
// connections.
double FastestSpeedForServerPings(double pingEvery);

// `wanted` (empty: as fast as possible), or the fastest speed above when that is slower; then
// `warning` says so.
std::optional<double> SpeedAgainstServersAlone(std::optional<double> wanted, double pingEvery, std::string& warning);

}  // namespace tolvarin
