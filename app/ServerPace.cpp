#include "app/ServerPace.h"

#include "game/net/ServerMain.h"
#include "platform/text/NumberText.h"

namespace tolvarin {

double FastestSpeedForServerPings(double pingEvery) {
  // Two pings a watchdog period: room for a frame that runs late, and for the catching up
  // after it, which squeezes more game time into a real second.
  return ServerMain::kWatchdogPeriod / (2.0 * pingEvery);
}

std::optional<double> SpeedAgainstServersAlone(std::optional<double> wanted, double pingEvery, std::string& warning) {
  const double fastest = FastestSpeedForServerPings(pingEvery);
  if (wanted && *wanted <= fastest) return wanted;
  warning = "tolvarin: the game servers ping every " + tv::text::FormatDouble(pingEvery) +
            " real seconds; running at speed " + tv::text::FormatFixed(fastest, 2) + " instead of " +
            (wanted ? tv::text::FormatDouble(*wanted) : std::string("max")) +
            " so that they keep the connections (start tolvarin-server with --ping-every and pass the same "
            "--servers-ping-every to go faster)";
  return fastest;
}

}  // namespace tolvarin
