// Combat power: the figure of a new player, what a change shows, and the pop-up's timing on
// the fixed frame step.
#include <gtest/gtest.h>

#include <cmath>

#include "RulesFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/text/NumberText.h"

namespace {

class CombatPower : public RulesFixture {
 protected:
  // The top bar's number and the pop-up's widgets, as the scene wires them.
  void MakeWidgets(PowerManager& manager) {
    topText = tv::GameObject::Create("TopUIPower")->AddComponent<tv::Text>();
    tv::GameObject* popup = tv::GameObject::Create("NewPowerPrint");
    animator = popup->AddComponent<tv::Animator>();
    subText = tv::GameObject::Create("SubPower", popup)->AddComponent<tv::Text>();
    arrow = tv::GameObject::Create("Arrow", popup)->AddComponent<tv::Image>();
    popup->SetActive(false);
    manager.TopUIPower = topText->handle<tv::Text>();
    manager.NewPowerPrint = popup->handle();
    manager.SubPower = subText->handle<tv::Text>();
    manager.ArrowImage = arrow->handle<tv::Image>();
  }
  tv::GameObject& Popup() { return animator->gameObject(); }
  int Shown() { return tv::text::ParseInt(subText->text).value_or(-1); }

  tv::Text* topText = nullptr;
  tv::Text* subText = nullptr;
  tv::Image* arrow = nullptr;
  tv::Animator* animator = nullptr;
};

TEST_F(CombatPower, NewPlayerFigures) {
  MakeScene();
  // Empty store, index 1 of every type worn but not owned: A = (0.53+0.53+0.52+2.2+4.5) x 100,
  // chances and speed 0.623, hit points 122021: (623 + 828 + 35 + 1220.21) x 10.
  EXPECT_EQ(power->CalcPower(), 27062.0);
  EXPECT_EQ(power->prepower, power->CalcPower());
  pdm->BaseSetting();
  pdm->BaseEquipItemStateRefresh();
  // The starting kit: A = 718, speed 0.52, hit points 122021.
  EXPECT_EQ(power->CalcPower(), 25962.0);
}

TEST_F(CombatPower, NewPlayerWithoutItems) {
  MakePlayData();
  // No GameDataManager: the equipment sum is empty, as for the hero totals of a new player.
  PowerManager& manager = MakePower();
  EXPECT_EQ(manager.CalcPower(), 5262.0);
}

TEST_F(CombatPower, WeaknessBelowZeroAddsToPower) {
  Store("RelicsLevel5", 100);
  Store("RelicsLevel20", 500);
  Store("RelicsLevel6", 100);
  Store("RelicsLevel21", 500);
  MakePlayData();
  PowerManager& manager = MakePower();
  // Both weaknesses are 1 - 2.7; W = 3.4 x 1000 is added to A = 358.
  EXPECT_EQ(manager.CalcPower(), 39262.0);  // (113 + 358 + 3400 + 35 + 20.21) x 10
}

TEST_F(CombatPower, TopBarShowsTheFirstFigureWithoutPopup) {
  MakePlayData();
  MakeGameData();
  // Wired before it comes alive, as the scene has it: coming alive shows the figure.
  tv::GameObject* object = tv::GameObject::Create("PowerManager");
  object->SetActive(false);
  PowerManager& manager = *object->AddComponent<PowerManager>();
  MakeWidgets(manager);
  topText->text = "";
  object->SetActive(true);
  ASSERT_GT(manager.prepower, 0.0);
  EXPECT_EQ(manager.prepower, manager.CalcPower());
  EXPECT_EQ(topText->text, tv::text::FormatDouble(manager.prepower));
  EXPECT_FALSE(Popup().activeSelf());
  EXPECT_FALSE(manager.IsRunning("SubLoop"));

  manager.PowerUpdate();  // unchanged: nothing happens
  EXPECT_EQ(topText->text, tv::text::FormatDouble(manager.prepower));
  EXPECT_FALSE(Popup().activeSelf());
  EXPECT_FALSE(manager.IsRunning("SubLoop"));
}

TEST_F(CombatPower, GainCountsUpInGreenThenFadesAndHides) {
  MakePlayData();
  MakeGameData();
  PowerManager& manager = MakePower();
  MakeWidgets(manager);
  const double before = manager.prepower;
  runtime.Step(1.0 / 64.0);
  Store("GoldStateLevel0", 11);  // +100 base damage: +1000 power
  manager.PowerUpdate();
  EXPECT_EQ(manager.prepower, before + 1000);
  EXPECT_EQ(topText->text, tv::text::FormatDouble(before + 1000));
  EXPECT_TRUE(Popup().activeSelf());
  EXPECT_EQ(manager.subdata, 1000.0f);
  EXPECT_EQ(subText->color, tv::Color(0, 1, 0, 1));
  EXPECT_EQ(arrow->color, tv::Color(0, 1, 0, 1));
  const int first = Shown();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 100);

  int fadeFrame = -1, hideFrame = -1;
  for (int frame = 1; frame <= 320 && hideFrame < 0; ++frame) {
    runtime.Step(1.0 / 64.0);
    if (fadeFrame < 0 && animator->GetBool("Fade")) fadeFrame = frame;
    if (!Popup().activeSelf()) hideFrame = frame;
    if (frame == 64) {
      EXPECT_GT(Shown(), first);
    }
  }
  EXPECT_NEAR(Shown(), 1000, 2);
  // About 3 s of counting, 0.5 s before the fade, 0.5 s before hiding.
  EXPECT_NEAR(fadeFrame / 64.0, 3.5, 0.05);
  EXPECT_NEAR((hideFrame - fadeFrame) / 64.0, 0.5, 0.02);
}

TEST_F(CombatPower, LossShowsRedWithTheArrowTurned) {
  Store("GoldStateLevel0", 11);
  MakePlayData();
  MakeGameData();
  PowerManager& manager = MakePower();
  MakeWidgets(manager);
  Store("GoldStateLevel0", 1);
  manager.PowerUpdate();
  EXPECT_EQ(manager.subdata, -1000.0f);
  runtime.RunFor(2.0);
  EXPECT_GT(Shown(), 900);  // a positive number
  EXPECT_EQ(subText->color, tv::Color(1, 0, 0, 1));
  EXPECT_EQ(arrow->color, tv::Color(1, 0, 0, 1));
  const tv::Quaternion turned = tv::Quaternion::Euler(180.0f, 0.0f, 0.0f);
  EXPECT_NEAR(std::abs(tv::Quaternion::Dot(arrow->transform().rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(CombatPower, TwoGainsWithinThreeSecondsShowOnePopupOfTheirSum) {
  MakePlayData();
  MakeGameData();
  PowerManager& manager = MakePower();
  MakeWidgets(manager);
  Store("GoldStateLevel0", 11);
  manager.PowerUpdate();
  runtime.RunFor(2.0);
  Store("GoldStateLevel0", 21);
  manager.PowerUpdate();
  EXPECT_EQ(manager.subdata, 2000.0f);
  int fadeFrame = -1, hideFrame = -1;
  for (int frame = 1; frame <= 400 && hideFrame < 0; ++frame) {
    runtime.Step(1.0 / 64.0);
    if (fadeFrame < 0 && animator->GetBool("Fade")) fadeFrame = frame;
    if (!Popup().activeSelf()) hideFrame = frame;
  }
  EXPECT_NEAR(Shown(), 2000, 3);
  EXPECT_NEAR(fadeFrame / 64.0, 3.5, 0.05);  // counted from the last gain
  EXPECT_NEAR((hideFrame - fadeFrame) / 64.0, 0.5, 0.02);
}

TEST_F(CombatPower, SecondManagerLogsAndKeepsTheFirst) {
  MakeScene();
  tv::LogCapture log;
  tv::GameObject::Create("Second")->AddComponent<PowerManager>();
  EXPECT_TRUE(log.Contains("Not Single PowerManager"));
  EXPECT_EQ(PowerManager::current.Get(), power);
}

}  // namespace
