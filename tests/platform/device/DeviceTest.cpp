/*
 * Checks the static calls of Device, whose state outlives a single test: overrides, the quit flag
 * and the list of opened URLs stay until they are changed or cleared. The tests that depend on a
 * known start therefore clear that state, and the environment variables, first. They then set a
 * value and read it back, or look at what was logged.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"

namespace tv {
namespace {

// Region, encoding and modifier suffixes do not change the language, so "de_DE@euro" gives German.
// Chinese is split by script or region: "zh_CN" is Simplified, "zh-Hant-TW" is Traditional and a
// bare "zh" stays Chinese. "C" and "POSIX" count as English, while an unlisted code or an empty
// one gives Unknown.
TEST(Device, LanguageFromCode) {
  struct Case {
    std::string_view code;
    SystemLanguage language;
  };
  const Case cases[] = {
      {"en", SystemLanguage::English},          {"en_US.UTF-8", SystemLanguage::English},
      {"ja", SystemLanguage::Japanese},         {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko-KR", SystemLanguage::Korean},        {"fr", SystemLanguage::French},
      {"de_DE@euro", SystemLanguage::German},   {"zh", SystemLanguage::Chinese},
      {"zh-Hans", SystemLanguage::ChineseSimplified}, {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh-Hant-TW", SystemLanguage::ChineseTraditional}, {"zh_TW", SystemLanguage::ChineseTraditional},
      {"Korean", SystemLanguage::Korean},       {"JAPANESE", SystemLanguage::Japanese},
      {"C", SystemLanguage::English},           {"POSIX", SystemLanguage::English},
      {"xx", SystemLanguage::Unknown},          {"", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::LanguageFromCode(c.code), c.language) << '"' << c.code << '"';
  // The table would still pass if the enum were renumbered; these lines pin the numeric values.
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Korean), 23);
}

TEST(Device, SystemLanguageFromEnvironmentAndOverride) {
  // An override hides the environment, so it has to go before the variables mean anything.
  Device::ClearSystemLanguageOverride();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Unknown);
  setenv("LANG", "ko_KR.UTF-8", 1);
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Korean);
  // Earlier variables stay set, so each step shows precedence: LC_ALL beats LANG here, and
  // LANGUAGE beats both below.
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::French);
  setenv("LANGUAGE", "ja:en", 1);  // a priority list: its first entry wins
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Japanese);

  Device::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::English);
  Device::ClearSystemLanguageOverride();
  // Clearing the override uncovers the environment again, where LANGUAGE still starts with "ja".
  EXPECT_EQ(Device::GetSystemLanguage(), SystemLanguage::Japanese);
  for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) unsetenv(name);
}

TEST(Device, HeadlessStateAndOverrides) {
  EXPECT_EQ(Device::GetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Device::SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::GetReachability(), NetworkReachability::NotReachable);
  Device::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

  const float battery = Device::BatteryLevel();
  // The value depends on the machine: a level from 0 to 1, or exactly -1.
  EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f)) << battery;
  Device::SetBatteryLevel(0.25f);
  EXPECT_EQ(Device::BatteryLevel(), 0.25f);

  Device::SetResolution(640, 360, true);
  EXPECT_EQ(Device::CurrentResolution().width, 640);
  EXPECT_EQ(Device::CurrentResolution().height, 360);
  EXPECT_TRUE(Device::FullScreen());
  Device::SetDpi(320.0f);
  EXPECT_EQ(Device::Dpi(), 320.0f);
  Device::SetSleepTimeout(Device::NeverSleep);
  EXPECT_EQ(Device::SleepTimeout(), -1);
  Device::SetVSyncCount(0);
  EXPECT_EQ(Device::VSyncCount(), 0);
}

TEST(Device, QuitAndOpenUrlAreRecorded) {
  Device::ClearQuitRequest();
  Device::ClearOpenedUrls();
  // Has to exist before the calls whose log lines it counts.
  LogCapture log;
  EXPECT_FALSE(Device::QuitRequested());
  Device::Quit();
  Device::Quit();
  EXPECT_TRUE(Device::QuitRequested());
  // Quit ran twice but is logged once.
  EXPECT_EQ(log.Count("Application quit requested"), 1);
  Device::ClearQuitRequest();
  EXPECT_FALSE(Device::QuitRequested());

  Device::OpenURL("https://store.example/app");
  EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{"https://store.example/app"});
  EXPECT_TRUE(log.Contains("Open URL: https://store.example/app"));
}

}  // namespace
}  // namespace tv
