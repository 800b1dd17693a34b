// tolvarin-coupons: makes a fresh set of coupon codes.
//
//   tolvarin-coupons [--count N] [--printable FILE] [--table FILE]
//
// Writes the codes, one per line, to the printable list (default "coupon-codes.txt", readable
// by its owner only; it is what gets printed and must never be committed) and their salted
// digests to the game's table (default "data/coupons.tsv"), one slow derivation per code on
// every processor. The salt is the setting
// "coupon_salt" (settings file named by TOLVARIN_SETTINGS, or TOLVARIN_COUPON_SALT): the game
// must run with the same value to recognise the codes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"
#include "tools/coupons/CouponCodeGenerator.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tolvarin-coupons: %s\n", message.c_str());
  return 1;
}

// Creates the file empty with owner-only permissions before anything is written into it.
bool WriteFile(const std::filesystem::path& path, std::string_view text, bool ownerOnly) {
  {
    std::ofstream create(path, std::ios::binary | std::ios::trunc);
    if (!create) return false;
  }
  if (ownerOnly) {
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    if (error) return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  size_t count = coupon::kCodeCount;
  std::filesystem::path printable = "coupon-codes.txt";
  std::filesystem::path table = "data/coupons.tsv";
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return Fail("option " + std::string(option) + " needs a value");
    const std::string value = argv[++i];
    if (option == "--count") {
      const auto parsed = tv::text::ParseInt(value);
      if (!parsed || *parsed < 1) return Fail("--count needs a whole number of at least 1");
      count = static_cast<size_t>(*parsed);
    } else if (option == "--printable") {
      printable = value;
    } else if (option == "--table") {
      table = value;
    } else {
      return Fail("unknown option " + std::string(option));
    }
  }

  tv::SetCurrentSettings(tv::Settings::Load({}));
  const auto codes = coupon_tool::GenerateCodes(count, coupon_tool::SecureDraw);
  if (!codes) return Fail("the secure random source failed");
  const unsigned threads = std::max(std::thread::hardware_concurrency(), 1u);
  const auto digests = coupon_tool::DigestsOf(*codes, coupon::CurrentSalt(), coupon::kShippedCost, threads);
  if (!digests) return Fail("the codes could not be digested");
  if (!WriteFile(printable, coupon_tool::FormatPrintableList(*codes), true))
    return Fail("cannot write " + printable.string());
  if (!WriteFile(table, coupon::FormatDigestTable(*digests), false)) return Fail("cannot write " + table.string());
  std::printf("%zu codes: list %s, digests %s\n", codes->size(), printable.c_str(), table.c_str());
  return 0;
}
