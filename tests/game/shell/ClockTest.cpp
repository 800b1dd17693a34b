// The lobby clock against a real web clock on loopback: readings, energy refill, offline minutes,
// the daily reset, the countdown and play minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/TimeRewardWindow.h"
#include "game/shell/ClockAndOptions.h"
#include "game/shell/LobbyTimeSaver.h"
#include "game/shell/TimeManager.h"
#include "game/shell/WebClock.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/text/NumberText.h"
#include "tests/game/shell/ClockTestWorld.h"

namespace {

using clocktest::ClockWorld;
using clocktest::Utc;

// Noon leaves room on both sides: the table's stored times run from 02:00 to 13:00 UTC on the same
// 3 March, so no row crosses midnight and the daily reset stays out of it.
constexpr std::int64_t kNow = Utc(2024, 3, 3, 12, 0, 0);
constexpr int kUnchanged = -1000;

// One row holds what is stored beforehand, what the clock answers and what must be stored
// afterwards. Rows are filled by position, so moving or inserting a field shifts the values in the
// table below.
struct Reading {
  const char* name;
  // Stored before the scene starts.
  std::optional<std::int64_t> oldTime;  // empty: "null", the first run
  int energy;
  // Seconds already gathered toward the next energy point; a point takes 720.
  int energySeconds;
  // Minutes, although the key it is stored under is "RewardSeond".
  int rewardMinutes;
  // Day of the month at the last reading, not a full date.
  int today;
  std::int64_t now;   // what the clock says
  bool failing;       // the clock answers 503 without a Date header
  // Expected afterwards.
  int wantEnergy;
  int wantEnergySeconds;
  // Offline minutes stop at 480, so nine and ten hours away give the same figure.
  int wantRewardMinutes;
  int wantToday;
  // Whether the "InvokeEnergyCount" timer runs after the reading. At or above the cap it must not.
  bool wantCountdown;
  bool wantTimeStored;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Reading.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Reading& r, std::ostream* os) { *os << r.name; }

class ClockReadingTest : public ::testing::TestWithParam<Reading> {};

TEST_P(ClockReadingTest, CreditsTheSpanBetweenTwoReadings) {
  const Reading& r = GetParam();
  // Pins the local day to the UTC day, so kNow falls on the 3rd whatever zone the machine uses.
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  tv::LogCapture log;
  PlayDataManager::SetEnergyDirect(r.energy);
  PlayDataManager::SetEnergySeond(r.energySeconds);
  SecurityPrefs::SetInt("RewardSeond", r.rewardMinutes);
  PlayDataManager::SetTodayData(r.today);
  // With no value the key is left alone, which is the state of a first run.
  if (r.oldTime) PlayDataManager::SetOldLoginTime(tv::text::FormatLong(*r.oldTime));
  // Read back after the optional write, so it holds the starting text in both cases and can be
  // compared when a row expects the stored time to stay.
  const std::string oldText = PlayDataManager::GetOldLoginTime();
  if (r.failing) world.server.SetFailing(true);
  else world.server.SetFixedTime(r.now);

  // MakeLobby activates the clock object, so the stored values and the server's answer have to be
  // in place before this call.
  clocktest::Lobby lobby = world.MakeLobby();
  // A failed reading counts as finished too, which is why the failing row passes here. Stopping on
  // a time-out avoids comparing values that no reading has touched yet.
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));

  EXPECT_EQ(PlayDataManager::GetEnergy(), r.wantEnergy);
  EXPECT_EQ(PlayDataManager::GetEnergySeond(), r.wantEnergySeconds);
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), r.wantRewardMinutes);
  EXPECT_EQ(PlayDataManager::GetTodayData(), r.wantToday);
  EXPECT_EQ(lobby.saver->IsInvoking("InvokeEnergyCount"), r.wantCountdown);
  // Rows that store the time expect the server's reading. In the backward and failing rows the
  // earlier text must survive unchanged.
  EXPECT_EQ(PlayDataManager::GetOldLoginTime(), r.wantTimeStored ? tv::text::FormatLong(r.now) : oldText);
  // Checks both directions: the message must appear for a failing clock and must be absent for a
  // working one.
  EXPECT_EQ(log.Contains("Web clock reading failed"), r.failing);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
  EXPECT_EQ(lobby.energy->text, tv::text::FormatInt(r.wantEnergy) + "/20");
}

// TwoHoursAway: 7200 s at 720 s a point is ten points, so 5 becomes 15, and the stored seconds are
// expected at 0. TenHoursReachTheCap: 36000 s would bring 50 points, but energy stops at 20 and
// 600 minutes stop at 480. ShortSpanKeepsItsSeconds: 150 s brings no point, so 100 + 150 = 250 s
// stay stored, and 7 + 2 gives 9 minutes.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockReadingTest,
    ::testing::Values(
        Reading{"FirstRunOnlyRecordsTheTime", std::nullopt, 5, 100, 0, 3, kNow, false, 5, 100, 0, 3, false, true},
        Reading{"TwoHoursAway", kNow - 2 * 3600, 5, 100, 0, 3, kNow, false, 15, 0, 120, 3, true, true},
        Reading{"TenHoursReachTheCap", kNow - 10 * 3600, 5, 0, 0, 3, kNow, false, 20, 0, 480, 3, false, true},
        Reading{"EnergyAboveTheCapStays", kNow - 2 * 3600, 25, 0, 0, 3, kNow, false, 25, 0, 120, 3, false, true},
        Reading{"NineHoursCappedAt480Minutes", kNow - 9 * 3600, 20, 0, 0, 3, kNow, false, 20, 0, 480, 3, false, true},
        // 150 s is 2.5 minutes: halves go to the even neighbour.
        Reading{"ShortSpanKeepsItsSeconds", kNow - 150, 5, 100, 7, 3, kNow, false, 5, 250, 9, 3, true, true},
        // The stored time is the later one and stays.
        Reading{"ClockGoingBackwardsCreditsNothing", kNow + 3600, 5, 100, 50, 3, kNow, false, 5, 100, 50, 3, true,
                false},
        Reading{"FailedReadingChangesNothing", kNow - 2 * 3600, 5, 100, 0, 3, kNow, true, 5, 100, 0, 3, false, false}),
    [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

// A clock that goes back and forth credits only the time that passed forward: 10:00, 11:00,
// 10:30, 11:05 is 65 minutes, not 60 + 35.
TEST(ClockTest, ReadingsThatGoBackCreditOnlyTheTimeThatPassed) {
  // The three later times are all on 3 March in this zone, matching the day stored below, so no
  // reading here may trigger the daily reset.
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  PlayDataManager::SetEnergyDirect(0);
  PlayDataManager::SetEnergySeond(0);
  PlayDataManager::SetTodayData(3);
  // A marker for the daily reset: it must still read 1 after the readings have gone back and
  // forth.
  PlayDataManager::AddDayMonsterKill();
  world.server.SetFixedTime(Utc(2024, 3, 3, 10, 0));
  clocktest::Lobby lobby = world.MakeLobby();
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));

  // The saver's count of finished readings runs on over its lifetime, so the target has to grow by
  // one per pass. Waiting for 1 again would return at once, before the new reply.
  int readings = 1;
  for (const std::int64_t now : {Utc(2024, 3, 3, 11, 0), Utc(2024, 3, 3, 10, 30), Utc(2024, 3, 3, 11, 5)}) {
    world.server.SetFixedTime(now);
    // Starts another reading on the same lobby clock. At 10:30 the stored time stays at 11:00, so
    // the 11:05 reading is measured from 11:00 and adds 5 minutes to the 60.
    lobby.saver->StartCoroutine("GetDay", lobby.saver->GetDay());
    ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, ++readings));
  }
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 65);
  // 3600 s brought five points; the last 300 s wait toward the next one.
  EXPECT_EQ(PlayDataManager::GetEnergy(), 5);
  // 3600 s + 300 s is 3900 s, or 5 × 720 with 300 left over.
  EXPECT_EQ(PlayDataManager::GetEnergySeond(), 300);
  EXPECT_EQ(PlayDataManager::GetOldLoginTime(), tv::text::FormatLong(Utc(2024, 3, 3, 11, 5)));
  EXPECT_EQ(PlayDataManager::GetDayMonsterKill(), 1);
}

// A clock set back across midnight is no new day: the daily counters wait for a forward reading.
TEST(ClockTest, ReadingBackAcrossMidnightClearsNothing) {
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  // The stored day is 4 and the reading falls on the 3rd. The days differ, so a bare comparison of
  // day numbers would clear the counters; the direction of time must count as well.
  PlayDataManager::SetTodayData(4);
  PlayDataManager::SetOldLoginTime(tv::text::FormatLong(Utc(2024, 3, 4, 0, 10)));
  PlayDataManager::AddDayMonsterKill();
  world.server.SetFixedTime(Utc(2024, 3, 3, 23, 50));
  clocktest::Lobby lobby = world.MakeLobby();
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));
  EXPECT_EQ(PlayDataManager::GetTodayData(), 4);
  EXPECT_EQ(PlayDataManager::GetDayMonsterKill(), 1);
}

// The daily counters: cleared on a new day of the month, kept on the same day of a later month.
struct DayCase {
  const char* name;
  std::int64_t old;
  std::int64_t now;
  // A POSIX zone string, where a positive number means west of Greenwich: "EST5" is UTC-5 and
  // "KST-9" is UTC+9.
  const char* zone;
  bool wantCleared;
  int wantToday;
};

TEST(ClockDayTest, ANewDayClearsTheDailyCounters) {
  // Only the day of the month is stored, so 3 February and 3 March look alike and the counters
  // stay. In the last two cases the local times are 15:00 and 20:00 on the 2nd for EST5, then
  // 19:00 on the 2nd and 01:00 on the 3rd for KST-9.
  const std::vector<DayCase> cases = {
      {"next day", Utc(2024, 3, 2, 20), Utc(2024, 3, 3, 9), "UTC0", true, 3},
      {"same day of a later month", Utc(2024, 2, 3, 9), Utc(2024, 3, 3, 10), "UTC0", false, 3},
      {"same hour, later on the same day", Utc(2024, 3, 3, 1), Utc(2024, 3, 3, 23), "UTC0", false, 3},
      // 01:00 UTC on the 3rd is still the evening of the 2nd five hours west of Greenwich.
      {"day of the local zone", Utc(2024, 3, 2, 20), Utc(2024, 3, 3, 1), "EST5", false, 2},
      // Both on the 2nd in UTC, but midnight has passed nine hours east of it.
      {"local midnight passed", Utc(2024, 3, 2, 10), Utc(2024, 3, 2, 16), "KST-9", true, 3},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must precede LocalDayOfMonth below, which has to work out the old day in the case's own
    // zone.
    clocktest::ScopedTimeZone zone(c.zone);
    // The exact counts below need a store that starts empty in each case. If the third case
    // inherited the second's seven kills, it would read 14.
    ClockWorld world;
    PlayDataManager::SetTodayData(LocalDayOfMonth(c.old));
    PlayDataManager::SetOldLoginTime(tv::text::FormatLong(c.old));
    for (int i = 0; i < 7; ++i) PlayDataManager::AddDayMonsterKill();
    PlayDataManager::AddBattlePass(0, 0);
    PlayDataManager::AddBattlePass(0, 1);
    PlayDataManager::AddBattlePass(1, 0);  // the level track is no daily counter
    // Bits on both sides of the boundary: 0 and 3 must outlive a new day, while 4 and 9 are
    // cleared with the daily counters.
    for (int bit : {0, 3, 4, 9}) PlayDataManager::SetShophave(bit);
    world.server.SetFixedTime(c.now);

    clocktest::Lobby lobby = world.MakeLobby();
    ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));

    EXPECT_EQ(PlayDataManager::GetTodayData(), c.wantToday);
    EXPECT_EQ(PlayDataManager::GetDayMonsterKill(), c.wantCleared ? 0 : 7);
    EXPECT_EQ(PlayDataManager::GetBattlePass(0, 0), c.wantCleared ? 0 : 1);
    EXPECT_EQ(PlayDataManager::GetBattlePass(0, 1), c.wantCleared ? 0 : 1);
    // Stays at 1 in both outcomes, so a reset that wiped the whole battle pass would fail here.
    EXPECT_EQ(PlayDataManager::GetBattlePass(1, 0), 1);
    EXPECT_TRUE(PlayDataManager::GetShophave(0));
    EXPECT_TRUE(PlayDataManager::GetShophave(3));
    EXPECT_EQ(PlayDataManager::GetShophave(4), !c.wantCleared);
    EXPECT_EQ(PlayDataManager::GetShophave(9), !c.wantCleared);
    EXPECT_FALSE(PlayDataManager::IsBanCheck());
  }
}

TEST(ClockTest, DamagedLastTimeOnlyRecordsTheNewOne) {
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  tv::LogCapture log;
  PlayDataManager::SetEnergyDirect(5);
  // A calendar text where a plain count of seconds is expected. It has to be handled like a first
  // run: replaced by the new time, with no energy or minutes credited.
  PlayDataManager::SetOldLoginTime("3/2/2024 11:00:00 AM");
  world.server.SetFixedTime(kNow);
  clocktest::Lobby lobby = world.MakeLobby();
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));
  EXPECT_TRUE(log.Contains("OLD_LOGIN_TIME does not read as a time"));
  EXPECT_EQ(PlayDataManager::GetOldLoginTime(), tv::text::FormatLong(kNow));
  EXPECT_EQ(PlayDataManager::GetEnergy(), 5);
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);
}

TEST(ClockTest, RefreshShowsEnergyAndTickets) {
  ClockWorld world;
  PlayDataManager::SetEnergyDirect(5);
  PlayDataManager::AddDevilTicketCount(2);
  PlayDataManager::AddSkipTicketCount(3);
  PlayDataManager::AddPVPTicketCount(4);
  // A failing clock credits nothing, so the labels show exactly the values set above.
  world.server.SetFailing(true);
  clocktest::Lobby lobby = world.MakeLobby();
  world.Step();
  EXPECT_EQ(lobby.energy->text, "5/20");
  // 5 of 20 is a quarter of the bar.
  EXPECT_FLOAT_EQ(lobby.bar->value(), 0.25f);
  EXPECT_EQ(lobby.devil->text, "2");
  EXPECT_EQ(lobby.skip->text, "3");
  EXPECT_EQ(lobby.battle->text, "4");
  // Raises the cap from 20 to 40. The energy itself stays at 5, so only the second half of the
  // label changes.
  lobby.saver->SetMaxenergy();
  lobby.saver->OnRefresh();
  EXPECT_EQ(lobby.energy->text, "5/40");
}

TEST(ClockTest, SecondLobbyClockLogsAndStays) {
  ClockWorld world;
  tv::LogCapture log;
  world.server.SetFailing(true);
  clocktest::Lobby first = world.MakeLobby();
  // The returned widgets are not needed; the second clock object lives on in the scene. It must
  // log the clash and leave `current` pointing at the first.
  world.MakeLobby();
  EXPECT_TRUE(log.Contains("Not Single LobbyTimeSaver"));
  EXPECT_EQ(LobbyTimeSaver::current.Get(), first.saver);
}

// The countdown: minutes and seconds without leading zeros, never "0:0"; at its end a new
// reading brings the point.
TEST(ClockCountdownTest, CountsDownAndReadsTheClockAgain) {
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  PlayDataManager::SetEnergyDirect(5);
  // Stored time and reading are equal, so the span is zero: no energy is credited, but the
  // countdown starts from a full 720 s.
  PlayDataManager::SetOldLoginTime(tv::text::FormatLong(kNow));
  world.server.SetFixedTime(kNow);
  clocktest::Lobby lobby = world.MakeLobby();
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));
  ASSERT_EQ(lobby.saver->NextEnergyReward, 720);

  std::vector<std::string> shown;
  // Records a label when it differs from the last one and skips the empty text before the first
  // tick, so `shown` is the sequence of distinct labels.
  auto watch = [&] {
    if (!lobby.timer->text.empty() && (shown.empty() || shown.back() != lobby.timer->text)) shown.push_back(lobby.timer->text);
  };
  // 655 ticks: 720 down to 66 shown, 65 next.
  for (int frame = 0; frame < 64 * 700 && lobby.saver->NextEnergyReward > 64; ++frame) {
    world.Step();
    watch();
  }
  EXPECT_EQ(shown.front(), "12:0");
  EXPECT_EQ(lobby.saver->NextEnergyReward, 64);
  // The tick writes the label before it counts down, so 65 is on screen as "1:5" while
  // NextEnergyReward is already 64.
  EXPECT_EQ(shown.back(), "1:5");

  // The clock has moved on by the 720 s counted down.
  world.server.SetFixedTime(kNow + 720);
  // The end of the countdown starts the second reading inside this loop, so the server's time had
  // to be moved beforehand. With the old time the reading would find a zero span and bring no
  // point.
  for (int frame = 0; frame < 64 * 70 && lobby.saver->readingsStarted() < 2; ++frame) {
    world.Step();
    watch();
  }
  // The last second shown is 1; reaching zero starts the reading instead of writing a label.
  EXPECT_EQ(shown.back(), "0:1");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("0:0")), 0);
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 2));
  // The 720 s between the two readings are worth exactly one point, leaving no seconds over, so
  // the countdown begins again at 720.
  EXPECT_EQ(PlayDataManager::GetEnergy(), 6);
  EXPECT_EQ(PlayDataManager::GetEnergySeond(), 0);
  EXPECT_EQ(lobby.saver->NextEnergyReward, 720);
  EXPECT_TRUE(lobby.saver->IsInvoking("InvokeEnergyCount"));
}

TEST(ClockCountdownTest, SpendingRestartsFromTheStoredSeconds) {
  ClockWorld world;
  // Keeps readings from crediting anything, so the energy and the 300 s set below stay as they
  // are.
  world.server.SetFailing(true);
  PlayDataManager::SetEnergyDirect(20);
  PlayDataManager::SetEnergySeond(300);
  clocktest::Lobby lobby = world.MakeLobby();
  world.Step();
  lobby.saver->EnergeCountStart();  // at the cap: nothing starts
  EXPECT_FALSE(lobby.saver->IsInvoking("InvokeEnergyCount"));
  // Takes a change, not a total as SetEnergyDirect does; it brings the energy below the cap, which
  // allows the countdown to start.
  PlayDataManager::SetEnergy(-3);
  lobby.saver->EnergeCountStart();
  // 720 s for a point less the 300 s already stored.
  EXPECT_EQ(lobby.saver->NextEnergyReward, 420);
  world.RunSeconds(1.0);
  // After one tick the label shows 420 s as "7:0"; the counter itself is one second ahead.
  EXPECT_EQ(lobby.timer->text, "7:0");
}

// Starting the countdown again replaces the running one: two starts still count one second a
// second.
TEST(ClockCountdownTest, StartingTwiceBelowTheCapCountsOnce) {
  ClockWorld world;
  world.server.SetFailing(true);
  PlayDataManager::SetEnergyDirect(5);
  PlayDataManager::SetEnergySeond(300);
  clocktest::Lobby lobby = world.MakeLobby();
  world.Step();
  lobby.saver->EnergeCountStart();
  lobby.saver->EnergeCountStart();
  world.RunSeconds(3.0);
  // Two timers running side by side would have taken off 6 and left 414.
  EXPECT_EQ(lobby.saver->NextEnergyReward, 420 - 3);
  // The third tick showed 418 s, 6 minutes 58, before counting down to 417.
  EXPECT_EQ(lobby.timer->text, "6:58");
}

TEST(ClockRewardWindowTest, OffersTheOfflineRewardOncePerScene) {
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  auto* data = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
  data->BaseSetting();
  // Two hours make 120 minutes, well above the 30 at which the window closes without paying.
  PlayDataManager::SetOldLoginTime(tv::text::FormatLong(kNow - 2 * 3600));
  world.server.SetFixedTime(kNow);
  auto* windowObject = tv::GameObject::Create("TimeRewardWindow");
  auto* window = windowObject->AddComponent<TimeRewardWindow>();
  // Made as a child of the window because the test later looks its text up by the path
  // "QuestComplateWindow/TimeText".
  auto* completion = tv::GameObject::Create("QuestComplateWindow", windowObject)->AddComponent<QuestComplateWindow>();
  completion->TimeText = shelltest::MakeText("TimeText", &completion->gameObject())->handle<tv::Text>();
  window->questWindow = completion->handle<QuestComplateWindow>();
  const double gold = PlayDataManager::GetGold();
  clocktest::Lobby lobby = world.MakeLobby();
  // Connected before the first frame is stepped, so the window is in place when the reading comes
  // back and its minutes can be paid out.
  lobby.saver->TimeRewardwindow = window->handle<TimeRewardWindow>();
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 1));

  // Paying out empties the bank, so the same two hours cannot be paid again.
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);
  EXPECT_GT(PlayDataManager::GetGold(), gold);
  EXPECT_EQ(windowObject->Find("QuestComplateWindow/TimeText")->GetComponent<tv::Text>()->text, "2h 0m");
  // The reward stays on screen until the player takes it away.
  ASSERT_TRUE(lobby.saver->TimeRewardwindow);
  window->GetRewardClick();
  // The handle tests false once the window is gone, which is how a later reading finds nothing to
  // open.
  EXPECT_FALSE(lobby.saver->TimeRewardwindow);

  // A later reading banks its minutes for the next scene load.
  PlayDataManager::SetOldLoginTime(tv::text::FormatLong(kNow - 3600));
  // The server still answers kNow, an hour after the stored time just written. With the window
  // gone, those 60 minutes must stay in the bank.
  lobby.saver->StartCoroutine("GetDay", lobby.saver->GetDay());
  ASSERT_TRUE(world.StepUntilReadings(*lobby.saver, 2));
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 60);
}

TEST(ClockRewardWindowTest, ThirtyMinutesOrFewerCloseTheWindowAndStayBanked) {
  ClockWorld world;
  auto* data = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
  data->BaseSetting();
  // Exactly the limit, to pin that 30 minutes still count as too few.
  SecurityPrefs::SetInt("RewardSeond", 30);
  auto* windowObject = tv::GameObject::Create("TimeRewardWindow");
  auto* window = windowObject->AddComponent<TimeRewardWindow>();
  auto* completion = tv::GameObject::Create("QuestComplateWindow", windowObject)->AddComponent<QuestComplateWindow>();
  window->questWindow = completion->handle<QuestComplateWindow>();
  const double gold = PlayDataManager::GetGold();
  // Called directly, with no lobby or reading involved, so the bank holds just the 30 minutes set
  // above.
  window->OpenWindow();
  EXPECT_FALSE(window->questWindow);  // nothing is left to show
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 30);
  EXPECT_EQ(PlayDataManager::GetGold(), gold);
  // The window component is removed as well, while the banked minutes and the gold stay untouched.
  EXPECT_EQ(windowObject->GetComponent<TimeRewardWindow>(), nullptr);
}

// Two plays of the battle scene's layout on one store, with the clock two hours apart: the first
// only records the time, the second banks 120 minutes and the offline reward pays them.
TEST(ClockSceneTest, TwoPlaysTwoHoursApartPayTheOfflineReward) {
  ClockWorld world;
  // The builder makes the whole layout anew on a load, so the second play gets fresh components
  // and shares only the stored values with the first.
  tv::SceneManager::Register("ClockTestScene", [] {
    tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>()->BaseSetting();
    BuildClockAndOptions(tv::GameObject::Create("UI"), nullptr);
  });
  // With an offset the server's time keeps moving, unlike SetFixedTime, so the span between the
  // plays is checked below as at least two hours and not as an exact figure.
  world.server.SetOffset(0);
  tv::SceneManager::LoadScene("ClockTestScene");
  world.Step();
  ASSERT_TRUE(LobbyTimeSaver::current);
  ASSERT_TRUE(world.StepUntilReadings(*LobbyTimeSaver::current, 1));
  const auto first = tv::text::ParseLong(PlayDataManager::GetOldLoginTime());
  ASSERT_TRUE(first);
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);
  // Taken after the first play, so a rise can only come from the second.
  const double gold = PlayDataManager::GetGold();

  world.server.SetOffset(2 * 3600);
  tv::SceneManager::LoadScene("ClockTestScene");
  world.Step();
  // `current` is fetched again because the reload made a new lobby clock with its own count of
  // readings, hence a target of 1 and not 2.
  ASSERT_TRUE(world.StepUntilReadings(*LobbyTimeSaver::current, 1));
  const auto second = tv::text::ParseLong(PlayDataManager::GetOldLoginTime());
  ASSERT_TRUE(second);
  EXPECT_GE(*second - *first, 2 * 3600);
  EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);  // paid out
  EXPECT_GT(PlayDataManager::GetGold(), gold);
  // The window's button takes the reward away and the window with it.
  ASSERT_TRUE(LobbyTimeSaver::current->TimeRewardwindow);
  tv::Button* button = nullptr;
  // The scene builder made the button, so the test holds no pointer to it and looks it up by
  // object name.
  for (tv::Button* b : tv::FindObjectsOfType<tv::Button>())
    if (b->gameObject().name == "GetReward") button = b;
  ASSERT_NE(button, nullptr);
  // Goes through the button rather than calling the window, so the wiring done by the scene
  // builder is tested too.
  tv::Input::Click(*button);
  EXPECT_FALSE(LobbyTimeSaver::current->TimeRewardwindow);
}

TEST(PlayTimeTest, AddsOneMinuteEverySixtySeconds) {
  shelltest::World world;
  tv::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  // One second short of a minute must add nothing; the 60th second completes it, and 120 more make
  // 3.
  world.RunSeconds(59.0);
  EXPECT_EQ(PlayDataManager::GetPlayTime(), 0);
  world.RunSeconds(1.0);
  EXPECT_EQ(PlayDataManager::GetPlayTime(), 1);
  world.RunSeconds(120.0);
  EXPECT_EQ(PlayDataManager::GetPlayTime(), 3);
}

TEST(ClockFailureTest, SaidOnceUntilAReadingSucceedsAgain) {
  clocktest::ScopedTimeZone utc("UTC0");
  ClockWorld world;
  tv::LogCapture log;
  // Each lobby load reads the clock once.
  const auto loadLobby = [&world] { ASSERT_TRUE(world.StepUntilReadings(*world.MakeLobby().saver, 1)); };
  world.server.SetFailing(true);
  loadLobby();
  loadLobby();
  // Two separate lobbies failed but one message appeared, so the memory of having reported it must
  // outlast a single lobby clock.
  EXPECT_EQ(log.Count("Web clock reading failed"), 1);

  world.server.SetFailing(false);
  world.server.SetFixedTime(kNow);
  // The successful reading in between makes the next failure worth reporting again, which brings
  // the count to 2.
  loadLobby();
  world.server.SetFailing(true);
  loadLobby();
  EXPECT_EQ(log.Count("Web clock reading failed"), 2);
}

TEST(WebClockTest, HandsOverTheDateTextBeforeTheFlag) {
  WebClockRequest request;
  EXPECT_FALSE(request.finished());
  // Before completion there is no value to read, so the result is empty rather than zero.
  EXPECT_FALSE(request.UtcSeconds());
  // The text has the form of an HTTP Date header and names the same instant as kNow.
  request.Complete("Sun, 03 Mar 2024 12:00:00 GMT");
  EXPECT_EQ(request.status(), WebClockRequest::Status::Done);
  EXPECT_EQ(request.UtcSeconds(), kNow);
  WebClockRequest bad;
  bad.Complete("yesterday");
  // Finished does not mean readable: a text that is no date ends the request but yields no
  // seconds, so a caller has to check the value as well as the flag.
  EXPECT_TRUE(bad.finished());
  EXPECT_FALSE(bad.UtcSeconds());
}

}  // namespace
