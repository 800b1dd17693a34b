/*
 * Checks the status widgets against fixed inputs: a network state number picks the label and one
 * of two icons, and a battery level sets text, colour and bar fill. MakeFrame builds the widgets
 * under one root and wires them to the component, so a test calls the refresh method and reads the
 * widgets back. The last test steps a simulated clock to time the reconnect button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "game/net/ConnectLock.h"
#include "game/net/WifiUIFrame.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::World;

struct Frame {
  WifiUIFrame* frame;
  tv::Text* wifiText;
  tv::GameObject* onIcon;
  tv::GameObject* offIcon;
  tv::Text* batteryText;
  tv::Image* batteryImage;
};

Frame MakeFrame() {
  auto* root = tv::GameObject::Create("WifiUIFrame");
  Frame f{root->AddComponent<WifiUIFrame>(), shelltest::MakeText("WifiText", root),
          tv::GameObject::Create("On", root), tv::GameObject::Create("Off", root),
          shelltest::MakeText("Battery", root), shelltest::MakeImage("BatteryImg", root)};
  f.frame->WifiText = f.wifiText->handle<tv::Text>();
  // Order matters: the first icon shows while there is a network, the second while there is none.
  f.frame->WifiIcon = {f.onIcon->handle(), f.offIcon->handle()};
  f.frame->batteryLevelText = f.batteryText->handle<tv::Text>();
  f.frame->batteryLevelImg = f.batteryImage->handle<tv::Image>();
  return f;
}

class StatusFrameTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(StatusFrameTest, NetworkTypeShowsTextAndIcons) {
  const struct {
    int state;
    const char* text;
    bool onShown;
  } cases[] = {
      {2, "WIFI", true},
      {1, "LTE", true},  // any kind of mobile network
      {0, "OFF", false},
  };
  for (const auto& c : cases) {
    Frame f = MakeFrame();
    f.frame->WIFIRefresh(c.state);
    EXPECT_EQ(f.wifiText->text, c.text) << c.state;
    EXPECT_EQ(f.onIcon->activeSelf(), c.onShown) << c.state;
    EXPECT_EQ(f.offIcon->activeSelf(), !c.onShown) << c.state;
  }
}

TEST_F(StatusFrameTest, UnknownNetworkStateChangesNothing) {
  Frame f = MakeFrame();
  // Starts from a known display, so the loop can tell that an unknown state left it alone.
  f.frame->WIFIRefresh(0);
  for (int state : {3, -1, 255}) {
    f.frame->WIFIRefresh(state);
    EXPECT_EQ(f.wifiText->text, "OFF");
    EXPECT_FALSE(f.onIcon->activeSelf());
    EXPECT_TRUE(f.offIcon->activeSelf());
  }
}

TEST_F(StatusFrameTest, BatteryTextFillAndColour) {
  // The text drops the fraction, so 0.095 gives 9%. The colour follows the level itself, not the
  // printed percentage: 0.805 and 0.8 both print 80%, yet only the first is green. The edges 0.8
  // and 0.1 belong to white and red.
  const struct {
    float level;
    const char* text;
    tv::Color color;
    float fill;
  } cases[] = {
      {0.805f, "80%", tv::Color::green(), 0.805f},
      {0.8f, "80%", tv::Color::white(), 0.8f},
      {0.1f, "10%", tv::Color::red(), 0.1f},
      {0.095f, "9%", tv::Color::red(), 0.095f},
      {1.0f, "100%", tv::Color::green(), 1.0f},
      {-1.0f, "-100%", tv::Color::red(), 0.0f},  // the device cannot tell; the fill stays in range
  };
  for (const auto& c : cases) {
    Frame f = MakeFrame();
    f.frame->BattertyLevel(c.level);
    EXPECT_EQ(f.batteryText->text, c.text) << c.level;
    EXPECT_EQ(f.batteryText->color, c.color) << c.level;
    EXPECT_EQ(f.batteryImage->color, c.color) << c.level;
    EXPECT_FLOAT_EQ(f.batteryImage->fillAmount(), c.fill) << c.level;
  }
}

TEST_F(StatusFrameTest, FrameWithoutWidgetsIsLeftAlone) {
  auto* frame = tv::GameObject::Create("Bare")->AddComponent<WifiUIFrame>();
  frame->WIFIRefresh(2);
  frame->BattertyLevel(0.5f);
  SUCCEED();
}

TEST_F(StatusFrameTest, ReconnectButtonReturnsTenSecondsAfterTheLockIsShown) {
  auto* root = tv::GameObject::Create("ConnectLock");
  // Off while the button is assigned, so the first showing already has a button to hide.
  root->SetActive(false);
  auto* lock = root->AddComponent<ConnectLock>();
  auto* button = tv::GameObject::Create("ReConnect");
  lock->ReConnectButton = button->handle();
  root->SetActive(true);
  EXPECT_FALSE(button->activeSelf());
  // 9.9 and then 0.2 more seconds bracket the ten-second mark.
  world.RunSeconds(9.9);
  EXPECT_FALSE(button->activeSelf());
  world.RunSeconds(0.2);
  EXPECT_TRUE(button->activeSelf());

  // The button is visible by now, so this showing must both hide it and start a new ten-second
  // wait.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(button->activeSelf());  // every showing hides it again
  world.RunSeconds(10.1);
  EXPECT_TRUE(button->activeSelf());
}

}  // namespace
