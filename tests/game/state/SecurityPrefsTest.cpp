/*
 * Checks the encrypted preference store from both sides: SecurityPrefs writes and reads through
 * its typed calls, while the raw store beneath shows the hashed names and enciphered text it
 * really holds. ReferenceEntry recomputes both from the settings, so a test can compare an entry,
 * or plant one, without relying on the code under test. It derives its key material when
 * constructed, so it must be built from the settings that are meant to apply. The fixture gives
 * each test the default settings and an empty store; the locale test also changes process-wide
 * state, which it restores itself.
 */
#include "game/state/SecurityPrefs.h"

#include <cctype>
#include <clocale>
#include <locale>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "StateTestSupport.h"
#include "base/Log.h"

namespace {

using statetest::FreshStore;
using statetest::ReferenceEntry;

class SecurityPrefsTest : public FreshStore {};

// Each typed set stores exactly the entry an independent computation gives for its text.
TEST_F(SecurityPrefsTest, StoredEntryMatchesIndependentComputationByteForByte) {
  // Holding the setter as a callable lets one table cover the int, long, double, float and string
  // overloads, which take different argument types.
  struct Case {
    const char* label;
    std::function<void()> set;
    const char* key;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"int", [] { SecurityPrefs::SetInt("Gem", 12345); }, "Gem", "12345"},
      {"negative int", [] { SecurityPrefs::SetInt("Ban", -1); }, "Ban", "-1"},
      {"long", [] { SecurityPrefs::SetLong("ShopHave", 5000000000LL); }, "ShopHave", "5000000000"},
      {"double exponent", [] { SecurityPrefs::SetDouble("Gold", 1e20); }, "Gold", "1E+20"},
      {"double whole", [] { SecurityPrefs::SetDouble("Gold", 3.0); }, "Gold", "3"},
      {"double 15 digits", [] { SecurityPrefs::SetDouble("Clover", 1.0 / 3.0); }, "Clover", "0.333333333333333"},
      {"double small", [] { SecurityPrefs::SetDouble("Clover", 1e-5); }, "Clover", "1E-05"},
      {"float", [] { SecurityPrefs::SetFloat("F", 1.5f); }, "F", "1.5"},
      {"string", [] { SecurityPrefs::SetString("UserID", "Hero of 29"); }, "UserID", "Hero of 29"},
      {"empty string", [] { SecurityPrefs::SetString("UserID", ""); }, "UserID", ""},
      {"indexed key", [] { SecurityPrefs::SetInt("Item0_1", 0); }, "Item0_1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Emptying the store for each row makes the size check below prove that one set writes exactly
    // one entry.
    tv::Prefs().DeleteAll();
    c.set();
    const ReferenceEntry reference(tv::CurrentSettings());
    ASSERT_EQ(tv::Prefs().size(), 1u);
    const std::string name = reference.Name(c.key);
    // The name is an MD5 digest in hex: 16 bytes, two digits each.
    ASSERT_EQ(name.size(), 32u);
    ASSERT_TRUE(tv::Prefs().HasKey(name));
    // The text and its 32-digit hash are enciphered together. For "12345" that is 37 bytes, padded
    // to 48, which Base64 turns into 64 characters.
    EXPECT_EQ(tv::Prefs().GetString(name, ""), reference.Value(c.text));
  }
  // The name salt is the Base64 of 16 derived bytes.
  const ReferenceEntry reference(tv::CurrentSettings());
  // Sixteen bytes are five groups of three, giving 20 characters, and one byte left over, giving
  // two characters and two padding signs.
  EXPECT_EQ(reference.saltForKey().size(), 24u);
  EXPECT_EQ(reference.saltForKey().substr(22), "==");
}

TEST_F(SecurityPrefsTest, ReadsAnEntryComputedIndependently) {
  const ReferenceEntry reference(tv::CurrentSettings());
  tv::Prefs().SetString(reference.Name("Level"), reference.Value("42"));
  EXPECT_EQ(SecurityPrefs::GetInt("Level", -1), 42);
  // The hash is taken over the text with its spaces, so the entry passes its check and only the
  // number parsing has to cope with the blanks.
  tv::Prefs().SetString(reference.Name("Level"), reference.Value("  42 "));
  EXPECT_EQ(SecurityPrefs::GetInt("Level", -1), 42);
}

TEST_F(SecurityPrefsTest, EveryFailureToReadGivesTheDefaultAndLeavesTheEntry) {
  const ReferenceEntry reference(tv::CurrentSettings());
  struct Case {
    const char* label;
    std::function<void()> arrange;  // leaves the entry "K" in the state under test
    std::function<void()> check;
  };
  // Writes raw text under the hashed name of "K", so a case can store something that the typed
  // setters would not produce.
  const auto put = [&](std::string_view text) { tv::Prefs().SetString(reference.Name("K"), text); };
  const std::vector<Case> cases = {
      {"absent key, int", [] {}, [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"absent key, string", [] {}, [] { EXPECT_EQ(SecurityPrefs::GetString("K", "?"), "?"); }},
      {"empty entry", [&] { put(""); }, [] { EXPECT_EQ(SecurityPrefs::GetLong("K", 9), 9); }},
      {"stored empty text", [] { SecurityPrefs::SetString("K", ""); },
       [] { EXPECT_EQ(SecurityPrefs::GetString("K", "x"), "x"); }},
      {"1E+20 as int", [] { SecurityPrefs::SetDouble("K", 1e20); },
       [] {
         // A value that does not fit the requested type gives the default, yet the entry itself is
         // intact: reading it as a double still works.
         EXPECT_EQ(SecurityPrefs::GetInt("K", 7), 7);
         EXPECT_EQ(SecurityPrefs::GetDouble("K", 0.0), 1e20);
       }},
      {"whole double as int", [] { SecurityPrefs::SetDouble("K", 3.0); },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), 3); }},
      {"fraction as int", [] { SecurityPrefs::SetDouble("K", 1.5); },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", 7), 7); }},
      {"beyond 32 bits", [] { SecurityPrefs::SetLong("K", 5000000000LL); },
       [] {
         // 5000000000 is above the int maximum of 2147483647, so the int read must give the
         // default rather than a truncated number.
         EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1);
         EXPECT_EQ(SecurityPrefs::GetLong("K", -1), 5000000000LL);
       }},
      {"text as number", [] { SecurityPrefs::SetString("K", "abc"); },
       [] { EXPECT_EQ(SecurityPrefs::GetDouble("K", 2.5), 2.5); }},
      {"one character replaced",
       [&] {
         SecurityPrefs::SetInt("K", 123456);
         std::string text = tv::Prefs().GetString(reference.Name("K"), "");
         // The swap changes the character whatever it was. It lies in the first of three cipher
         // blocks, so under CBC the padding in the third still checks out and the hash tail has to
         // catch the damage.
         text[3] = text[3] == 'Q' ? 'R' : 'Q';
         put(text);
       },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"not Base64", [&] { put("@@not base64@@"); }, [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"not whole blocks",
       [&] {
         // Ten bytes are valid Base64 once encoded, but no multiple of the 16-byte cipher block.
         const unsigned char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
         put(ReferenceEntry::ToBase64(ten, sizeof ten));
       },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"shorter than the tail", [&] { put(reference.Encipher("12345")); },
       [] { EXPECT_EQ(SecurityPrefs::GetString("K", "d"), "d"); }},
      {"tail of another value", [&] { put(reference.Encipher("99" + ReferenceEntry::Md5Hex("98"))); },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"tail in upper case",
       [&] {
         // The digest of "5" contains letters, so upper case really changes the tail; the
         // comparison must be case-sensitive.
         std::string tail = ReferenceEntry::Md5Hex("5");
         for (char& ch : tail) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         put(reference.Encipher("5" + tail));
       },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"other key material",
       [&] {
         tv::Settings other = tv::Settings::Defaults();
         // Only the value is built with the other cipher seed. The name still comes from the
         // default settings, so the entry is found but cannot be deciphered to a matching text and
         // hash.
         other.prefsCipherSeed = "0123456789abcdefghijklmnopqrstuv";
         put(ReferenceEntry(other).Value("77"));
       },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
      {"plain entry of another type", [&] { tv::Prefs().SetInt(reference.Name("K"), 5); },
       [] { EXPECT_EQ(SecurityPrefs::GetInt("K", -1), -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tv::Prefs().DeleteAll();
    c.arrange();
    // The state is recorded after the arranging step and compared after the read. For an absent
    // key this also shows that a failed read creates no entry.
    const bool had = tv::Prefs().HasKey(reference.Name("K"));
    const std::string before = tv::Prefs().GetString(reference.Name("K"), "");
    c.check();
    EXPECT_EQ(tv::Prefs().HasKey(reference.Name("K")), had);
    EXPECT_EQ(tv::Prefs().GetString(reference.Name("K"), ""), before);
  }
}

TEST_F(SecurityPrefsTest, SameValueGivesTheSameStoredTextUnderEveryKey) {
  SecurityPrefs::SetInt("Pet3", 5);
  SecurityPrefs::SetInt("Skill7", 5);
  // Key and IV depend on the settings alone, not on the entry's name, so equal values encipher to
  // equal text. Mixing the name in would make existing entries unreadable.
  EXPECT_EQ(StoredText("Pet3"), StoredText("Skill7"));
  EXPECT_NE(ReferenceEntry(tv::CurrentSettings()).Name("Pet3"), ReferenceEntry(tv::CurrentSettings()).Name("Skill7"));
}

TEST_F(SecurityPrefsTest, DeleteKeyRemovesOnlyItsEntryAndDeleteAllClearsPlainOnesToo) {
  SecurityPrefs::SetInt("A", 1);
  SecurityPrefs::SetInt("B", 2);
  // This goes straight to the raw store under its plain name, so it counts as the third entry
  // below and shows that DeleteAll is not limited to hashed names.
  tv::Prefs().SetFloat("BVolume", 0.5f);
  SecurityPrefs::DeleteKey("absent");
  EXPECT_EQ(tv::Prefs().size(), 3u);
  SecurityPrefs::DeleteKey("A");
  EXPECT_EQ(SecurityPrefs::GetInt("A", -1), -1);
  EXPECT_EQ(SecurityPrefs::GetInt("B", -1), 2);
  SecurityPrefs::DeleteAll();
  EXPECT_EQ(tv::Prefs().size(), 0u);
}

TEST_F(SecurityPrefsTest, KeyMaterialFollowsTheSettings) {
  SecurityPrefs::SetInt("Gem", 5);
  tv::Settings other = tv::Settings::Defaults();
  // This seed feeds only the salt of the names, so "Gem" now hashes to a different name; the entry
  // written above stays in the store but is no longer found.
  other.prefsKeySuffixSeed = "abcdefghijklmnopqrstuvwxyz012345678";
  tv::SetCurrentSettings(other);
  EXPECT_EQ(SecurityPrefs::GetInt("Gem", -1), -1);
  SecurityPrefs::SetInt("Gem", 6);
  EXPECT_EQ(StoredText("Gem"), ReferenceEntry(other).Value("6"));
  tv::SetCurrentSettings(tv::Settings::Defaults());
  // The 6 went under the other name, so the 5 is still there. Reading it shows that the derived
  // material is renewed on switching back, too.
  EXPECT_EQ(SecurityPrefs::GetInt("Gem", -1), 5);
}

TEST_F(SecurityPrefsTest, BadSaltSettingIsLoggedWithoutSecretsAndTheBuiltInSaltServes) {
  tv::Settings bad = tv::Settings::Defaults();
  // Three characters that are not hex digits cannot be decoded to bytes.
  bad.prefsSaltHex = "xyz";
  tv::SetCurrentSettings(bad);
  // The capture starts after the settings have changed, so the message has to come from the write
  // that first needs the salt.
  tv::LogCapture cap;
  SecurityPrefs::SetInt("Gem", 8);
  EXPECT_TRUE(cap.Contains("salt setting"));
  for (const auto& record : cap.Records()) {
    EXPECT_EQ(record.text.find(bad.prefsCipherSeed), std::string::npos);
    EXPECT_EQ(record.text.find(bad.prefsKeySuffixSeed), std::string::npos);
  }
  tv::SetCurrentSettings(tv::Settings::Defaults());
  // The value written under the bad setting reads back under the defaults, so the fallback salt
  // equals the default one.
  EXPECT_EQ(SecurityPrefs::GetInt("Gem", -1), 8);
}

TEST_F(SecurityPrefsTest, DamagedEntryIsLoggedOnceWithoutItsValue) {
  SecurityPrefs::SetInt("Gold", 424242);
  DamageEntry("Gold");
  // Taken after the damage, so the loop below searches the log for the text that was actually in
  // the store.
  const std::string damaged = StoredText("Gold");
  tv::LogCapture cap;
  // Three failed reads, but one log record: the report must not repeat on each read of the same
  // entry.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SecurityPrefs::GetInt("Gold", 0), 0);
  EXPECT_EQ(cap.Count("failed its check"), 1);
  for (const auto& record : cap.Records()) {
    EXPECT_EQ(record.text.find("424242"), std::string::npos);
    EXPECT_EQ(record.text.find(damaged), std::string::npos);
  }
}

// A comma-decimal process locale must change neither the stored text nor its reading.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream using this locale would print 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(SecurityPrefsTest, NumberTextIgnoresTheProcessLocale) {
  // Streams follow the C++ global locale, while the printf and strtod families follow the C locale
  // set below. The new locale object owns the facet and deletes it.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  // Stops at the first name the machine has installed. With none installed, only the C++ side is
  // put to the test.
  for (const char* name : candidates)
    if (std::setlocale(LC_ALL, name) != nullptr) break;
  SecurityPrefs::SetDouble("Gold", 1234.5);
  SecurityPrefs::SetInt("Gem", 1234567);
  EXPECT_EQ(StoredText("Gold"), ReferenceEntry(tv::CurrentSettings()).Value("1234.5"));
  EXPECT_EQ(StoredText("Gem"), ReferenceEntry(tv::CurrentSettings()).Value("1234567"));
  EXPECT_EQ(SecurityPrefs::GetDouble("Gold", 0.0), 1234.5);
  // Both locales are process-wide, so later tests would inherit decimal commas. The checks above
  // are EXPECTs, which let a failing test still reach this point.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
