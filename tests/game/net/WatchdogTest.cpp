/*
 * Exercises the connection watchdog of a server client by stepping simulated time over a fake
 * network. Calling enter starts the lookup and the watchdog; the test then plays the connected
 * event and later frames by hand. The watchdog looks at 10 seconds and then at 31, 52 and so on,
 * and destroys the client's object when nothing has arrived since its previous look. Tests hold a
 * handle to that object, which turns false once it is gone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/net/ServerMain.h"
#include "game/net/corrow/PROTOCOL.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

// A server client on a fake network: its connect never completes, and the test delivers the
// traffic itself.
class FakeConnectionClient : public ServerMain {
 public:
  // The network component has to exist before enter is called, since the connection goes through
  // it.
  void Awake() override { AddNetworkManager(); }
};

// A received PING_REQ frame: an identifier no client handles.
Corrow::CPacket PingFrame() {
  Corrow::CPacket built;
  built.set_protocol(Corrow::PING_REQ);
  built.record_size();
  return Corrow::CPacket(built.buffer(), nullptr);
}

// A power of two, so adding it up repeatedly gives exact times with no rounding drift.
constexpr double kFrame = 1.0 / 64.0;

class WatchdogTest : public ::testing::Test {
 protected:
  WatchdogTest() { ServerMain::UseNetwork(&network); }
  // The network pointer and the time scale outlive the fixture, so both are reset here. The body
  // runs before the members are destroyed, so the pointer is cleared while the fake network still
  // exists.
  ~WatchdogTest() override {
    ServerMain::UseNetwork(nullptr);
    tv::Time::SetTimeScale(1.0f);
  }

  FakeConnectionClient* MakeClient() {
    return tv::GameObject::Create("Server")->AddComponent<FakeConnectionClient>();
  }
  // Runs until `until` seconds of unscaled time, delivering traffic at the given scaled times
  // (the connected event first, then frames); returns the scaled time at which the object was
  // destroyed, if it was.
  std::optional<double> Run(FakeConnectionClient* client, const std::vector<double>& traffic, double until) {
    tv::Handle<tv::GameObject> object = client->gameObject().handle();
    size_t next = 0;
    for (double t = 0.0; t < until; t += kFrame) {
      // Delivers what is due before the step, so a tick in that step sees it. The handle is
      // checked first because the client pointer must not be used once its object is destroyed; an
      // event due later, such as an accept at 10.5 after a drop at 10, is never delivered.
      while (next < traffic.size() && traffic[next] <= tv::Time::timeAsDouble() && object) {
        if (next == 0) {
          client->on_connected();
        } else {
          Corrow::CPacket frame = PingFrame();
          client->on_recv(frame);
        }
        ++next;
      }
      world.Step();
      if (!object) return tv::Time::timeAsDouble();
    }
    return std::nullopt;
  }

  shelltest::World world;
  nettest::FakeNetwork network;
};

std::vector<double> Every(double first, double period, double until) {
  std::vector<double> times;
  for (double t = first; t < until; t += period) times.push_back(t);
  return times;
}

TEST_F(WatchdogTest, TicksAtTenSecondsAndEveryTwentyOneAfter) {
  // What counts is whether a tick finds traffic since the last one, not the length of the silence.
  // From 11 to 32.5 is 21.5 seconds, but only the tick at 31 falls inside and it still sees the
  // frame at 11. From 30.5 to 52.5 the ticks at 31 and 52 both fall inside; the second finds
  // nothing and drops the client.
  const struct {
    const char* name;
    std::vector<double> traffic;  // scaled seconds after enter
    std::optional<double> destroyedAt;
  } cases[] = {
      {"never accepts", {}, 10.0},
      {"accepts late", {10.5}, 10.0},
      {"accepts, then silent", {1.0}, 31.0},
      {"a frame every 21 seconds", Every(1.0, 21.0, 400.0), std::nullopt},
      {"silence over 21 s with one tick in it", {1.0, 11.0, 32.5, 53.0, 74.0, 95.0}, 136.0},
      {"silence over 21 s with two ticks in it", {1.0, 30.5, 52.5}, 52.0},
      {"silence over 42 s", {1.0, 10.5, 53.0}, 52.0},
  };
  for (const auto& c : cases) {
    FakeConnectionClient* client = MakeClient();
    // The cases share one running clock, so their times are shifted to start at this client's
    // enter.
    const double start = tv::Time::timeAsDouble();
    std::vector<double> traffic;
    for (double t : c.traffic) traffic.push_back(start + t);
    client->enter("game.example", 25689);
    const std::optional<double> destroyed = Run(client, traffic, 400.0);
    if (!c.destroyedAt) {
      EXPECT_FALSE(destroyed) << c.name;
      continue;
    }
    ASSERT_TRUE(destroyed) << c.name;
    // Destruction is only noticed after a whole step, hence a tolerance of one and a half frames.
    EXPECT_NEAR(*destroyed - start, *c.destroyedAt, 1.5 * kFrame) << c.name;
  }
}

TEST_F(WatchdogTest, PeriodsRunOnTheGameClock) {
  tv::Time::SetTimeScale(0.5f);
  FakeConnectionClient* client = MakeClient();
  tv::Handle<tv::GameObject> object = client->gameObject().handle();
  client->enter("game.example", 25689);
  // At half speed 19.9 real seconds are 9.95 game seconds, just short of the first tick; 0.2 more
  // make 10.05.
  world.RunSeconds(19.9);
  EXPECT_TRUE(object);
  world.RunSeconds(0.2);
  EXPECT_FALSE(object);
}

TEST_F(WatchdogTest, EnterConnectsOnceThroughTheNetworkComponent) {
  FakeConnectionClient* client = MakeClient();
  client->enter("game.example", 25689);
  EXPECT_EQ(network.lookups, std::vector<std::string>{"game.example"});
  EXPECT_EQ(network.connects, std::vector<std::string>{"127.0.0.1:25689"});
  EXPECT_EQ(client->network_manager->message_receiver, client);
}

TEST_F(WatchdogTest, ALookupWithoutAConnectionStillStartsTheWatchdog) {
  const struct {
    const char* name;
    tv::net::Resolution resolution;
    const char* logged;  // nullptr: nothing
  } cases[] = {
      {"failed lookup", {{}, "host not found"}, "Host lookup of no-such-host.invalid failed: host not found"},
      {"IPv6 addresses only", {{{"::1", true}}, {}}, nullptr},
  };
  for (const auto& c : cases) {
    network.resolution = c.resolution;
    // The fake network is shared by both cases, so connects are cleared before checking that none
    // was made.
    network.connects.clear();
    tv::LogCapture log;
    FakeConnectionClient* client = MakeClient();
    tv::Handle<tv::GameObject> object = client->gameObject().handle();
    client->enter("no-such-host.invalid", 25669);
    EXPECT_TRUE(network.connects.empty()) << c.name;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    } else {
      EXPECT_TRUE(log.Records().empty()) << c.name;
    }
    world.RunSeconds(9.9);
    EXPECT_TRUE(object) << c.name;
    world.RunSeconds(0.2);
    EXPECT_FALSE(object) << c.name;  // dropped at the first tick, so the loop makes a new one
  }
}

}  // namespace
