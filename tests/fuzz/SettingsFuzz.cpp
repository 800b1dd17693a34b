// Fuzzes the settings file as the program reads it at start-up, and round-trips what it keeps:
// every setting in force must be one a file may give (ports in range, a salt of 16 hex digits,
// three hosts, no empty text but the language), and written out again as a settings file it
// must load back the same.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path& FilePath() {
  static const fs::path path = fuzz::ScratchFolder() / "settings.json";
  return path;
}

void WriteFile(const std::string& bytes) {
  std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

nlohmann::json Encode(const tv::Settings& s) {
  return {
      {"prefs",
       {{"key_suffix_seed", s.prefsKeySuffixSeed}, {"cipher_seed", s.prefsCipherSeed}, {"salt_hex", s.prefsSaltHex}}},
      {"servers",
       {{"login_host", s.loginHost},
        {"group_hosts", s.groupHosts},
        {"ports",
         {{"login", s.serverPorts.login},
          {"data", s.serverPorts.data},
          {"ranking", s.serverPorts.ranking},
          {"chat", s.serverPorts.chat}}},
        {"embedded", s.embeddedServers}}},
      {"clock_url", s.clockUrl},
      {"ads_game_id", s.adsGameId},
      {"ads_outcome", s.adsOutcome},
      {"purchases_allow_test", s.allowTestPurchases},
      {"ticker_base_url", s.tickerBaseUrl},
      {"store_update_url", s.storeUpdateUrl},
      {"store_review_url", s.storeReviewUrl},
      {"signin_email", s.signinEmail},
      {"language", s.language},
      {"http", {{"allow_loopback_plain", s.allowLoopbackHttp}}},
      {"coupon_salt", s.couponSalt}};
}

bool Same(const tv::Settings& a, const tv::Settings& b) { return Encode(a) == Encode(b); }

bool PortInRange(int port) { return port >= 1 && port <= 65535; }

void CheckInForce(const tv::Settings& s) {
  fuzz::Check(s.prefsSaltHex.size() == 16);
  for (char c : s.prefsSaltHex) fuzz::Check(std::isxdigit(static_cast<unsigned char>(c)) != 0);
  for (int port : {s.serverPorts.login, s.serverPorts.data, s.serverPorts.ranking, s.serverPorts.chat})
    fuzz::Check(PortInRange(port));
  for (const std::string& host : s.groupHosts) fuzz::Check(!host.empty());
  for (const std::string* text :
       {&s.prefsKeySuffixSeed, &s.prefsCipherSeed, &s.loginHost, &s.clockUrl, &s.adsGameId, &s.tickerBaseUrl,
        &s.storeUpdateUrl, &s.storeReviewUrl, &s.signinEmail, &s.couponSalt})
    fuzz::Check(!text->empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    // Only the file speaks here: no environment override may stand in for what it says.
    std::vector<std::string> overrides;
    for (char** env = environ; *env; ++env) {
      const std::string_view entry(*env);
      if (entry.rfind("TOLVARIN_", 0) == 0) overrides.emplace_back(entry.substr(0, entry.find('=')));
    }
    for (const std::string& name : overrides) ::unsetenv(name.c_str());
    return true;
  }();
  (void)ready;
  WriteFile(std::string(reinterpret_cast<const char*>(data), size));
  const tv::Settings loaded = tv::Settings::Load(FilePath());
  CheckInForce(loaded);

  WriteFile(Encode(loaded).dump());
  const tv::Settings again = tv::Settings::Load(FilePath());
  fuzz::Check(Same(loaded, again));
  return 0;
}
