/*
 * Builds the settings in three layers, with a table of fields driving the two that override. Load
 * starts from Defaults, ApplyFile walks the JSON tree and matches dotted paths against the table,
 * and ApplyEnv then goes through the same table and looks up one variable per row, so the
 * environment wins over the file. Each value is checked in full before its setter runs, so a
 * refused one leaves what the earlier layer gave. The result is held in one process-wide object,
 * loaded on first use unless SetCurrentSettings came first, with a counter that tells readers when
 * it was replaced.
 */
#include "platform/settings/Settings.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace tv {
namespace {

using Json = nlohmann::json;

// How deep objects and arrays may nest in a settings file: far beyond the three levels its keys
// use, well short of what a recursive walk could not take.
constexpr int kMaxSettingsDepth = 8;

// The kind picks both the check and the setter that is called. A new enumerator needs a case in
// Need, ApplyJsonValue and ApplyEnv, since a kind missing from the last two would be skipped
// without a message.
enum class Kind { Text, Secret, SaltHex, Flag, HostList, Port };

// One row of the table. Only the setter that belongs to `kind` is filled in; the others are empty,
// and calling an empty std::function throws, so kind and setter must agree.
struct Field {
  std::string_view key;  // dotted file key
  Kind kind;
  std::function<void(Settings&, const std::string&)> setText;  // Text, Secret, SaltHex
  std::function<void(Settings&, bool)> setFlag;                // Flag
  std::function<void(Settings&, const std::array<std::string, 3>&)> setHosts;  // HostList
  // The default initializer lets rows that are not ports leave this last setter out.
  std::function<void(Settings&, int)> setPort = {};                              // Port
};

// The member pointer is a template argument, so one function serves every string setting and the
// lambda captures nothing.
template <std::string Settings::*member>
std::function<void(Settings&, const std::string&)> TextSetter() {
  return [](Settings& s, const std::string& v) { s.*member = v; };
}

template <int ServerPorts::*member>
std::function<void(Settings&, int)> PortSetter() {
  return [](Settings& s, int port) { s.serverPorts.*member = port; };
}

// The single list of what can be overridden: a row here gives a setting both its file key and its
// environment name. Setters are positional (text, flag, hosts, port), which is why the port rows
// carry three empty braces first. The vector is built once and never changed, so the pointers
// FindField hands out stay valid.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"prefs.key_suffix_seed", Kind::Secret, TextSetter<&Settings::prefsKeySuffixSeed>(), {}, {}},
      {"prefs.cipher_seed", Kind::Secret, TextSetter<&Settings::prefsCipherSeed>(), {}, {}},
      {"prefs.salt_hex", Kind::SaltHex, TextSetter<&Settings::prefsSaltHex>(), {}, {}},
      {"servers.login_host", Kind::Text, TextSetter<&Settings::loginHost>(), {}, {}},
      {"servers.group_hosts", Kind::HostList, {}, {},
       [](Settings& s, const std::array<std::string, 3>& hosts) { s.groupHosts = hosts; }},
      {"servers.ports.login", Kind::Port, {}, {}, {}, PortSetter<&ServerPorts::login>()},
      {"servers.ports.data", Kind::Port, {}, {}, {}, PortSetter<&ServerPorts::data>()},
      {"servers.ports.ranking", Kind::Port, {}, {}, {}, PortSetter<&ServerPorts::ranking>()},
      {"servers.ports.chat", Kind::Port, {}, {}, {}, PortSetter<&ServerPorts::chat>()},
      {"servers.embedded", Kind::Flag, {}, [](Settings& s, bool v) { s.embeddedServers = v; }, {}},
      {"clock_url", Kind::Text, TextSetter<&Settings::clockUrl>(), {}, {}},
      {"ads_game_id", Kind::Text, TextSetter<&Settings::adsGameId>(), {}, {}},
      {"ads_outcome", Kind::Text, TextSetter<&Settings::adsOutcome>(), {}, {}},
      {"purchases_allow_test", Kind::Flag, {}, [](Settings& s, bool v) { s.allowTestPurchases = v; }, {}},
      {"ticker_base_url", Kind::Text, TextSetter<&Settings::tickerBaseUrl>(), {}, {}},
      {"store_update_url", Kind::Text, TextSetter<&Settings::storeUpdateUrl>(), {}, {}},
      {"store_review_url", Kind::Text, TextSetter<&Settings::storeReviewUrl>(), {}, {}},
      {"signin_email", Kind::Secret, TextSetter<&Settings::signinEmail>(), {}, {}},
      {"language", Kind::Text, TextSetter<&Settings::language>(), {}, {}},
      {"coupon_salt", Kind::Secret, TextSetter<&Settings::couponSalt>(), {}, {}},
      {"http.allow_loopback_plain", Kind::Flag, {}, [](Settings& s, bool v) { s.allowLoopbackHttp = v; }, {}},
  };
  return fields;
}

// Exact, case-sensitive match. A group name such as "servers" has no row and gives nullptr, which
// is how ApplyJsonObject knows to look inside it.
const Field* FindField(std::string_view key) {
  for (const Field& f : Fields()) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// Turns "servers.ports.login" into TOLVARIN_SERVERS_PORTS_LOGIN. Underscores are kept, so the name
// cannot be turned back into a key, and two keys differing only in "." against "_" would share one
// variable; avoid adding such a pair.
std::string EnvName(std::string_view key) {
  std::string name = "TOLVARIN_";
  for (char c : key) name.push_back(c == '.' ? '_' : (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
  return name;
}

bool IsHexSalt(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// Takes its text by value so it can lower-case its own copy: "TRUE" and "On" are accepted. Spaces
// are not trimmed, so " true" gives nullopt, as does an empty text.
std::optional<bool> FlagFromText(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  if (text == "0" || text == "false" || text == "no" || text == "off") return false;
  return std::nullopt;
}

// Digits only, so "+80" and " 80" are refused, while leading zeros pass ("00080" is 80).
std::optional<int> PortFromText(std::string_view text) {
  // Five digits reach at most 99999, so the sum below cannot overflow an int; the range check at
  // the end then refuses values such as 70000.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Splits at commas and trims each part: "a, b,c" gives a, b and c. "a,b" fails the final count,
// and "a,b,c," fails because the text after the last comma is an empty part.
std::optional<std::array<std::string, 3>> HostsFromText(std::string_view text) {
  std::array<std::string, 3> hosts;
  size_t count = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = TrimSpaces(text.substr(0, comma));
    // The count is tested before the write below, so a fourth host is refused instead of being
    // stored past the end of the array.
    if (part.empty() || count == hosts.size()) return std::nullopt;
    hosts[count++] = std::string(part);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != hosts.size()) return std::nullopt;
  return hosts;
}

// `source` names where the value came from ("settings file \"x\"", "environment variable X"),
// so the message says what to fix. Values of secrets never appear in a message.
void Rejected(std::string_view source, std::string_view key, std::string_view need) {
  Log::Warning("Settings: " + std::string(source) + ": \"" + std::string(key) + "\" " + std::string(need) +
               "; keeping the default");
}

// Completes the sentence that Rejected builds, so each text has to read on after the key name.
std::string_view Need(Kind kind) {
  switch (kind) {
    case Kind::Text: return "must be a non-empty text";
    case Kind::Secret: return "must be a non-empty text";
    case Kind::SaltHex: return "must be 16 hexadecimal digits (8 bytes)";
    case Kind::Flag: return "must be true or false";
    case Kind::HostList: return "must list exactly three non-empty host names";
    case Kind::Port: return "must be a port number from 1 to 65535";
  }
  return "is malformed";
}

// Language may be empty (system language); every other text needs a value.
bool AcceptText(const Field& field, const std::string& value) {
  if (field.kind == Kind::SaltHex) return IsHexSalt(value);
  return !value.empty() || field.key == "language";
}

// Types are strict here, unlike in the environment: a flag must be a JSON boolean, not "true" in
// quotes, and a port must be a number, not "25679".
void ApplyJsonValue(Settings& s, const Field& field, const Json& value, std::string_view source) {
  switch (field.kind) {
    case Kind::Text:
    case Kind::Secret:
    case Kind::SaltHex:
      // The type test has to come first, because get<std::string>() throws on a value that is not
      // a string.
      if (!value.is_string() || !AcceptText(field, value.get<std::string>())) {
        Rejected(source, field.key, Need(field.kind));
        return;
      }
      field.setText(s, value.get<std::string>());
      return;
    case Kind::Flag:
      if (!value.is_boolean()) {
        Rejected(source, field.key, Need(field.kind));
        return;
      }
      field.setFlag(s, value.get<bool>());
      return;
    case Kind::HostList: {
      // Hosts are gathered in a local array, so a list whose third entry is bad changes none of
      // the three. Names are taken as written, without the trimming HostsFromText does.
      std::array<std::string, 3> hosts;
      bool good = value.is_array() && value.size() == hosts.size();
      for (size_t i = 0; good && i < hosts.size(); ++i) {
        good = value[i].is_string() && !value[i].get<std::string>().empty();
        if (good) hosts[i] = value[i].get<std::string>();
      }
      if (!good) {
        Rejected(source, field.key, Need(field.kind));
        return;
      }
      field.setHosts(s, hosts);
      return;
    }
    case Kind::Port:
      // Compared as long long before the narrowing to int, so a number such as 4294967297 is
      // refused rather than cut down to 1. A port written as 80.0 is not an integer to the parser
      // and is refused too.
      if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 65535) {
        Rejected(source, field.key, Need(field.kind));
        return;
      }
      field.setPort(s, static_cast<int>(value.get<long long>()));
      return;
  }
}

// Carries the path down as `prefix`: {"servers": {"ports": {"login": 1}}} is tried as "servers",
// "servers.ports" and then "servers.ports.login", where the row is found. A known key is settled
// before the object test, so an object given for it is rejected as a bad value, not walked.
void ApplyJsonObject(Settings& s, const Json& object, const std::string& prefix, std::string_view source) {
  for (const auto& [name, value] : object.items()) {
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    if (const Field* field = FindField(key)) {
      ApplyJsonValue(s, *field, value, source);
    } else if (value.is_object()) {
      ApplyJsonObject(s, value, key, source);
    } else {
      Log::Warning("Settings: " + std::string(source) + ": unknown key \"" + key + "\" ignored");
    }
  }
}

// Any failure to read or parse returns before the first setter runs, so such a file changes
// nothing; once the walk starts, a bad value costs only its own key.
void ApplyFile(Settings& s, const std::filesystem::path& file) {
  const std::string source = "settings file \"" + file.string() + "\"";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Settings: " + source + " cannot be read; using the built-in settings");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Keys mean something up to three levels deep ("servers.ports.login"); the walk over the objects is
  // recursive, so a file nested far deeper is refused rather than walked. The parser itself
  // keeps no recursion of its own, and values past the bound are dropped as they are read.
  bool tooDeep = false;
  const Json::parser_callback_t boundDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth <= kMaxSettingsDepth) return true;
    tooDeep = true;
    return false;
  };
  const Json root = Json::parse(buffer.str(), boundDepth, /*allow_exceptions=*/false);
  // Tested before the result is looked at: dropping the deep values can leave a root that still
  // looks like a good object, only with parts missing.
  if (tooDeep) {
    Log::Warning("Settings: " + source + " nests objects deeper than " + std::to_string(kMaxSettingsDepth) +
                 " levels; using the built-in settings");
    return;
  }
  // With exceptions off, a syntax error or an empty file comes back as a discarded value.
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("Settings: " + source + " is not a JSON object; using the built-in settings");
    return;
  }
  ApplyJsonObject(s, root, {}, source);
}

// Looks up only the names the table gives, so a misspelt variable passes without a warning.
void ApplyEnv(Settings& s) {
  for (const Field& field : Fields()) {
    const std::string name = EnvName(field.key);
    const char* raw = std::getenv(name.c_str());
    // Unset is skipped, but set and empty is not: it clears the language and is rejected for every
    // other key.
    if (!raw) continue;
    const std::string value(raw);
    const std::string source = "environment variable " + name;
    switch (field.kind) {
      case Kind::Text:
      case Kind::Secret:
      case Kind::SaltHex:
        if (!AcceptText(field, value)) {
          Rejected(source, field.key, Need(field.kind));
          break;
        }
        field.setText(s, value);
        break;
      case Kind::Flag:
        if (const auto flag = FlagFromText(value)) {
          field.setFlag(s, *flag);
        } else {
          Rejected(source, field.key, Need(field.kind));
        }
        break;
      case Kind::HostList:
        if (const auto hosts = HostsFromText(value)) {
          field.setHosts(s, *hosts);
        } else {
          Rejected(source, field.key, Need(field.kind));
        }
        break;
      case Kind::Port:
        if (const auto port = PortFromText(value)) {
          field.setPort(s, *port);
        } else {
          Rejected(source, field.key, Need(field.kind));
        }
        break;
    }
  }
}

struct Storage {
  std::once_flag loaded;
  Settings settings;
};

// A function-local static is built on first call, so settings can be asked for during static
// initialization elsewhere.
Storage& TheStorage() {
  static Storage storage;
  return storage;
}

}  // namespace

// The base that Load overlays. A string member given no value here stays empty unless the file or
// environment sets it.
Settings Settings::Defaults() {
  Settings s;
  // Key material of the encrypted store (35 and 32 lowercase letters and digits, 8-byte salt).
  // Changing any of them makes existing device data unreadable.
  s.prefsKeySuffixSeed = "lvemj761edvskq2l0yldrstbzohoioi8t9q";
  s.prefsCipherSeed = "vxsoxiv2pzqiht3hrfc5cci3mzutc8gd";
  s.prefsSaltHex = "2d77da4db0aa8723";
  s.couponSalt = "tolvarin-coupon-0c1e2f3043face5ec30a96f3f388e990";
  s.loginHost = "127.0.0.1";
  s.groupHosts = {"127.0.0.1", "127.0.0.1", "127.0.0.1"};
  s.serverPorts = ServerPorts{};
  s.embeddedServers = true;
  s.clockUrl = "https://www.google.com/";
  s.adsGameId = "0000000";
  s.adsOutcome = "finished";
  s.allowTestPurchases = false;
  s.tickerBaseUrl = "https://api.bithumb.com";
  s.storeUpdateUrl = "https://play.google.com/store/apps/details?id=com.Quillmere.Dunmarrow";
  s.storeReviewUrl = "https://play.google.com";
  s.signinEmail = "player@localhost.test";
  s.language = "";
  s.allowLoopbackHttp = false;
  return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
  Settings s = Defaults();
  std::filesystem::path path = file;
  if (path.empty()) {
    // A file passed by the caller wins over this variable. An empty variable counts as unset, and
    // with no path at all the file step is skipped without a warning.
    if (const char* env = std::getenv("TOLVARIN_SETTINGS"); env && *env) path = env;
  }
  if (!path.empty()) ApplyFile(s, path);
  ApplyEnv(s);
  return s;
}

namespace {
// Starts at 0 and is not moved by the lazy load in CurrentSettings, so a reader must take the
// settings once before it relies on comparing numbers.
unsigned long long& Generation() {
  static unsigned long long generation = 0;
  return generation;
}
}  // namespace

// Until the program sets its own, the settings are the built-in defaults with the file named by
// TOLVARIN_SETTINGS and the environment's overrides, read on first use. A program that sets its
// own first never reads them here, so their warnings are printed once, by its own load.
const Settings& CurrentSettings() {
  Storage& storage = TheStorage();
  // If the load throws, the flag stays unset and the next call tries again.
  std::call_once(storage.loaded, [&storage] { storage.settings = Settings::Load({}); });
  return storage.settings;
}

void SetCurrentSettings(Settings s) {
  Storage& storage = TheStorage();
  // Spends the flag with an empty call; otherwise the first CurrentSettings afterwards would load
  // and overwrite the settings given here.
  std::call_once(storage.loaded, [] {});
  // Assigns into the same object, so references from CurrentSettings remain valid and show the new
  // values, but a string_view or c_str() taken from the old strings must not be kept.
  storage.settings = std::move(s);
  // Raised after the assignment, so the new number stands for settings already in place.
  ++Generation();
}
unsigned long long CurrentSettingsGeneration() { return Generation(); }

}  // namespace tv
