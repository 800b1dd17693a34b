/*
 * Builds settings in three layers, built-in defaults, then a JSON file, then environment
 * variables, and checks which layer wins for each value. A malformed value is refused on its own:
 * the layer below keeps its say and a message names the key or the variable. A file that cannot be
 * read, is not a JSON object or nests too deeply is dropped whole. Load reads the environment when
 * it is called, so tests set their variables first, and they create the LogCapture before Load to
 * catch its messages. The tests of the current settings also change process-wide state, which the
 * fixture does not restore.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Cleared before and after each test. A variable that a test sets but that is missing from this
// list would leak into the tests that follow in the same process.
const char* const kEnvNames[] = {
    "TOLVARIN_SETTINGS",          "TOLVARIN_PREFS_KEY_SUFFIX_SEED", "TOLVARIN_PREFS_CIPHER_SEED",
    "TOLVARIN_PREFS_SALT_HEX",    "TOLVARIN_SERVERS_LOGIN_HOST",    "TOLVARIN_SERVERS_GROUP_HOSTS",
    "TOLVARIN_CLOCK_URL",         "TOLVARIN_ADS_GAME_ID",           "TOLVARIN_TICKER_BASE_URL",
    "TOLVARIN_STORE_UPDATE_URL",  "TOLVARIN_STORE_REVIEW_URL",      "TOLVARIN_SIGNIN_EMAIL",
    "TOLVARIN_LANGUAGE",          "TOLVARIN_HTTP_ALLOW_LOOPBACK_PLAIN", "TOLVARIN_SERVERS_PORTS_LOGIN",
    "TOLVARIN_SERVERS_PORTS_DATA", "TOLVARIN_SERVERS_PORTS_RANKING",  "TOLVARIN_SERVERS_PORTS_CHAT",
    "TOLVARIN_SERVERS_EMBEDDED",
};

// Gives each test an environment without these variables and a private folder for its settings
// file.
class SettingsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Values exported in the shell that starts the tests would otherwise override the files
    // written here.
    for (const char* name : kEnvNames) unsetenv(name);
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tv-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const char* name : kEnvNames) unsetenv(name);
    // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Replaces settings.json on each call, so a test can load several contents one after another.
  fs::path Write(const std::string& json) {
    const fs::path file = folder_ / "settings.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(file) << json;
    return file;
  }
  fs::path folder_;
};

// Compares plain character ranges, so the locale has no influence. An empty text passes, which is
// why the callers check the length as well.
bool IsLowerAlnum(const std::string& s) {
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

TEST_F(SettingsLoad, DefaultsHaveTheStoreKeyMaterialForms) {
  // An empty path with TOLVARIN_SETTINGS cleared leaves no file to read, so what comes back is the
  // built-in layer alone.
  const Settings s = Settings::Load({});
  EXPECT_EQ(s.prefsKeySuffixSeed.size(), 35u);
  EXPECT_TRUE(IsLowerAlnum(s.prefsKeySuffixSeed));
  EXPECT_EQ(s.prefsCipherSeed.size(), 32u);
  EXPECT_TRUE(IsLowerAlnum(s.prefsCipherSeed));
  EXPECT_EQ(s.prefsSaltHex.size(), 16u);
  EXPECT_EQ(s.loginHost, "127.0.0.1");
  for (const auto& host : s.groupHosts) EXPECT_EQ(host, "127.0.0.1");
  EXPECT_TRUE(s.clockUrl.starts_with("https://"));
  EXPECT_TRUE(s.tickerBaseUrl.starts_with("https://"));
  EXPECT_FALSE(s.allowLoopbackHttp);
  // Fixed for the build: a changed default would make every device's data unreadable.
  EXPECT_EQ(s.prefsKeySuffixSeed, Settings::Defaults().prefsKeySuffixSeed);
}

TEST_F(SettingsLoad, FileThenEnvironment) {
  const fs::path file = Write(R"({
    "prefs": {"key_suffix_seed": "fileseed", "cipher_seed": "filecipher", "salt_hex": "0011223344556677"},
    "servers": {"login_host": "login.example", "group_hosts": ["g0", "g1", "g2"]},
    "clock_url": "https://clock.example/",
    "ads_game_id": "42",
    "ticker_base_url": "https://ticker.example",
    "store_update_url": "https://store.example/app",
    "store_review_url": "https://store.example",
    "signin_email": "someone@example.com",
    "language": "ja",
    "http": {"allow_loopback_plain": true}
  })");
  // The three variables contradict the file on purpose; the other values have no variable set and
  // must come from the file.
  setenv("TOLVARIN_CLOCK_URL", "https://env-clock.example/", 1);
  // The blanks around the commas are trimmed: "e0, e1 ,e2" gives "e0", "e1" and "e2".
  setenv("TOLVARIN_SERVERS_GROUP_HOSTS", "e0, e1 ,e2", 1);
  // "0" reads as false and has to beat the file's true.
  setenv("TOLVARIN_HTTP_ALLOW_LOOPBACK_PLAIN", "0", 1);
  LogCapture log;
  const Settings s = Settings::Load(file);
  EXPECT_EQ(s.prefsKeySuffixSeed, "fileseed");
  EXPECT_EQ(s.prefsCipherSeed, "filecipher");
  EXPECT_EQ(s.prefsSaltHex, "0011223344556677");
  EXPECT_EQ(s.loginHost, "login.example");
  EXPECT_EQ(s.groupHosts, (std::array<std::string, 3>{"e0", "e1", "e2"}));
  EXPECT_EQ(s.clockUrl, "https://env-clock.example/");
  EXPECT_EQ(s.adsGameId, "42");
  EXPECT_EQ(s.tickerBaseUrl, "https://ticker.example");
  EXPECT_EQ(s.storeUpdateUrl, "https://store.example/app");
  EXPECT_EQ(s.storeReviewUrl, "https://store.example");
  EXPECT_EQ(s.signinEmail, "someone@example.com");
  EXPECT_EQ(s.language, "ja");
  EXPECT_FALSE(s.allowLoopbackHttp);
  // Each key is known and each value well formed in both layers, so a single log record here would
  // be a false warning.
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(SettingsLoad, PathFromTheEnvironmentWhenNoneGiven) {
  // setenv copies the text, so the temporary path that Write returns may end with this statement.
  setenv("TOLVARIN_SETTINGS", Write(R"({"ads_game_id": "from-env-file"})").c_str(), 1);
  EXPECT_EQ(Settings::Load({}).adsGameId, "from-env-file");
}

TEST_F(SettingsLoad, MalformedValuesKeepTheDefaultWithAMessage) {
  const Settings defaults = Settings::Defaults();
  // Each bad value fails in its own way: an empty text, 3 digits where 16 are needed, a number or
  // a list where a text belongs, two host names instead of three, and a text for a switch.
  const fs::path file = Write(R"({
    "prefs": {"cipher_seed": "", "salt_hex": "abc", "key_suffix_seed": 12},
    "servers": {"group_hosts": ["only", "two"], "login_host": "ok.example"},
    "clock_url": 5,
    "http": {"allow_loopback_plain": "yes"},
    "signin_email": ["secret@example.com"]
  })");
  setenv("TOLVARIN_HTTP_ALLOW_LOOPBACK_PLAIN", "maybe", 1);
  // Has the right length of 16, but "z" is not a hexadecimal digit. The file's value is bad too,
  // so the default survives both layers.
  setenv("TOLVARIN_PREFS_SALT_HEX", "zz11223344556677", 1);
  // Splits into three parts, so the count is right and it is the empty middle name that gets it
  // refused.
  setenv("TOLVARIN_SERVERS_GROUP_HOSTS", "a,,c", 1);
  LogCapture log;
  const Settings s = Settings::Load(file);
  EXPECT_EQ(s.prefsCipherSeed, defaults.prefsCipherSeed);
  EXPECT_EQ(s.prefsSaltHex, defaults.prefsSaltHex);
  EXPECT_EQ(s.prefsKeySuffixSeed, defaults.prefsKeySuffixSeed);
  EXPECT_EQ(s.groupHosts, defaults.groupHosts);
  EXPECT_EQ(s.clockUrl, defaults.clockUrl);
  EXPECT_EQ(s.allowLoopbackHttp, defaults.allowLoopbackHttp);
  EXPECT_EQ(s.signinEmail, defaults.signinEmail);
  EXPECT_EQ(s.loginHost, "ok.example");  // the good value next to bad ones still applies

  // Messages about the file start at the quoted key; those about the environment put the
  // variable's name in front, so a user can tell which source to correct.
  const struct {
    const char* fragment;
  } expected[] = {
      {"\"prefs.cipher_seed\" must be a non-empty text; keeping the default"},
      {"\"prefs.salt_hex\" must be 16 hexadecimal digits (8 bytes); keeping the default"},
      {"\"prefs.key_suffix_seed\" must be a non-empty text"},
      {"\"servers.group_hosts\" must list exactly three non-empty host names"},
      {"\"clock_url\" must be a non-empty text"},
      {"\"http.allow_loopback_plain\" must be true or false"},
      {"environment variable TOLVARIN_HTTP_ALLOW_LOOPBACK_PLAIN: \"http.allow_loopback_plain\""},
      {"environment variable TOLVARIN_PREFS_SALT_HEX"},
      {"environment variable TOLVARIN_SERVERS_GROUP_HOSTS"},
  };
  for (const auto& e : expected) EXPECT_TRUE(log.Contains(e.fragment)) << e.fragment;
  // Secrets are never echoed, not even rejected ones.
  EXPECT_FALSE(log.Contains("secret@example.com"));
  EXPECT_FALSE(log.Contains("zz11223344556677"));
}

TEST_F(SettingsLoad, UnknownKeysAndUnreadableFiles) {
  {
    LogCapture log;
    // An unknown key is reported by its dotted path and skipped, while the known "language" in the
    // same file still applies.
    const Settings s = Settings::Load(Write(R"({"servers": {"lobby_host": "x"}, "colour": "red", "language": "ko"})"));
    EXPECT_TRUE(log.Contains("unknown key \"servers.lobby_host\" ignored"));
    EXPECT_TRUE(log.Contains("unknown key \"colour\" ignored"));
    EXPECT_EQ(s.language, "ko");
  }
  {
    LogCapture log;
    const Settings s = Settings::Load(Write("{ not json"));
    EXPECT_TRUE(log.Contains("is not a JSON object; using the built-in settings"));
    EXPECT_EQ(s.clockUrl, Settings::Defaults().clockUrl);
  }
  {
    LogCapture log;
    // The result is dropped because only the message matters here: a missing file is reported and
    // does not stop the load.
    Settings::Load(folder_ / "missing.json");
    EXPECT_TRUE(log.Contains("cannot be read; using the built-in settings"));
  }
}

// Objects (or arrays) nested past the bound refuse the whole file, however deep: 20,000
// levels (about 120 KB) once overflowed the stack of the recursive walk.
TEST_F(SettingsLoad, DeeplyNestedFileIsRefusedWhole) {
  // Repeats the opening text, adds the inner value, then closes as many times. Two levels of "["
  // around 1 give "[[1]]".
  const auto nested = [](int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  // The body sits inside the top object, which counts as a level itself: 7 nested objects make 8
  // and pass, 8 make 9 and are refused, and 19999 make 20000.
  const struct {
    const char* name;
    std::string body;  // beside "language": "ko" in the top object
    bool refused;
  } cases[] = {
      {"eight levels of objects", nested(7, R"({"deep":)", "1", "}"), false},
      {"nine levels of objects", nested(8, R"({"deep":)", "1", "}"), true},
      {"twenty thousand levels of objects", nested(19999, R"({"deep":)", "1", "}"), true},
      {"twenty thousand levels of arrays", nested(19999, "[", "1", "]"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const Settings s = Settings::Load(Write(R"({"language": "ko", "x": )" + c.body + "}"));
    EXPECT_EQ(log.Contains("nests objects deeper than 8 levels; using the built-in settings"), c.refused);
    // A refused file loses its valid "language" too, since nothing of it may be applied in part.
    EXPECT_EQ(s.language, c.refused ? Settings::Defaults().language : "ko");
  }
}

// A program that loads and sets its own settings first gets the file's warnings once: the
// process-wide settings do not read the file and the environment a second time.
TEST_F(SettingsLoad, SettingsSetFirstAreNotReadAgain) {
  setenv("TOLVARIN_SETTINGS", Write(R"({"colour": "red"})").c_str(), 1);
  LogCapture log;
  SetCurrentSettings(Settings::Load({}));
  // Asking for the current settings must hand back what was just set. Reading the file again would
  // log the unknown key a second time and raise the count below to 2.
  EXPECT_EQ(CurrentSettings().clockUrl, Settings::Defaults().clockUrl);
  EXPECT_EQ(log.Count("unknown key \"colour\" ignored"), 1);
}

TEST_F(SettingsLoad, ServerPortsAndEmbeddingFromFileAndEnvironment) {
  const Settings defaults = Settings::Defaults();
  EXPECT_EQ(defaults.serverPorts, (ServerPorts{25679, 25689, 25669, 25699}));
  EXPECT_TRUE(defaults.embeddedServers);

  // 1 and 65535 are the two ends of the accepted range, 0 lies just below it, and "7000" has the
  // wrong type although its digits would make a valid port.
  const fs::path file = Write(R"({
    "servers": {"embedded": false, "ports": {"login": 1, "data": 65535, "ranking": 0, "chat": "7000"}}
  })");
  setenv("TOLVARIN_SERVERS_PORTS_DATA", "40001", 1);
  // One above the highest port, so this variable is refused and the file's 1 stays.
  setenv("TOLVARIN_SERVERS_PORTS_LOGIN", "65536", 1);
  // The file's 0 is refused as well, so ranking falls through both layers to its default.
  setenv("TOLVARIN_SERVERS_PORTS_RANKING", "-5", 1);
  LogCapture log;
  const Settings s = Settings::Load(file);
  EXPECT_FALSE(s.embeddedServers);
  EXPECT_EQ(s.serverPorts.login, 1);      // the file's value; the environment's is out of range
  EXPECT_EQ(s.serverPorts.data, 40001);   // the environment wins over the file
  EXPECT_EQ(s.serverPorts.ranking, defaults.serverPorts.ranking);
  EXPECT_EQ(s.serverPorts.chat, defaults.serverPorts.chat);  // a text is not a number
  const char* const expected[] = {
      "\"servers.ports.ranking\" must be a port number from 1 to 65535; keeping the default",
      "\"servers.ports.chat\" must be a port number from 1 to 65535",
      "environment variable TOLVARIN_SERVERS_PORTS_LOGIN",
      "environment variable TOLVARIN_SERVERS_PORTS_RANKING",
  };
  for (const char* fragment : expected) EXPECT_TRUE(log.Contains(fragment)) << fragment;

  // "on" reads as true and overrides the file's false on a fresh load of the same file.
  setenv("TOLVARIN_SERVERS_EMBEDDED", "on", 1);
  EXPECT_TRUE(Settings::Load(file).embeddedServers);
}

TEST_F(SettingsLoad, CurrentSettingsCanBeReplaced) {
  Settings s = Settings::Defaults();
  s.allowLoopbackHttp = true;
  SetCurrentSettings(s);
  EXPECT_TRUE(CurrentSettings().allowLoopbackHttp);
  // The current settings belong to the whole process and TearDown leaves them alone, so the
  // defaults are put back here for later tests.
  SetCurrentSettings(Settings::Defaults());
  EXPECT_FALSE(CurrentSettings().allowLoopbackHttp);
}

}  // namespace
}  // namespace tv
