#pragma once
// Deployment settings: key material of the encrypted store, server hosts and external URLs.
// Built-in defaults, then a JSON file, then TOLVARIN_* environment overrides. A bad setting
// gives a clear message and keeps the default; secret values are never logged.
//
// File keys (a dot is a nested object: {"prefs": {"cipher_seed": "..."}}):
//   prefs.key_suffix_seed, prefs.cipher_seed, prefs.salt_hex (16 hex digits = 8 bytes),
//   servers.login_host, servers.group_hosts (array of three), servers.ports.login, .data,
//   .ranking, .chat (1..65535), servers.embedded (true/false), clock_url, ads_game_id, ads_outcome,
//   purchases_allow_test (true/false),
//   ticker_base_url, store_update_url, store_review_url, signin_email, language,
//   http.allow_loopback_plain (true/false), coupon_salt.
// Environment: TOLVARIN_ + the key in capitals with "_" for "." (TOLVARIN_PREFS_CIPHER_SEED,
// TOLVARIN_CLOCK_URL); TOLVARIN_SERVERS_GROUP_HOSTS holds three hosts separated by commas;
// booleans read 1/0, true/false, yes/no, on/off.
#include <array>
#include <filesystem>
#include <string>

namespace tv {

// The game servers' ports; the defaults are the protocol's fixed numbers.
struct ServerPorts {
  int login = 25679;
  int data = 25689;
  int ranking = 25669;
  int chat = 25699;
  bool operator==(const ServerPorts&) const = default;
};

struct Settings {
  // Encrypted-store key material: fixed for every build that must read the same device data.
  std::string prefsKeySuffixSeed, prefsCipherSeed, prefsSaltHex;
  std::string loginHost;
  std::array<std::string, 3> groupHosts;  // server groups 0..2
  ServerPorts serverPorts;
  // The runner starts the game servers in its own process on free loopback ports (and points
  // the hosts and ports at them); false connects to the hosts and ports above.
  bool embeddedServers = true;
  std::string clockUrl;        // any https site whose replies carry a "Date" header
  std::string adsGameId;
  std::string adsOutcome;       // the local ads stand-in: "finished", "skipped" or "failed"
  bool allowTestPurchases = false;  // the local purchase stand-in completes test purchases
  std::string tickerBaseUrl;   // scheme and host; the ticker appends "/public/ticker/" + coin
  std::string storeUpdateUrl;  // the whole address of the game's store page
  std::string storeReviewUrl;  // scheme and host; the review dialog appends its page path
  std::string signinEmail;     // the local sign-in stand-in's account (never logged)
  std::string language;        // empty: the device's system language
  bool allowLoopbackHttp = false;  // lets tests use plain http to 127.0.0.1
  // Prefixed to a coupon code before it is digested; the coupon table is made with the same
  // value, so it is fixed for every build that reads that table (never logged).
  std::string couponSalt;

  static Settings Defaults();
  // The JSON file (if `file` is empty, the one named by TOLVARIN_SETTINGS, if set), then the
  // environment overrides.
  static Settings Load(const std::filesystem::path& file);
};

// The settings in force (Defaults until the app sets them at start-up, before other threads run).
const Settings& CurrentSettings();
void SetCurrentSettings(Settings s);
// Moves on at every SetCurrentSettings, so a reader that derives something from the settings
// on a hot path can tell cheaply whether to look at them again.
unsigned long long CurrentSettingsGeneration();

}  // namespace tv
