/*
 * Runs a LanguageMgr under an overridden device language and checks the message it returns for an
 * index, the language it reports, and which manager LanguageMgr::current points at. The fixture
 * creates one manager per test; a test then sets the device language and asks the manager, which
 * follows the device at the moment of the call. The expected texts are those of the game's own
 * catalogue, so a changed entry there has to be changed here too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/localisation/LanguageMgr.h"
#include "platform/device/Device.h"

namespace {

using tv::SystemLanguage;

class LanguageMgrTest : public ::testing::Test {
 protected:
  // Adding the component is enough to make it LanguageMgr::current; no frame has to run first.
  void SetUp() override { manager = tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>(); }
  // The override is static device state and not part of the runtime member, so it has to be lifted
  // by hand or it could reach the next test.
  void TearDown() override { tv::Device::ClearSystemLanguageOverride(); }

  // GoogleTest builds a new fixture for each test, so each starts with its own runtime, already
  // there when SetUp creates the first object.
  tv::Runtime runtime;
  // Borrowed from its game object; not to be used once that object is destroyed.
  LanguageMgr* manager = nullptr;
};

struct LookupCase {
  SystemLanguage language;
  int index;
  std::string expected;
};

// Names the row in a failure message, since every case fails at the same line of the loop.
std::string Describe(const LookupCase& c) {
  return "language " + std::to_string(static_cast<int>(c.language)) + ", index " + std::to_string(c.index);
}

TEST_F(LanguageMgrTest, LooksUpTheTableOfTheDeviceLanguage) {
  // The catalogue runs from 0 to 1301, so -1 and 1302 are the nearest misses.
  const std::vector<LookupCase> cases = {
      // Outside the catalogue: empty in every language, both ends and the extremes.
      {SystemLanguage::English, -1, ""},
      {SystemLanguage::Korean, -1, ""},
      {SystemLanguage::Japanese, -1, ""},
      {SystemLanguage::English, 1302, ""},
      {SystemLanguage::Korean, 1302, ""},
      {SystemLanguage::Japanese, 1302, ""},
      {SystemLanguage::English, INT_MIN, ""},
      {SystemLanguage::Japanese, INT_MIN, ""},
      {SystemLanguage::Korean, INT_MAX, ""},
      // The first and the last entry.
      {SystemLanguage::English, 0, "Start Game"},
      {SystemLanguage::English, 1301, "Save server when changing device"},
      // Every language but Japanese and Korean reads English.
      {SystemLanguage::French, 0, "Start Game"},
      {SystemLanguage::German, 1216, "Unregistered"},
      {SystemLanguage::ChineseSimplified, 1301, "Save server when changing device"},
      {SystemLanguage::Unknown, 1133, "POLLIK"},
      // Japanese 22 and Korean 23 have their own tables.
      {SystemLanguage::Korean, 1216, "미등록"},
      {SystemLanguage::Japanese, 1216, "未登録"},
      {SystemLanguage::Korean, 1133, "Pollik"},
      {SystemLanguage::Japanese, 1133, "Pollik"},
      {SystemLanguage::Korean, 1134, "위"},
      {SystemLanguage::Japanese, 1134, "等"},
      {SystemLanguage::English, 1134, "th"},
      {SystemLanguage::Korean, 904, "시간"},
      {SystemLanguage::Japanese, 905, "分"},
      // An empty entry stays empty: no other language stands in, and it is not "none".
      {SystemLanguage::English, 1046, ""},
      {SystemLanguage::English, 1164, ""},
      {SystemLanguage::English, 1270, ""},
      {SystemLanguage::Korean, 1046, "증가"},
      {SystemLanguage::Japanese, 1046, "増加"},
      {SystemLanguage::Korean, 1270, "Tolvarin"},
      {SystemLanguage::Japanese, 1270, "Tolvarin"},
      {SystemLanguage::English, 1015, "none"},
      {SystemLanguage::Korean, 1015, ""},
      {SystemLanguage::Korean, 1019, ""},
      {SystemLanguage::Japanese, 1009, ""},
      {SystemLanguage::Japanese, 1012, ""},
      {SystemLanguage::Japanese, 1019, ""},
      {SystemLanguage::English, 1012, "Coupons can only be used once per account."},
      // Leading spaces belong to the message: they separate it from the number in front.
      {SystemLanguage::English, 877, " upgrades"},
      {SystemLanguage::English, 1241, " Step"},
  };
  // One manager for all cases: the language is read on every call, never cached.
  for (const auto& c : cases) {
    // GetMsg takes no language argument, so the device has to be switched before the lookup.
    tv::Device::SetSystemLanguage(c.language);
    EXPECT_EQ(manager->GetMsg(c.index), c.expected) << Describe(c);
  }
}

TEST_F(LanguageMgrTest, ReportsTheDeviceLanguageAsItIsNow) {
  for (const auto language : {SystemLanguage::English, SystemLanguage::Japanese, SystemLanguage::Korean,
                              SystemLanguage::French}) {
    tv::Device::SetSystemLanguage(language);
    // French is reported as French although its messages come from the English table: the fallback
    // belongs to the lookup, not to this method.
    EXPECT_EQ(manager->GetMyLanguage(), language);
  }
  // Pins the numbers as well as the names, so a reordered enum fails here.
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Korean), 23);
}

TEST_F(LanguageMgrTest, ASecondManagerLogsAndLeavesTheFirstInPlace) {
  // Unless the first manager holds the place now, the same check after the second one would prove
  // nothing.
  ASSERT_EQ(LanguageMgr::current.Get(), manager);
  // Has to exist before the second manager is added, because the message is logged while that
  // happens.
  tv::LogCapture log;
  auto* second = tv::GameObject::Create("LanguageMgr (2)")->AddComponent<LanguageMgr>();
  EXPECT_TRUE(log.Contains("not Single LanguageMgr"));
  EXPECT_EQ(LanguageMgr::current.Get(), manager);
  // The extra manager is only reported: it and its object stay alive.
  EXPECT_FALSE(second->IsDestroyed());
  EXPECT_FALSE(second->gameObject().IsDestroyed());
}

TEST_F(LanguageMgrTest, TheNextManagerTakesOverOnceTheFirstIsGone) {
  tv::Destroy(&manager->gameObject());
  // The reference turns empty as soon as the object is destroyed, with no frame in between.
  EXPECT_FALSE(LanguageMgr::current);
  tv::LogCapture log;
  auto* next = tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
  EXPECT_EQ(LanguageMgr::current.Get(), next);
  // Filling an empty place is no duplicate, so the message of the test above must not appear.
  EXPECT_FALSE(log.Contains("not Single LanguageMgr"));
}

}  // namespace
