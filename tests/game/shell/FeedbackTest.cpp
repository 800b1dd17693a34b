/*
 * Builds the shell's feedback widgets in a simulated world, calls their setters and checks text,
 * colour, icon and lifetime. Time passes only through world.Step and world.RunSeconds, with 64
 * frames to the second, so frame counts stand for exact times. The FeedbackTest fixture registers
 * the templates before a test body instantiates one, and RewardSlotTest adds the sprites that
 * reward icons come from. The Make helpers hand back raw pointers into that world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/InfoMsg.h"
#include "game/shell/InfoMsgManager.h"
#include "game/shell/StoryTalkWindow.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::MakeText;
using shelltest::World;

InfoMsg* MakeLine(tv::Text** text) {
  tv::GameObject* line = tv::Templates::Instantiate(shell_templates::kInfoLine);
  *text = line->GetComponent<tv::Text>();
  return line->GetComponent<InfoMsg>();
}

class FeedbackTest : public ::testing::Test {
 protected:
  // world is a member, so it exists before this body creates its first object. The templates have
  // to be registered before MakeLine or MakeFeed names one.
  FeedbackTest() {
    RegisterShellTemplates();
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
  }
  World world;
};

TEST_F(FeedbackTest, InfoLineColourAndTextByKind) {
  const struct {
    int type;
    tv::Color color;
    const char* text;
  } cases[] = {
      {0, tv::Color::cyan(), "XP\t+500"},
      {1, tv::Color::yellow(), "gold\t\t+500"},
      {2, tv::Color::cyan(), "500"},
      {3, tv::Color::gray(), "500"},
      {4, tv::Color::green(), "clover\t+500"},
      {5, tv::Color(0.1f, 0.2f, 0.3f, 1.0f), "template"},  // unknown kind: left as it was
  };
  for (const auto& c : cases) {
    tv::Text* text = nullptr;
    InfoMsg* line = MakeLine(&text);
    // Both values are primed because kind 5 must leave them alone, while the other kinds must
    // overwrite them.
    text->text = "template";
    text->color = tv::Color(0.1f, 0.2f, 0.3f, 1.0f);
    line->Setting(static_cast<INFOMSGTYPE>(c.type), "500");
    EXPECT_EQ(text->text, c.text) << c.type;
    EXPECT_EQ(text->color, c.color) << c.type;
  }
}

TEST_F(FeedbackTest, InfoLineRemovesItselfAfterFourSecondsWhateverItsKind) {
  tv::Text* text = nullptr;
  InfoMsg* known = MakeLine(&text);
  InfoMsg* unknown = MakeLine(&text);
  known->Setting(INFOMSGTYPE::GOLD, "1");
  unknown->Setting(static_cast<INFOMSGTYPE>(5), "1");
  auto a = known->gameObject().handle();
  auto b = unknown->gameObject().handle();
  // 255 frames of 1/64 s are just under 4 s (3.984 s); the single step after them completes the
  // 256th frame and both lines go. The handles turn false then, where the raw pointers would
  // dangle.
  world.Step(255);
  EXPECT_TRUE(a && b);
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

struct Feed {
  InfoMsgManager* manager;
  tv::GameObject* trans;
};

Feed MakeFeed() {
  auto* object = tv::GameObject::Create("InfoMsgManager");
  Feed f{object->AddComponent<InfoMsgManager>(), tv::GameObject::Create("Infotrans")};
  // Starts at y 500, far from where AddMsg puts it, so that a test can see the move while x stays
  // 35.
  f.trans->AddComponent<tv::RectTransform>(tv::Vector2{400.0f, 90.0f})->SetAnchoredPosition({35.0f, 500.0f});
  f.manager->Infotrans = f.trans->handle();
  f.manager->lineTemplate = shell_templates::kFeedLine;
  return f;
}

TEST_F(FeedbackTest, FeedKeepsSixLinesAndDropsTheOldestAtOnce) {
  Feed f = MakeFeed();
  for (int i = 0; i < 6; ++i) f.manager->AddMsg(INFOMSGTYPE::INFO, i);
  // A copy of the handle, so it can still be asked after the seventh call has taken its entry out
  // of the list.
  auto first = f.manager->Msglist.front();
  ASSERT_TRUE(first);
  f.manager->AddMsg(INFOMSGTYPE::INFO, 6);
  EXPECT_EQ(f.manager->Msglist.size(), 6u);
  EXPECT_FALSE(first);  // destroyed at the seventh call, not after its 4 seconds
  EXPECT_EQ(f.manager->Msglist.front()->GetComponent<tv::Text>()->text, "1");

  // Lines gone by themselves stay listed until pushed out; pushing them out again is harmless.
  world.RunSeconds(5.0);
  EXPECT_EQ(f.manager->Msglist.size(), 6u);
  f.manager->AddMsg(INFOMSGTYPE::INFO, 7);
  EXPECT_EQ(f.manager->Msglist.size(), 6u);
}

TEST_F(FeedbackTest, FeedMovesItsParentAndFormatsAmounts) {
  Feed f = MakeFeed();
  f.manager->AddMsg(INFOMSGTYPE::GOLD, 500, 0);
  f.manager->AddMsg(INFOMSGTYPE::GOLD, 500, 50);
  f.manager->AddMsg(INFOMSGTYPE::EXP, 12);
  EXPECT_EQ(f.manager->Msglist[0]->GetComponent<tv::Text>()->text, "gold\t\t+500");
  EXPECT_EQ(f.manager->Msglist[1]->GetComponent<tv::Text>()->text, "gold\t\t+500 (50)");
  EXPECT_EQ(f.manager->Msglist[2]->GetComponent<tv::Text>()->text, "XP\t+12");
  const tv::Vector2 p = f.trans->GetComponent<tv::RectTransform>()->anchoredPosition();
  EXPECT_FLOAT_EQ(p.x, 35.0f);
  // Three lines leave y at 65, with nothing left of the starting 500.
  EXPECT_FLOAT_EQ(p.y, 20.0f + 45.0f);
}

TEST_F(FeedbackTest, FeedWithoutParentNeitherMovesNorCaps) {
  Feed f = MakeFeed();
  tv::Destroy(f.trans);
  for (int i = 0; i < 8; ++i) f.manager->AddMsg(INFOMSGTYPE::ITEM, "x");
  EXPECT_EQ(f.manager->Msglist.size(), 8u);
}

class RewardSlotTest : public FeedbackTest {
 protected:
  RewardSlotTest() {
    auto* object = tv::GameObject::Create("ImageManager");
    // Kept inactive until both sprite fields are filled, so the component finds them when it is
    // activated.
    object->SetActive(false);
    auto* images = object->AddComponent<ImageManager>();
    for (int i = 0; i < 12; ++i)
      images->GoldImage.push_back(std::make_shared<const tv::Sprite>(tv::Sprite{"Resource/" + std::to_string(i)}));
    images->NullImage = std::make_shared<const tv::Sprite>(tv::Sprite{"Null"});
    object->SetActive(true);
    slot = tv::Templates::Instantiate(shell_templates::kToastRow)->GetComponentInChildren<ClearRewardSlot>(true);
  }
  std::string Icon() const { return slot->GetImage() ? slot->GetImage()->path : ""; }
  ClearRewardSlot* slot = nullptr;
};

TEST_F(RewardSlotTest, MoneyShowsTheResourceIconAndTheBigNumber) {
  const struct {
    int kind;
    double amount;
    const char* text;
  } cases[] = {{1, 123456.0, "x1234b"}, {0, 400.0, "x400"}, {0, 12345.0, "x1234a"}, {0, 12.9, "x12"}, {7, 1e15, "x1000l"}};
  // Four leading digits are kept and the letter counts the digits cut: 12345 loses one and ends in
  // a, 123456 loses two and ends in b, 1e15 has sixteen digits, loses twelve and ends in l. Digits
  // are cut, not rounded, as 12.9 giving 12 shows.
  for (const auto& c : cases) {
    slot->OnMoneySetting(c.kind, c.amount);
    EXPECT_EQ(slot->GetText(), c.text);
    EXPECT_EQ(Icon(), "Resource/" + std::to_string(c.kind));
  }
}

TEST_F(RewardSlotTest, ItemsShowTheirGradeLetterInItsColour) {
  slot->OnEquipItemSetting(0, 5);
  EXPECT_EQ(slot->GetText(), "C");
  EXPECT_EQ(slot->PriceText->color, tv::Color::white());
  EXPECT_EQ(Icon(), "Null");  // no equipment icons are supplied here
  slot->OnEquipItemSetting(2, 28);
  EXPECT_EQ(slot->GetText(), "SSS");
  EXPECT_EQ(slot->PriceText->color, tv::Color::red());

  slot->OnPetSetting(20);
  EXPECT_EQ(slot->GetText(), "SS");
  EXPECT_EQ(slot->PriceText->color, tv::Color::violet());
  EXPECT_EQ(Icon(), "Resource/6");  // a missing pet icon shows the soul stone

  slot->OnSkillSetting(12);
  EXPECT_EQ(slot->GetText(), "SS");
  EXPECT_EQ(slot->PriceText->color, tv::Color::pink());
  slot->OnSkillSetting(20);  // past the last skill: the text stays as it was
  EXPECT_EQ(slot->GetText(), "SS");
}

TEST_F(RewardSlotTest, CopyDataDrawsIntoTheOtherSlotsWidgets) {
  auto* other = tv::Templates::Instantiate(shell_templates::kToastRow)->GetComponentInChildren<ClearRewardSlot>(true);
  slot->CopyData(*other);
  slot->OnRefresh(nullptr, "x9");
  EXPECT_EQ(other->GetText(), "x9");
}

struct Bubble {
  StoryTalkWindow* window;
  tv::Text* text;
  tv::Image* image;
};

// The root stays inactive until both handles are set, so activation finds them; MsgList is filled
// by the time this returns, without a frame stepped. Braced initialisers run left to right, so the
// window is added before its text and image are made.
Bubble MakeBubble() {
  auto* root = tv::GameObject::Create("StoryTalkWindow");
  root->SetActive(false);
  Bubble b{root->AddComponent<StoryTalkWindow>(), MakeText("StoryText", root), shelltest::MakeImage("StoryImage", root)};
  b.window->StoryText = b.text->handle<tv::Text>();
  b.window->StoryImage = b.image->handle<tv::Image>();
  root->SetActive(true);
  return b;
}

TEST_F(FeedbackTest, SpeechBubbleOnTheFirstStagePicksItsLinesAtRandom) {
  tv::ScriptedRandom random;
  // The queued draws are indexes into MsgList: 2 picks the last of the three lines, then 0 picks
  // the first one.
  random.PushInt(2);
  random.PushInt(0);
  tv::Random::SetSource(&random);
  Bubble b = MakeBubble();
  ASSERT_EQ(b.window->MsgList.size(), 3u);
  EXPECT_FALSE(b.text->enabled());
  EXPECT_FALSE(b.image->enabled());
  // The bubble stays hidden for 2 s (128 frames), shows a line for 4 s (256 frames), and hides
  // again for 2 s before the next line.
  world.Step(128);
  EXPECT_TRUE(b.text->enabled());
  EXPECT_EQ(b.text->text, "용사님 사랑해요!!");
  world.Step(256);  // shown 4 s, hidden again
  EXPECT_FALSE(b.text->enabled());
  world.Step(128);
  EXPECT_EQ(b.text->text, "어!? 용사님! 용사님이 오셨다!");
  EXPECT_EQ(random.intDraws, 2);
  // random is a local, so the global source must let go of it before the test returns.
  tv::Random::SetSource(nullptr);
}

TEST_F(FeedbackTest, SpeechBubbleOnlyOnTheFirstTwoStages) {
  // The stage has to be stored before MakeBubble, since the lines are chosen by the time it
  // returns.
  SecurityPrefs::SetInt("StageLelvel", 1);
  Bubble second = MakeBubble();
  ASSERT_EQ(second.window->MsgList.size(), 3u);
  EXPECT_EQ(second.window->MsgList[0], "악마를 한번에 처리하시다니 대단해요!!");
  EXPECT_TRUE(second.window->IsRunning("StoryLoop"));

  SecurityPrefs::SetInt("StageLelvel", 2);
  Bubble later = MakeBubble();
  // The 7 s below are more than a whole hide-and-show round of 6 s, so a running loop would have
  // replaced this text.
  later.text->text = "quiet";
  EXPECT_TRUE(later.window->MsgList.empty());
  EXPECT_FALSE(later.window->IsRunning("StoryLoop"));
  world.RunSeconds(7.0);
  EXPECT_EQ(later.text->text, "quiet");
}

}  // namespace
