// Items found in play are put to use: on the battle scene, granted equipment and a skill are
// equipped by the runner's player through the equipment and skill screens, five copies of the
// highest drawable-above item are combined into the combined-only one, a bought costume is worn,
// and the combat power on the top bar follows the stored stats. The equipped items and the
// combined-only item survive the restore scan.
#include <gtest/gtest.h>

#include <string>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/PlayerAnimEvent.h"
#include "game/battle/Playermovement.h"
#include "game/meta/Costume.h"
#include "game/meta/EquipItemInfo.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/EquipList.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/BottomBtn.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"
#include "tests/scenarios/SignedInDevice.h"

namespace {

constexpr int kGameFrame = 201;  // the battle scene is up after the boot and the overlay load
constexpr int kWeaponsUnlockedQuest = 20;

double ShownPower() { return tv::text::ParseDouble(PowerManager::current->TopUIPower->text).value_or(-1.0); }

tv::GameObject* CanvasFind(const std::string& path) {
  tv::GameObject* canvas = tv::FindObjectOfType<BottomBtn>() ? tv::FindObjectOfType<BottomBtn>()->gameObject().parent() : nullptr;
  return canvas ? canvas->Find(path) : nullptr;
}

void Click(const std::string& path) {
  tv::GameObject* object = CanvasFind(path);
  ASSERT_NE(object, nullptr) << path;
  tv::Button* button = object->GetComponent<tv::Button>();
  ASSERT_TRUE(button && button->IsInteractable()) << path;
  tv::Input::Click(*button);
}

bool Mounted(const tv::Handle<tv::GameObject>& mount, const std::string& modelName) {
  if (!mount) return false;
  for (const tv::GameObject* child : mount->children())
    if (!child->IsDestroyed() && child->name == modelName) return true;
  return false;
}

TEST(EquipScenario, FoundItemsAreEquippedAndCombatPowerFollows) {
  tv::Prefs().DeleteAll();
  scenario::SignedInDevice();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(5);
  RegisterGameScenes();
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kBootSceneName);
  for (int i = 0; i <= kGameFrame; ++i) runtime.Step();
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  ASSERT_TRUE(PowerManager::current && BottomBtn::current && Playermovement::current);

  // Far enough in the quest chain for the weapon and skill windows; items as a box would grant.
  SecurityPrefs::SetInt("QuestId", kWeaponsUnlockedQuest);
  PlayDataManager::FirstAllDataSet();
  PlayDataManager::SetUserName("Tester");  // named already: the name window would lie over the windows
  BottomBtn::current->CalcLevel();
  ASSERT_TRUE(PlayDataManager::AddEquipItem(0, 9));
  ASSERT_TRUE(PlayDataManager::AddEquipItem(1, 6));
  ASSERT_TRUE(PlayDataManager::AddEquipItem(2, 3));
  for (int copy = 0; copy < 6; ++copy) ASSERT_TRUE(PlayDataManager::AddEquipItem(0, 27));  // owned, 5 spare
  ASSERT_TRUE(PlayDataManager::AddSkillItem(3));
  ASSERT_TRUE(PlayDataManager::AddGem(500));
  const double startPower = ShownPower();

  // Five copies of 27 make a 28, through the screen.
  Click("BottomBtn/MenuBtn1");
  runtime.Step();
  EquipItemInfo* panel = EquipItemInfo::current.Get();
  ASSERT_NE(panel, nullptr);
  tv::Input::Click(*panel->itemlist->Equipitemslotlist[26]->gameObject().GetComponent<tv::Button>());
  Click("Window1/EquipScreen/EquipItemInfo/PrintWindow/OptionBtn/CombBtn");
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 27), 0);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 28), 0);
  // A costume bought with gems and worn: the hero's model is made again.
  Click("Window1/EquipScreen/Tab3");
  Click("Window1/EquipScreen/CostumePanel/CostumeBtn1/BuyBtn");
  Click("Window1/EquipScreen/CostumePanel/CostumeBtn1/UpGradeBtn/EquipBtn");
  EXPECT_EQ(PlayDataManager::GetCurrentSkinIndex(), 1);
  ASSERT_TRUE(Playermovement::current->CurrentSkin);
  EXPECT_EQ(Playermovement::current->CurrentSkin->name, "1");  // the model of "HeroChar/1"
  Click("Window1/CloseBtn");

  // Two minutes: the player puts each stage result away before its hands go back into a window.
  tolvarin::Player player(5);
  for (int i = 0; i < 120 * 64; ++i) {
    runtime.Step();
    player.Tick(runtime.unscaledTime());
  }
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  EXPECT_EQ(PlayDataManager::GetEquipSlot(0), 28);
  EXPECT_EQ(PlayDataManager::GetEquipSlot(1), 6);
  EXPECT_EQ(PlayDataManager::GetEquipSlot(2), 3);
  bool skillOnPad = false;
  for (int slot = 0; slot < 4; ++slot) skillOnPad = skillOnPad || PlayDataManager::GetEquipSkill(slot) == 3;
  EXPECT_TRUE(skillOnPad);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
  // The hero carries the new weapon and shield; the top bar shows what the stored stats give.
  const PlayerAnimEvent* model = Playermovement::current->CurrentPlayer.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(Mounted(model->Weapontrans, "28"));
  EXPECT_EQ(ShownPower(), PowerManager::current->CalcPower());
  EXPECT_GT(ShownPower(), startPower);

  // The restore scan keeps the combined-only item worn, and its count stays.
  PlayDataManager::current->defaultCharactor();
  EXPECT_EQ(PlayDataManager::GetEquipSlot(0), 28);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 28), 0);
}

}  // namespace
