/*
 * Checks the shell's permanent controls: the top bar's counters, the bottom menu with its unlock
 * indicator, the back key, page tabs and the hero window. The builders create each window hidden,
 * attach its parts and then show it, because these components read the profile and fill their
 * widgets as they come alive. A test therefore stores profile values before building, or calls a
 * refresh method after changing them. Most tests share a fixture with an English device and a live
 * PlayDataManager, while the ranking test builds a new world for each language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "game/shell/BottomBtn.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/KeyOptionActive.h"
#include "game/shell/LockMainBtnImage.h"
#include "game/shell/ToggleSet.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::MakeText;
using shelltest::World;

// Plain pointers for reading the widgets back; TopUI itself gets handles to the same objects. They
// are valid as long as the bar's object lives.
struct TopBar {
  TopUI* ui;
  tv::Text *gold, *clover, *gem, *level, *id, *ranking, *expText, *hpText;
  tv::Image* exp;
  tv::Slider* hp;
};

// Built hidden and shown once wired, the way the game scene brings its windows up.
TopBar MakeTopBar() {
  auto* root = tv::GameObject::Create("TopUI");
  root->SetActive(false);
  TopBar b{};
  b.ui = root->AddComponent<TopUI>();
  b.gold = MakeText("Gold", root);
  b.clover = MakeText("Clover", root);
  b.gem = MakeText("Gem", root);
  b.level = MakeText("Level", root);
  b.id = MakeText("ID", root);
  b.ranking = MakeText("Ranking", root);
  b.expText = MakeText("ExpText", root);
  b.hpText = MakeText("HpText", root);
  b.exp = shelltest::MakeImage("Exp", root);
  b.hp = tv::GameObject::Create("Hp", root)->AddComponent<tv::Slider>();
  b.ui->GoldText = b.gold->handle<tv::Text>();
  b.ui->CloverText = b.clover->handle<tv::Text>();
  b.ui->GemText = b.gem->handle<tv::Text>();
  b.ui->LevelText = b.level->handle<tv::Text>();
  b.ui->IDText = b.id->handle<tv::Text>();
  b.ui->RankingText = b.ranking->handle<tv::Text>();
  b.ui->ExpText = b.expText->handle<tv::Text>();
  b.ui->HpText = b.hpText->handle<tv::Text>();
  b.ui->ExpSlider = b.exp->handle<tv::Image>();
  b.ui->HpSlider = b.hp->handle<tv::Slider>();
  // Runs the first refresh, so every handle must be set by now and the profile values must already
  // be stored.
  root->SetActive(true);
  return b;
}

class ShellWorld : public ::testing::Test {
 protected:
  // The language has to be given here because the world passes it to the device and then creates
  // the language manager. The progress manager comes after both.
  explicit ShellWorld(tv::SystemLanguage language = tv::SystemLanguage::English) : world(language) {
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
  }
  World world;
};

using TopUITest = ShellWorld;

TEST_F(TopUITest, RefreshShowsEveryCounterAsThePlayerSeesIt) {
  // 123456 has two digits too many for the four that are shown and becomes 1234b, while 9999 still
  // fits and stays plain.
  SecurityPrefs::SetDouble("Gold", 123456.0);
  SecurityPrefs::SetDouble("Clover", 9999.0);
  SecurityPrefs::SetInt("Gem", 400);
  SecurityPrefs::SetInt("Level", 10);
  SecurityPrefs::SetInt("Exp", 125);
  SecurityPrefs::SetString("UserID", "Ann");
  SecurityPrefs::SetInt("STRANK", 12);
  TopBar b = MakeTopBar();  // refreshes when it comes alive
  EXPECT_EQ(b.gold->text, "1234b");
  EXPECT_EQ(b.clover->text, "9999");
  EXPECT_EQ(b.gem->text, "400");
  EXPECT_EQ(b.level->text, "Lv.10");
  EXPECT_EQ(b.id->text, "Ann");
  EXPECT_EQ(b.ranking->text, "[12th]");
  EXPECT_EQ(b.expText->text, "EXP 50.0000%");  // 125 of 250
  EXPECT_FLOAT_EQ(b.exp->fillAmount(), 0.5f);

  SecurityPrefs::SetInt("Gem", 12345);
  // Refreshes the gem counter by itself. The big-number form of this amount would be 1234a.
  b.ui->GemRefresh();
  EXPECT_EQ(b.gem->text, "12345");  // plain decimal, never the big-number text
}

TEST_F(TopUITest, FreshProfileShowsNoNicknameAndNoRanking) {
  TopBar b = MakeTopBar();
  EXPECT_EQ(b.id->text, "");
  EXPECT_EQ(b.ranking->text, "[POLLIK]");
  EXPECT_EQ(b.level->text, "Lv.1");
  EXPECT_EQ(b.gold->text, "0");
  EXPECT_EQ(b.expText->text, "EXP 6.6667%");  // 1 of 15
}

TEST_F(TopUITest, NicknameCannotRestyleTheBar) {
  SecurityPrefs::SetString("UserID", "<color=#FF0000>Ann</color>");
  TopBar b = MakeTopBar();
  // Shown as typed, tags and all, in the bar's own colour.
  EXPECT_EQ(b.id->text, tv::EscapeMarkup("<color=#FF0000>Ann</color>"));
  // The stored text carries the escaped form, and PlainText gives back what is drawn. Checking
  // both shows that the tags neither take effect nor get lost.
  EXPECT_EQ(b.id->PlainText(), "<color=#FF0000>Ann</color>");
}

// The text is the percentage with four decimals, the fill the same ratio from 0 to 1: 134 of 135
// gives 99.2593% and about 0.9926. The cases include an empty and a full bar.
TEST_F(TopUITest, ExperienceBarInSinglePrecision) {
  TopBar b = MakeTopBar();
  const struct {
    int level, exp;
    const char* text;
    float fill;
  } cases[] = {
      {1, 5, "EXP 33.3333%", 5.0f / 15.0f},
      {1, 0, "EXP 0.0000%", 0.0f},
      {9, 134, "EXP 99.2593%", 134.0f / 135.0f},
      {50, 25000, "EXP 100.0000%", 1.0f},
  };
  for (const auto& c : cases) {
    SecurityPrefs::SetInt("Level", c.level);
    SecurityPrefs::SetInt("Exp", c.exp);
    // Reads level and experience from the profile again, so one bar can serve all the cases.
    b.ui->ExpRefresh();
    EXPECT_EQ(b.expText->text, c.text) << c.level << "/" << c.exp;
    EXPECT_FLOAT_EQ(b.exp->fillAmount(), c.fill);
  }
}

TEST_F(TopUITest, HitPointsNeverShowBelowZero) {
  TopBar b = MakeTopBar();
  // A negative value is raised to zero in the text as well as in the slider.
  b.ui->OnPlayerHp(-50.0, 1000.0);
  EXPECT_EQ(b.hpText->text, "HP : 0/1000");
  EXPECT_EQ(b.hp->value(), 0.0f);
  b.ui->OnPlayerHp(250.0, 1000.0);
  EXPECT_EQ(b.hpText->text, "HP : 250/1000");
  EXPECT_FLOAT_EQ(b.hp->value(), 0.25f);
  // Each number is shortened by itself: 123456 drops two digits and ends in b, 1234567 drops three
  // and ends in c.
  b.ui->OnPlayerHp(123456.0, 1234567.0);
  EXPECT_EQ(b.hpText->text, "HP : 1234b/1234c");
  b.ui->OnPlayerHp(10.0, 0.0);  // no maximum yet: an empty bar rather than a division by zero
  EXPECT_EQ(b.hp->value(), 0.0f);
}

TEST_F(TopUITest, SecondTopBarIsRefusedButStillRefreshes) {
  TopBar first = MakeTopBar();
  tv::LogCapture log;
  TopBar second = MakeTopBar();
  EXPECT_TRUE(log.Contains("Not Single TopUI"));
  EXPECT_EQ(TopUI::current.Get(), first.ui);
  // The refused bar still fills its own widgets; only `current` stays with the first.
  EXPECT_EQ(second.level->text, "Lv.1");
}

struct RankingCase {
  tv::SystemLanguage language;
  int ranking;
  const char* shown;
};

// Uses no fixture because the language is fixed when a world is built. Each case gets its own
// world, whose destructor clears the language override before the next one starts.
TEST(TopUIRankingTest, RankingTextPerLanguage) {
  const RankingCase cases[] = {
      {tv::SystemLanguage::English, 0, "[POLLIK]"},
      {tv::SystemLanguage::English, -1, "[POLLIK]"},
      {tv::SystemLanguage::English, 1, "[1st]"},
      {tv::SystemLanguage::English, 2, "[2nd]"},
      {tv::SystemLanguage::English, 3, "[3rd]"},
      {tv::SystemLanguage::English, 11, "[11th]"},
      {tv::SystemLanguage::English, 12, "[12th]"},
      {tv::SystemLanguage::English, 21, "[21th]"},  // only places 1 to 3 take their own suffix
      {tv::SystemLanguage::Korean, 2, "[2위]"},
      {tv::SystemLanguage::Korean, 1, "[1위]"},
      {tv::SystemLanguage::Korean, 0, "[Pollik]"},
      {tv::SystemLanguage::Japanese, 3, "[3等]"},
      // A French device reads the English table but is not English: no ordinal suffixes.
      {tv::SystemLanguage::French, 2, "[2th]"},
  };
  for (const auto& c : cases) {
    World world(c.language);
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    // Stored before the bar is built, since the bar reads the ranking as it comes alive.
    SecurityPrefs::SetInt("STRANK", c.ranking);
    TopBar b = MakeTopBar();
    EXPECT_EQ(b.ranking->text, c.shown) << static_cast<int>(c.language) << " " << c.ranking;
  }
}

// `entries` and `options` keep the order of the menu's own lists, so an index here means the same
// button there. The name window and the indicator can be removed by the menu, so check those
// through the menu's handles after a refresh.
struct Menu {
  BottomBtn* menu;
  std::vector<tv::GameObject*> entries, options;
  tv::GameObject* nameWindow;
  LockMainBtnImage* indicator;
  tv::Text *indicatorName, *indicatorLevel;
};

Menu MakeMenu() {
  auto* root = tv::GameObject::Create("BottomBtn");
  root->SetActive(false);
  Menu m{};
  m.menu = root->AddComponent<BottomBtn>();
  for (int i = 0; i < 10; ++i) {
    m.entries.push_back(tv::GameObject::Create("Entry" + std::to_string(i), root));
    m.menu->OpenWindowList.push_back(m.entries.back()->handle());
  }
  for (int i = 0; i < 2; ++i) {
    // The option buttons begin hidden, the state that belongs to an unfolded menu.
    m.options.push_back(tv::GameObject::Create("Option" + std::to_string(i), root));
    m.options.back()->SetActive(false);
    m.menu->OptionBtn.push_back(m.options.back()->handle());
  }
  // Created without a parent, so folding or destroying the menu's object does not affect it.
  m.nameWindow = tv::GameObject::Create("UserNameWindow");
  m.nameWindow->SetActive(false);
  m.menu->UserNameWindow = m.nameWindow->handle();
  auto* lock = tv::GameObject::Create("LockBtn", root);
  m.indicator = lock->AddComponent<LockMainBtnImage>();
  m.indicatorName = MakeText("Name", lock);
  m.indicatorLevel = MakeText("Lv", lock);
  // Starts with some text so that the later check for an empty string proves the menu cleared it.
  m.indicatorLevel->text = "Lv.5";
  m.indicator->NameText = m.indicatorName->handle<tv::Text>();
  m.indicator->lvText = m.indicatorLevel->handle<tv::Text>();
  auto* icon = shelltest::MakeImage("Icon", lock);
  m.indicator->IconImage = icon->handle<tv::Image>();
  // Each sprite carries its index in its path, which lets a test read back which icon was chosen.
  for (int i = 0; i < 10; ++i)
    m.indicator->IconArray.push_back(std::make_shared<const tv::Sprite>(tv::Sprite{"Lock/" + std::to_string(i)}));
  m.menu->lockbtn = m.indicator->handle<LockMainBtnImage>();
  root->SetActive(true);
  return m;
}

// Lists the visible entries by index in ascending order, so entries 0, 1 and 2 give "012". One
// digit per entry is unambiguous because there are only ten. It reads each entry's own flag, not
// that of its parents.
std::string ShownEntries(const Menu& m) {
  std::string shown;
  for (size_t i = 0; i < m.entries.size(); ++i)
    if (m.entries[i]->activeSelf()) shown += std::to_string(i);
  return shown;
}

using BottomBtnTest = ShellWorld;

// Most cases sit on both sides of a threshold, such as 5 and 6 or 72 and 73, to catch a limit that
// is off by one. Entries do not open in index order: quest 20 brings 4 and 9 together, and 5
// follows only at 30. At 67 only the indicator changes, and from 73 on there is nothing left to
// announce.
TEST_F(BottomBtnTest, MenuUnlocksFollowTheQuestChain) {
  const struct {
    int quest;
    const char* entries;
    const char* indicator;  // nullptr: the indicator is gone
  } cases[] = {
      {-3, "0", "Weapon"},           {0, "0", "Weapon"},
      {5, "0", "Weapon"},            {6, "01", "Skill"},
      {11, "01", "Skill"},           {12, "012", "Shop"},
      {17, "012", "Shop"},           {18, "0123", "Reward"},
      {19, "0123", "Reward"},        {20, "012349", "Dungeon"},
      {29, "012349", "Dungeon"},     {30, "0123459", "Mission Pass"},
      {40, "01234569", "Artifact"},  {53, "01234569", "Artifact"},
      {54, "012345679", "Friends"},  {61, "012345679", "Friends"},
      {62, "0123456789", "Devil"},   {66, "0123456789", "Devil"},
      {67, "0123456789", "PVP"},     {72, "0123456789", "PVP"},
      {73, "0123456789", nullptr}, {500, "0123456789", nullptr},
  };
  // With a nickname stored, the request for one stays out of the way in the cases from quest 18
  // on.
  SecurityPrefs::SetString("UserID", "Ann");
  for (const auto& c : cases) {
    SecurityPrefs::SetInt("QuestId", c.quest);
    Menu m = MakeMenu();
    EXPECT_EQ(ShownEntries(m), c.entries) << c.quest;
    EXPECT_TRUE(m.menu->IsActive);
    if (c.indicator) {
      ASSERT_TRUE(m.menu->lockbtn) << c.quest;
      EXPECT_EQ(m.indicatorName->text, c.indicator) << c.quest;
      EXPECT_EQ(m.indicatorLevel->text, "");
    } else {
      EXPECT_FALSE(m.menu->lockbtn) << c.quest;
    }
    tv::Destroy(&m.menu->gameObject());
    // The old menu must be gone before the next case builds one, or the new menu would be refused
    // as a second instance.
    world.Step();
  }
}

TEST_F(BottomBtnTest, IndicatorIconFollowsTheStep) {
  // The icon index counts the steps of the unlock chain from zero: Weapon 0, Skill 1, Shop 2, and
  // so on to PVP at 9. Quest 12 is at Shop and quest 70 at PVP.
  SecurityPrefs::SetInt("QuestId", 12);
  Menu m = MakeMenu();
  EXPECT_EQ(m.indicator->IconImage->spritePath(), "Lock/2");
  SecurityPrefs::SetInt("QuestId", 70);
  m.menu->CalcLevel();
  EXPECT_EQ(m.indicator->IconImage->spritePath(), "Lock/9");
}

TEST_F(BottomBtnTest, NicknameWindowFromQuestEighteenOn) {
  SecurityPrefs::SetInt("QuestId", 17);
  Menu early = MakeMenu();
  EXPECT_FALSE(early.nameWindow->activeSelf());  // below 18 it is left alone

  SecurityPrefs::SetInt("QuestId", 18);
  // Applies the current quest and nickname again, so one menu can be taken through all three
  // states.
  early.menu->CalcLevel();
  EXPECT_TRUE(early.nameWindow->activeSelf());  // no nickname yet: asked for

  SecurityPrefs::SetString("UserID", "Ann");
  early.menu->CalcLevel();
  // Checked through the menu's handle, because the plain pointer to the window may no longer be
  // used at this point.
  EXPECT_FALSE(early.menu->UserNameWindow);  // a nickname set later removes the window
}

TEST_F(BottomBtnTest, FoldButtonSwapsTheMenuForTheOptionButtons) {
  SecurityPrefs::SetInt("QuestId", 20);
  SecurityPrefs::SetString("UserID", "Ann");
  Menu m = MakeMenu();
  m.menu->OnClick();
  EXPECT_FALSE(m.menu->IsActive);
  EXPECT_EQ(ShownEntries(m), "");
  EXPECT_TRUE(m.options[0]->activeSelf() && m.options[1]->activeSelf());
  m.menu->OnClick();
  EXPECT_TRUE(m.menu->IsActive);
  // Unfolding brings back the entries unlocked at quest 20, not all ten.
  EXPECT_EQ(ShownEntries(m), "012349");
  EXPECT_FALSE(m.options[0]->activeSelf() || m.options[1]->activeSelf());
}

TEST_F(BottomBtnTest, SecondMenuIsRefusedButStillApplied) {
  SecurityPrefs::SetInt("QuestId", 6);
  Menu first = MakeMenu();
  tv::LogCapture log;
  Menu second = MakeMenu();
  EXPECT_TRUE(log.Contains("Not Single BottomBtn"));
  EXPECT_EQ(BottomBtn::current.Get(), first.menu);
  // Entry 1 opens at quest 6, so this shows that the refused menu still applied the unlocks to its
  // own entries.
  EXPECT_EQ(ShownEntries(second), "01");
}

TEST(KeyOptionActiveTest, BackKeyClosesTheTopmostWindowThenTogglesOptions) {
  World world;
  auto* keys = tv::GameObject::Create("Keys")->AddComponent<KeyOptionActive>();
  auto* options = tv::GameObject::Create("Options");
  options->SetActive(false);
  auto* lobbyA = tv::GameObject::Create("LobbyA");
  auto* lobbyB = tv::GameObject::Create("LobbyB");
  auto* upper = tv::GameObject::Create("Upper");
  // One lobby window starts hidden, so the key has to pass over it and close the next one that is
  // open.
  lobbyA->SetActive(false);
  keys->OptionWindo = options->handle();
  keys->WindowArray = {lobbyA->handle(), lobbyB->handle()};
  keys->WindowArrayUp = {upper->handle()};

  // The key press is handled during a frame, so each press is followed by one step.
  const auto press = [&] {
    tv::Input::PressBack();
    world.Step();
  };
  // Each press does one thing. The window in WindowArrayUp goes first, then the open one in
  // WindowArray, and the options are toggled only when both lists have nothing open.
  press();
  EXPECT_FALSE(upper->activeSelf());
  EXPECT_TRUE(lobbyB->activeSelf());
  press();
  EXPECT_FALSE(lobbyB->activeSelf());
  EXPECT_FALSE(options->activeSelf());
  press();
  EXPECT_TRUE(options->activeSelf());
  press();
  EXPECT_FALSE(options->activeSelf());
  world.Step(3);  // no key: nothing changes
  EXPECT_FALSE(options->activeSelf());
}

TEST(ToggleSetTest, ShowsOnlyTheChosenPage) {
  World world;
  auto* tabs = tv::GameObject::Create("Tabs")->AddComponent<ToggleSet>();
  std::vector<tv::GameObject*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(tv::GameObject::Create("Page" + std::to_string(i)));
    tabs->OpenWindowList.push_back(pages.back()->handle());
  }
  tabs->OnClick(1);
  EXPECT_FALSE(pages[0]->activeSelf());
  EXPECT_TRUE(pages[1]->activeSelf());
  EXPECT_FALSE(pages[2]->activeSelf());
  // The index lies beyond the three pages. The call still hides page 1, which was showing, and
  // must not reach past the end of the list.
  tabs->OnClick(7);  // no such page: all hidden
  EXPECT_FALSE(pages[1]->activeSelf());
}

using HeroWindowTest = ShellWorld;

TEST_F(HeroWindowTest, RedGemsShownWhenTheWindowOpens) {
  SecurityPrefs::SetDouble("RedGem", 123456.0);
  auto* window = tv::GameObject::Create("HeroWindow");
  window->SetActive(false);
  auto* hero = window->AddComponent<HeroWindow>();
  auto* text = MakeText("RedGem", window);
  hero->RedGemText = text->handle<tv::Text>();
  // The text is wired before this line because the window fills it on opening; 123456 is shown in
  // the shortened form.
  window->SetActive(true);
  EXPECT_EQ(text->text, "1234b");
  SecurityPrefs::SetDouble("RedGem", 7.0);
  // The window is already open, so the new amount is brought in by an explicit refresh.
  hero->WindowRefresh();
  EXPECT_EQ(text->text, "7");
}

}  // namespace
