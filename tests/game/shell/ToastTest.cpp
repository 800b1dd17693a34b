/*
 * Checks the short messages the shell shows: toast rows and info lines from SystemMsgMgr, and the
 * lobby message box with its delayed store page and quit. The fixture registers the row templates
 * and brings up the progress manager and a one-source sound service before a test wires its
 * manager or box. Toasts come in two forms: reward rows are built hidden and start their sound and
 * lifetime when shown, while plain ones appear at once. Delays are tested one frame before they
 * end and on the frame they end, at 64 frames per second.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/AudioClip.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/settings/Settings.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::World;

// `rows` is the parent of the toasts and `info` the parent of the info lines. Both stand outside
// the manager's own object.
struct Toasts {
  SystemMsgMgr* manager;
  tv::GameObject* rows;
  tv::GameObject* info;
};

class ToastTest : public ::testing::Test {
 protected:
  ToastTest() {
    // The templates have to be registered before MakeToasts, whose manager builds its greeting
    // from one of them as it comes alive.
    RegisterShellTemplates();
    tv::AudioClips::Register("SOUND/POP", 0.5f);
    tv::AudioLog::Clear();
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    auto* sound = tv::GameObject::Create("ObjSoundPlayer");
    // Kept hidden until its source is attached, because the service fills its pool when it comes
    // alive. One source is enough: a second pop cuts the first, but the log counts both.
    sound->SetActive(false);
    sound->AddComponent<ObjSoundPlayer>();
    tv::GameObject::Create("Source", sound)->AddComponent<tv::AudioSource>();
    sound->SetActive(true);
  }

  // The parents and templates must be set before the object is shown, because the manager writes
  // its greeting into `info` at that moment.
  Toasts MakeToasts() {
    auto* root = tv::GameObject::Create("SystemMsgMgr");
    root->SetActive(false);
    Toasts t{root->AddComponent<SystemMsgMgr>(), tv::GameObject::Create("MsgPar"), tv::GameObject::Create("SubMsgPar")};
    t.manager->MsgPar = t.rows->handle();
    t.manager->subMsgPar = t.info->handle();
    t.manager->toastTemplate = shell_templates::kToastRow;
    t.manager->infoTemplate = shell_templates::kInfoLine;
    root->SetActive(true);
    return t;
  }
  static SystemMsg* Row(tv::GameObject* row) { return row->GetComponent<SystemMsg>(); }
  // The argument includes inactive objects in the search. It is needed because reward rows are
  // hidden when built and plain toasts hide their slot.
  static ClearRewardSlot* Slot(tv::GameObject* row) { return row->GetComponentInChildren<ClearRewardSlot>(true); }
  static int Pops() { return tv::AudioLog::Count(tv::AudioLogEntry::Kind::Play, "SOUND/POP"); }

  World world;
};

// Amounts lose their fraction, so 12.9 reads x12. The big-number text keeps four digits and names
// the number of dropped ones by letter: 12345 drops one and gives 1234a, 123456 drops two and
// gives 1234b. Gold uses it in both row and slot, gems only in the slot.
TEST_F(ToastTest, RewardToastTextColourAndSlot) {
  Toasts t = MakeToasts();
  const struct {
    int kind;
    double amount;
    const char* text;
    tv::Color color;
    const char* slot;
  } cases[] = {
      {0, 400.0, "Gem x400 Get", tv::Color::cyan(), "x400"},
      {1, 123456.0, "gold x1234b Get", tv::Color::yellow(), "x1234b"},
      {0, 12.9, "Gem x12 Get", tv::Color::cyan(), "x12"},
      {0, 12345.0, "Gem x12345 Get", tv::Color::cyan(), "x1234a"},  // whole gems in the row, big number in the slot
      {2, 5.0, "clover x5 Get", tv::Color::green(), "x5"},
      {3, 7.0, "red gem x7 Get", tv::Color::green(), "x7"},
      {5, 1.0, "Skill Book x1 Get", tv::Color::cyan(), "x1"},
      {8, 3.0, "Energy x3 Get", tv::Color::yellow(), "x3"},
      {10, 1.0, "Devil Ticket x1 Get", tv::Color::red(), "x1"},
      {11, 2.0, "Duel Ticket x2 Get", tv::Color::red(), "x2"},
  };
  for (const auto& c : cases) {
    tv::GameObject* row = t.manager->ResourceGetMsg(c.kind, c.amount);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->activeSelf()) << c.text;  // built hidden
    EXPECT_EQ(Row(row)->MsgText->text, c.text);
    EXPECT_EQ(Row(row)->MsgText->color, c.color) << c.text;
    EXPECT_TRUE(Slot(row)->gameObject().activeSelf());
    EXPECT_EQ(Slot(row)->GetText(), c.slot);
  }
  // All cases share one manager, so this shows that each call added one row and that none replaced
  // another.
  EXPECT_EQ(t.rows->children().size(), std::size(cases));
}

TEST_F(ToastTest, HiddenRowsAreSilentUntilShownAndThenLastFourSeconds) {
  Toasts t = MakeToasts();
  tv::GameObject* never = t.manager->SkillGetMsg(3);
  // A handle turns false when its object is destroyed, whereas the plain pointer would dangle.
  // That is why the lifetime checks go through handles.
  auto neverHandle = never->handle();
  EXPECT_EQ(Row(never)->MsgText->text, "I learned a new skill!");
  EXPECT_EQ(Row(never)->MsgText->color, tv::Color::green());
  EXPECT_EQ(Slot(never)->GetText(), "B");

  tv::GameObject* pet = t.manager->PetGetMsg(24);
  tv::GameObject* equip = t.manager->EquipGetMsg(0, 17);
  EXPECT_EQ(Row(pet)->MsgText->text, "I got a new friend!");
  EXPECT_EQ(Slot(pet)->GetText(), "SSS");
  EXPECT_EQ(Row(equip)->MsgText->text, "I got new equipment!");
  EXPECT_EQ(Slot(equip)->GetText(), "S");
  EXPECT_EQ(Pops(), 0);

  // Time passes before the rows are shown, to prove that their four seconds count from MsgActive
  // and not from creation. Counted from creation, the pet row would be gone ten frames before the
  // check after 255 frames.
  world.Step(10);
  t.manager->MsgActive(pet);
  t.manager->MsgActive(equip);
  EXPECT_TRUE(pet->activeSelf());
  // One pop for each row shown; building the three rows made none.
  EXPECT_EQ(Pops(), 2);
  auto petHandle = pet->handle();
  world.Step(255);
  EXPECT_TRUE(petHandle);
  world.Step();
  EXPECT_FALSE(petHandle);
  world.RunSeconds(30.0);
  EXPECT_TRUE(neverHandle);  // a row nobody shows stays hidden until its scene ends
  EXPECT_FALSE(neverHandle->activeSelf());
  EXPECT_EQ(Pops(), 2);
}

TEST_F(ToastTest, PlainToastsAppearAtOnceAndGoAfterFourSeconds) {
  Toasts t = MakeToasts();
  t.manager->AddMsg("Hero Level up!");
  t.manager->AddMsg("Complete!", tv::Color::red());
  ASSERT_EQ(t.rows->children().size(), 2u);
  tv::GameObject* plain = t.rows->children()[0];
  tv::GameObject* coloured = t.rows->children()[1];
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_EQ(Row(plain)->MsgText->text, "Hero Level up!");
  EXPECT_EQ(Row(plain)->MsgText->color, tv::Color::white());  // the template's colour
  EXPECT_FALSE(Slot(plain)->gameObject().activeSelf());
  EXPECT_EQ(Row(coloured)->MsgText->color, tv::Color::red());
  EXPECT_EQ(Pops(), 0);
  auto handle = plain->handle();
  // Exactly 256 frames, the same lifetime as a shown reward row, although nobody called MsgActive
  // here.
  world.RunSeconds(4.0);
  EXPECT_FALSE(handle);
}

TEST_F(ToastTest, ManagerGreetsWithAnInfoLineAlsoWhenRefused) {
  Toasts first = MakeToasts();
  ASSERT_EQ(first.info->children().size(), 1u);
  tv::Text* line = first.info->children()[0]->GetComponent<tv::Text>();
  EXPECT_EQ(line->text, "You have connected to the server.");
  EXPECT_EQ(line->color, tv::Color::gray());

  tv::LogCapture log;
  // This manager gets its own pair of parents, so the line counted below can only be its own
  // greeting.
  Toasts second = MakeToasts();
  EXPECT_TRUE(log.Contains("Not Single SystemMsgMgr"));
  EXPECT_EQ(SystemMsgMgr::current.Get(), first.manager);
  EXPECT_EQ(second.info->children().size(), 1u);
}

TEST_F(ToastTest, LevelUpFromProgressShowsAToast) {
  Toasts t = MakeToasts();
  PlayDataManager::current->BaseSetting();
  // A new hero needs 15 experience for the next level, so 1000 is far more than enough. The
  // progress manager is not handed the toasts, yet exactly one row appears for the whole call.
  ASSERT_TRUE(PlayDataManager::current->AddGoldCloverExp(0.0, 0.0, 1000));
  ASSERT_EQ(t.rows->children().size(), 1u);
  EXPECT_EQ(Row(t.rows->children()[0])->MsgText->text, "Hero Level up!");
}

// The panel and its text are separate from the object that carries the LobbyMsg, so destroying
// that object does not take the panel with it.
struct Box {
  LobbyMsg* box;
  tv::GameObject* panel;
  tv::Text* text;
};

Box MakeBox() {
  auto* root = tv::GameObject::Create("LobbyMsg");
  root->SetActive(false);
  Box b{root->AddComponent<LobbyMsg>(), tv::GameObject::Create("Msgbtn"), nullptr};
  b.panel->SetActive(false);
  b.text = shelltest::MakeText("msgtex", b.panel);
  b.box->Msgbtn = b.panel->handle();
  b.box->msgtex = b.text->handle<tv::Text>();
  // Showing the object starts the box's timed suspension check, so the panel and text are wired
  // first and a test has to store "Ban" before it calls MakeBox.
  root->SetActive(true);
  return b;
}

using LobbyMsgTest = ToastTest;

TEST_F(LobbyMsgTest, LaterTextReplacesTheEarlierOne) {
  Box b = MakeBox();
  b.box->OnTextMsg("Failed to connect server");
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_EQ(b.text->text, "Failed to connect server");
  b.box->OnTextMsg("Complete!");
  EXPECT_EQ(b.text->text, "Complete!");
  world.RunSeconds(10.0);
  EXPECT_TRUE(b.panel->activeSelf());  // no operation hides it
  EXPECT_FALSE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, UpdateRequestOpensTheStorePageAndQuitsTwoSecondsLater) {
  // The current settings are copied and only the store address is replaced, so the request can be
  // checked against a known value.
  tv::Settings settings = tv::CurrentSettings();
  settings.storeUpdateUrl = "https://store.example/tolvarin";
  tv::SetCurrentSettings(settings);
  Box b = MakeBox();
  world.Step();
  b.box->OnUpdateReqQuit();
  EXPECT_EQ(b.text->text, "Due to low version, Ranking is not possible\n Please update");
  // The wait is 128 frames. One frame earlier nothing has happened, and on the last one the page
  // opens and the quit is requested together.
  world.Step(127);
  EXPECT_TRUE(tv::Device::OpenedUrls().empty());
  EXPECT_FALSE(tv::Device::QuitRequested());
  world.Step();
  ASSERT_EQ(tv::Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(tv::Device::OpenedUrls()[0], "https://store.example/tolvarin");
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, UpdateNoticeWithoutQuitOnlyOpensTheStorePage) {
  Box b = MakeBox();
  b.box->OnUpdateReq();
  // Well past the two seconds after which the quitting variant acts, so a quit scheduled by
  // mistake would show up here.
  world.RunSeconds(5.0);
  EXPECT_EQ(tv::Device::OpenedUrls().size(), 1u);
  EXPECT_FALSE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, SuspendedAccountIsShownFourSecondsAfterStartAndQuitsTwoLater) {
  // Has to be stored before the boxes are built. The notice appears on frame 256 and the quit
  // follows 128 frames later, on frame 384.
  SecurityPrefs::SetInt("Ban", 3);
  tv::LogCapture log;
  Box b = MakeBox();
  MakeBox();  // a second box logs and still schedules its own check
  EXPECT_TRUE(log.Contains("Not Single LobbyMsg"));
  world.Step(255);
  EXPECT_FALSE(b.panel->activeSelf());
  world.Step();
  EXPECT_TRUE(b.panel->activeSelf());
  EXPECT_EQ(b.text->text, "Suspended account");
  world.Step(127);
  EXPECT_FALSE(tv::Device::QuitRequested());
  world.Step();
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, SceneChangeDuringTheWaitDoesNotCancelTheQuit) {
  Box b = MakeBox();
  b.box->OnTextMsg("Suspended account");
  // Starts the wait for the quit. Only 11 frames pass in this test, so the quit seen at the end
  // comes from destroying the box, not from the delay running out.
  b.box->GameFailed();
  world.Step(10);
  EXPECT_FALSE(tv::Device::QuitRequested());
  // Destroying the box must carry out what is pending at once instead of dropping it; otherwise a
  // scene change would let the player avoid the quit.
  tv::Destroy(&b.box->gameObject());
  world.Step();
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, SceneChangeDuringTheWaitStillOpensTheStorePage) {
  Box b = MakeBox();
  // Two actions are pending here, the store page and the quit, and both have to survive the box
  // being destroyed.
  b.box->OnUpdateReqQuit();
  world.Step(10);
  EXPECT_TRUE(tv::Device::OpenedUrls().empty());
  tv::Destroy(&b.box->gameObject());
  world.Step();
  EXPECT_EQ(tv::Device::OpenedUrls().size(), 1u);
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(LobbyMsgTest, NoSuspensionNoBox) {
  Box b = MakeBox();
  // Covers the four seconds before the check and the two before a quit, with time to spare.
  world.RunSeconds(8.0);
  EXPECT_FALSE(b.panel->activeSelf());
  EXPECT_FALSE(tv::Device::QuitRequested());
}

}  // namespace
