/*
 * Keeps the device's settings and readings in one process-wide record and hands out copies of them
 * under its mutex. Language and battery level have two sources: a value stored by a setter wins,
 * and otherwise the environment or Linux's power supply folder is read afresh on each call. The
 * other getters answer from the record, which starts with fixed defaults; the data folder falls
 * back to the working directory while it is empty. The quit request is an atomic flag outside the
 * mutex. Locale names from the environment and from callers go through the same parser and table.
 */
#include "platform/device/Device.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "base/Log.h"

namespace tv::Device {
namespace {

struct DeviceState {
  // Guards the fields below except quit. It is not recursive, so a function that holds it must not
  // call another one here that locks it too.
  std::mutex mutex;
  // Empty means no override, which differs from an override of SystemLanguage::Unknown: that one
  // is returned as it is and the environment is not consulted.
  std::optional<SystemLanguage> language;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Empty until SetBatteryLevel is called; from then on the system is no longer read, because
  // nothing here resets it.
  std::optional<float> battery;
  float dpi = 96.0f;
  Resolution resolution{1280, 720, 60};
  bool fullScreen = false;
  int sleepTimeout = SystemSetting;
  int vSyncCount = 1;
  std::vector<std::string> openedUrls;
  std::filesystem::path dataFolder;  // empty: the working directory
  // Atomic so that Quit and QuitRequested work without the mutex.
  std::atomic<bool> quit{false};
};

// Built on the first call, which C++ makes safe across threads, so code that runs during static
// initialisation elsewhere can use it already.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the C locale
// and UTF-8 text survives.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639 codes (and the older ones some systems still report) and the enumeration names,
// so a setting may say "ja" or "Japanese".
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese}, {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch}, {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese}, {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German}, {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian}, {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish}, {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    {"afrikaans", SystemLanguage::Afrikaans}, {"arabic", SystemLanguage::Arabic},
    {"basque", SystemLanguage::Basque}, {"belarusian", SystemLanguage::Belarusian},
    {"bulgarian", SystemLanguage::Bulgarian}, {"catalan", SystemLanguage::Catalan},
    {"chinese", SystemLanguage::Chinese}, {"czech", SystemLanguage::Czech}, {"danish", SystemLanguage::Danish},
    {"dutch", SystemLanguage::Dutch}, {"english", SystemLanguage::English},
    {"estonian", SystemLanguage::Estonian}, {"faroese", SystemLanguage::Faroese},
    {"finnish", SystemLanguage::Finnish}, {"french", SystemLanguage::French}, {"german", SystemLanguage::German},
    {"greek", SystemLanguage::Greek}, {"hebrew", SystemLanguage::Hebrew},
    {"hungarian", SystemLanguage::Hungarian}, {"icelandic", SystemLanguage::Icelandic},
    {"indonesian", SystemLanguage::Indonesian}, {"italian", SystemLanguage::Italian},
    {"japanese", SystemLanguage::Japanese}, {"korean", SystemLanguage::Korean},
    {"latvian", SystemLanguage::Latvian}, {"lithuanian", SystemLanguage::Lithuanian},
    {"norwegian", SystemLanguage::Norwegian}, {"polish", SystemLanguage::Polish},
    {"portuguese", SystemLanguage::Portuguese}, {"romanian", SystemLanguage::Romanian},
    {"russian", SystemLanguage::Russian}, {"serbocroatian", SystemLanguage::SerboCroatian},
    {"slovak", SystemLanguage::Slovak}, {"slovenian", SystemLanguage::Slovenian},
    {"spanish", SystemLanguage::Spanish}, {"swedish", SystemLanguage::Swedish}, {"thai", SystemLanguage::Thai},
    {"turkish", SystemLanguage::Turkish}, {"ukrainian", SystemLanguage::Ukrainian},
    {"vietnamese", SystemLanguage::Vietnamese}, {"chinesesimplified", SystemLanguage::ChineseSimplified},
    {"chinesetraditional", SystemLanguage::ChineseTraditional}, {"unknown", SystemLanguage::Unknown},
};

// The first variable with usable text decides, even if its code is not recognised: LANG is not
// tried after an unknown LC_ALL. An unset or empty variable passes the turn to the next.
SystemLanguage FromEnvironment() {
  // LANGUAGE is a priority list ("ja:en"); the others hold one locale name.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view text(value);
    // Keeps the first list entry: "ja:en" gives "ja". Without a colon, find returns npos and
    // substr keeps the whole text. A list that starts with a colon leaves nothing, so the next
    // variable is tried.
    if (std::string_view(name) == "LANGUAGE") text = text.substr(0, text.find(':'));
    if (text.empty()) continue;
    return LanguageFromCode(text);
  }
  return SystemLanguage::Unknown;
}

// Takes the first supply whose type is "Battery" and whose capacity can be read; mains adapters
// and unreadable entries are skipped. A capacity that is not a plain number from 0 to 100 ends the
// search with nullopt instead of moving on to another battery.
std::optional<float> ReadBatteryFromSystem() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = "/sys/class/power_supply";
  if (!fs::is_directory(root, ec)) return std::nullopt;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    std::ifstream typeFile(entry.path() / "type");
    std::string type;
    if (!(typeFile >> type) || type != "Battery") continue;
    std::ifstream capacityFile(entry.path() / "capacity");
    std::string capacity;
    if (!(capacityFile >> capacity)) continue;
    int percent = 0;
    for (char c : capacity) {
      if (c < '0' || c > '9') return std::nullopt;
      percent = percent * 10 + (c - '0');
      // Checked after each digit, so a long run of digits stops here before percent can overflow.
      // "85" goes 8, then 85, and is returned as 0.85.
      if (percent > 100) return std::nullopt;
    }
    return static_cast<float>(percent) / 100.0f;
  }
  return std::nullopt;
}

}  // namespace

// Cuts off encoding and modifier, splits at the first "-" or "_", and compares in lower case.
// Chinese is settled before the table because its script or region picks the variant; for other
// languages the region is ignored, so "pt_BR" gives Portuguese.
SystemLanguage LanguageFromCode(std::string_view code) {
  // "en_US.UTF-8@euro" -> language "en", region "us"; "zh-Hans" -> "zh", script "hans".
  code = code.substr(0, code.find_first_of(".@"));
  const size_t split = code.find_first_of("-_");
  const std::string language = Lower(code.substr(0, split));
  const std::string rest = split == std::string_view::npos ? std::string() : Lower(code.substr(split + 1));
  if (language == "c" || language == "posix") return SystemLanguage::English;
  if (language == "zh") {
    // The script is matched as a prefix because a region may follow it: "zh_Hans_CN" leaves
    // "hans_cn". A bare region has to match exactly.
    if (rest.starts_with("hans") || rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
    if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo") {
      return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
  }
  // The table is tried with the part before the separator and with the whole code. Its keys are
  // lower case, so both sides must be lowered for a match.
  const std::string whole = Lower(code);
  for (const CodeEntry& entry : kCodes) {
    if (entry.code == language || entry.code == whole) return entry.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
  {
    // The lock covers only the look at the override and is released before the environment is
    // read.
    std::lock_guard lock(State().mutex);
    if (State().language) return *State().language;
  }
  return FromEnvironment();
}

void SetSystemLanguage(SystemLanguage l) {
  std::lock_guard lock(State().mutex);
  State().language = l;
}

void ClearSystemLanguageOverride() {
  std::lock_guard lock(State().mutex);
  State().language.reset();
}

NetworkReachability GetReachability() {
  std::lock_guard lock(State().mutex);
  return State().reachability;
}

void SetReachability(NetworkReachability r) {
  std::lock_guard lock(State().mutex);
  State().reachability = r;
}

float BatteryLevel() {
  {
    std::lock_guard lock(State().mutex);
    if (State().battery) return *State().battery;
  }
  // The sysfs files are read after the mutex is released, so slow file access does not hold up
  // other callers.
  return ReadBatteryFromSystem().value_or(-1.0f);
}

void SetBatteryLevel(float l) {
  std::lock_guard lock(State().mutex);
  State().battery = l;
}

float Dpi() {
  std::lock_guard lock(State().mutex);
  return State().dpi;
}

void SetDpi(float dpi) {
  std::lock_guard lock(State().mutex);
  State().dpi = dpi;
}

Resolution CurrentResolution() {
  std::lock_guard lock(State().mutex);
  return State().resolution;
}

bool FullScreen() {
  std::lock_guard lock(State().mutex);
  return State().fullScreen;
}

// Leaves refreshRate as it was, 60 from the defaults. Size and full-screen flag change under one
// lock, but a reader who calls CurrentResolution and then FullScreen takes the lock twice and may
// see a change in between.
void SetResolution(int w, int h, bool fullScreen) {
  std::lock_guard lock(State().mutex);
  State().resolution.width = w;
  State().resolution.height = h;
  State().fullScreen = fullScreen;
}

int SleepTimeout() {
  std::lock_guard lock(State().mutex);
  return State().sleepTimeout;
}

void SetSleepTimeout(int t) {
  std::lock_guard lock(State().mutex);
  State().sleepTimeout = t;
}

void Quit() {
  // exchange returns the previous value, so repeated calls log once until ClearQuitRequest rearms
  // the flag.
  if (!State().quit.exchange(true)) Log::Info("Application quit requested");
}

bool QuitRequested() { return State().quit.load(); }

void ClearQuitRequest() { State().quit.store(false); }

void OpenURL(std::string_view url) {
  Log::Info("Open URL: " + std::string(url));
  std::lock_guard lock(State().mutex);
  State().openedUrls.emplace_back(url);
}

// Returns a copy, so the caller can walk the list while OpenURL adds to it.
std::vector<std::string> OpenedUrls() {
  std::lock_guard lock(State().mutex);
  return State().openedUrls;
}

void ClearOpenedUrls() {
  std::lock_guard lock(State().mutex);
  State().openedUrls.clear();
}

int VSyncCount() {
  std::lock_guard lock(State().mutex);
  return State().vSyncCount;
}

void SetVSyncCount(int n) {
  std::lock_guard lock(State().mutex);
  State().vSyncCount = n;
}

// The fallback is worked out on each call, so it follows a change of working directory. If that
// directory cannot be determined, the relative path "." is returned instead of an exception.
std::filesystem::path DataFolder() {
  std::lock_guard lock(State().mutex);
  if (State().dataFolder.empty()) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
  }
  return State().dataFolder;
}

// An empty path brings back the working directory fallback.
void SetDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(State().mutex);
  State().dataFolder = std::move(folder);
}

}  // namespace tv::Device
