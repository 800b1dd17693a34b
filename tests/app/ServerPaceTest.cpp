// The runner's speed against servers run alone: kept where their pings hold the connections.
#include "app/ServerPace.h"

#include <gtest/gtest.h>

namespace tolvarin {
namespace {

TEST(ServerPace, KeepsToTheSpeedThePingsHoldAndSaysSoWhenItSlowsDown) {
  const struct {
    std::optional<double> wanted;
    double pingEvery;
    std::optional<double> expected;
    bool warns;
  } cases[] = {
      {8.0, 1.0, 8.0, false},            // the README's way: pings every second hold speed 10.5
      {10.5, 1.0, 10.5, false},
      {8.0, 5.0, 2.1, true},             // the servers' default pace
      {std::nullopt, 1.0, 10.5, true},   // "max" cannot keep up with any pace
      {1.0, 5.0, 1.0, false},
  };
  for (const auto& c : cases) {
    std::string warning;
    const std::optional<double> speed = SpeedAgainstServersAlone(c.wanted, c.pingEvery, warning);
    ASSERT_TRUE(speed);
    EXPECT_DOUBLE_EQ(*speed, *c.expected) << c.pingEvery;
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
  }
}

}  // namespace
}  // namespace tolvarin
