// A soul-tower clear's roulette in the battle scene: the clear opens the roulette as the stage
// result window does, the runner's player presses the only spin button on screen, the wheel settles
// and the won item is in the player's store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/ObjectSpawner.h"
#include "game/meta/Roulette.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/SystemMsg.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

using PDM = PlayDataManager;

tv::GameObject* Canvas() {
  for (auto* c : tv::AllComponents())
    if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) return &c->gameObject();
  return nullptr;
}

int Copies(const RouletteData& item) {
  if (item.type == 3) return PDM::GetSkillItem(item.data);
  if (item.type == 4) return PDM::GetPetItem(item.data);
  return PDM::GetEquipItem(item.type, item.data);
}

// What a player's thumb can press: shown, interactable buttons.
std::vector<tv::Button*> PressableButtons(tv::GameObject& under) {
  std::vector<tv::Button*> out;
  for (tv::Button* b : under.GetComponentsInChildren<tv::Button>())
    if (b->IsInteractable()) out.push_back(b);
  return out;
}

TEST(RouletteScenario, ASoulTowerClearOpensTheRouletteThePlayerSpinsAndTheItemIsStored) {
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(24);
  RegisterGameScenes();
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kGameSceneName);
  runtime.Step();
  tv::GameObject* canvas = Canvas();
  ASSERT_NE(canvas, nullptr);
  tv::GameObject* window = canvas->Find("Roulette");
  ASSERT_NE(window, nullptr);
  Roulette* roulette = window->GetComponent<Roulette>();
  ASSERT_NE(roulette, nullptr);
  EXPECT_FALSE(window->activeSelf());
  // The ticker screen is in the scene too, closed, so it asks nothing.
  ASSERT_NE(canvas->Find("SoloManager"), nullptr);
  EXPECT_FALSE(canvas->Find("SoloManager")->activeSelf());

  // The wheel's waits count game time: the stage behind is emptied so that no boss fight of its
  // own (its intro, its clear's slow motion) stretches them while the wheel is timed here.
  ObjectSpawner::current->ClearMap();
  // The cleared soul-tower stage opens the roulette with its level.
  roulette->OpenReward(12);
  ASSERT_TRUE(window->activeInHierarchy());
  const RouletteData won = roulette->RewardList[roulette->IndexNum];
  const int before = Copies(won);

  // There is one thing to press on the roulette; the runner's player sees it and presses it.
  ASSERT_EQ(PressableButtons(*window).size(), 1u);
  tolvarin::Player player(24);
  int frames = 0;
  bool pressed = false;
  while (window->activeSelf() && frames < 64 * 20) {
    runtime.Step(tv::Runtime::kDefaultStep);
    ++frames;
    player.Tick(frames / 64.0);
    if (PressableButtons(*window).empty()) pressed = true;
  }
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(window->activeSelf());
  // A glance and a reaction, about 4.6 s of spin, a second, the snap and two seconds.
  EXPECT_LT(frames, 64 * 12);
  EXPECT_EQ(Copies(won), before + 1);

  // The toast of the won item is up.
  const std::string toast = won.type == 3   ? "I learned a new skill!"
                            : won.type == 4 ? "I got a new friend!"
                                            : "I got new equipment!";
  bool toastShown = false;
  for (SystemMsg* row : tv::FindObjectsOfType<SystemMsg>())
    if (row->MsgText && row->MsgText->PlainText() == toast) toastShown = true;
  EXPECT_TRUE(toastShown) << toast;

  // A new start reads the same store: the item stays.
  tv::SceneManager::LoadScene(kGameSceneName);
  runtime.Step();
  EXPECT_EQ(Copies(won), before + 1);
  tv::Device::ClearSystemLanguageOverride();
}

}  // namespace
