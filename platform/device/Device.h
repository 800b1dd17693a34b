#pragma once
// The device the game runs on: language, network, battery, screen, sleep, quit and URLs.
// Headless builds read what Linux offers and let the runner and tests override everything.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class SystemLanguage : int {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
  Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26,
  Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32,
  Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38,
  Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42
};
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
struct Resolution {
  int width;
  int height;
  int refreshRate;
};

namespace Device {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;

// From LANGUAGE (its first entry) / LC_ALL / LC_MESSAGES / LANG unless overridden; read on
// every call. The "C" and "POSIX" locales count as English; nothing set gives Unknown.
SystemLanguage GetSystemLanguage();
void SetSystemLanguage(SystemLanguage l);
// Forgets the override so the environment is read again.
void ClearSystemLanguageOverride();
// "en", "ja", "ko", "fr", "de", "zh-Hans", "zh_TW", "en_US.UTF-8", ... ; Unknown otherwise.
SystemLanguage LanguageFromCode(std::string_view code);

NetworkReachability GetReachability();  // headless default: ReachableViaLocalAreaNetwork
void SetReachability(NetworkReachability r);

float BatteryLevel();  // 0..1, -1 when unknown
void SetBatteryLevel(float l);

float Dpi();
void SetDpi(float dpi);

Resolution CurrentResolution();
bool FullScreen();
void SetResolution(int w, int h, bool fullScreen);

int SleepTimeout();
void SetSleepTimeout(int t);

void Quit();
bool QuitRequested();
void ClearQuitRequest();

// Headless: logged and remembered.
void OpenURL(std::string_view url);
std::vector<std::string> OpenedUrls();
void ClearOpenedUrls();

int VSyncCount();
void SetVSyncCount(int n);

// The application's data folder, where the game writes files of its own (screenshots): the
// runner sets it to the profile folder; until then it is the working directory.
std::filesystem::path DataFolder();
void SetDataFolder(std::filesystem::path folder);
}  // namespace Device

}  // namespace tv
