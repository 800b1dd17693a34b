/*
 * Builds labels from a Text and a setter component and checks the string that ends up in the Text.
 * LanguaageSettext writes the message of an index, and LanguaageSetADD writes a fixed prefix
 * followed by the message. A setter works once, when its object first comes alive, using the
 * device language of that moment. Tests therefore set the language before they build or show a
 * label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguaageSetADD.h"
#include "game/localisation/LanguaageSettext.h"
#include "game/localisation/LanguageMgr.h"
#include "platform/device/Device.h"

namespace {

using tv::SystemLanguage;

class TextSetterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::Device::SetSystemLanguage(SystemLanguage::English);
    // Comes before the labels are built: a plain setter that finds no live manager leaves its
    // placeholder in place.
    tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
  }
  void TearDown() override { tv::Device::ClearSystemLanguageOverride(); }

  // A label as scenes build it: the Text first, then the setter.
  static tv::Text* Label(const std::function<void(tv::GameObject&)>& addSetter, bool active = true) {
    auto* object = tv::GameObject::Create("Label");
    // Set before the components are added, so that a hidden label's setter does not run yet. On an
    // active object the text is already set when this function returns.
    object->SetActive(active);
    // Tells an untouched Text from one that was set to an empty string, as index 1302 does.
    auto* text = object->AddComponent<tv::Text>("placeholder");
    addSetter(*object);
    return text;
  }

  tv::Runtime runtime;
};

struct SetterCase {
  const char* what;
  SystemLanguage language;
  // A function, because the two setters are different types with different arguments.
  std::function<void(tv::GameObject&)> addSetter;
  std::string expected;
};

TEST_F(TextSetterTest, PutsTheMessageIntoItsOwnTextWhenItComesAlive) {
  const std::vector<SetterCase> cases = {
      {"plain message", SystemLanguage::English,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(57); },
       "The muscles that are made from work are strongest"},
      {"plain message in Korean", SystemLanguage::Korean,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(1216); }, "미등록"},
      {"plain index outside the catalogue", SystemLanguage::English,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(1302); }, ""},
      {"prefix and message", SystemLanguage::English,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSetADD>(1241, "3"); }, "3 Step"},
      {"prefix and message in Japanese", SystemLanguage::Japanese,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSetADD>(1216, "- "); }, "- 未登録"},
      {"empty prefix shows the message alone", SystemLanguage::English,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSetADD>(1241); }, " Step"},
      {"index above the catalogue shows the prefix alone", SystemLanguage::English,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSetADD>(1302, "Lv."); }, "Lv."},
      {"negative index shows the prefix alone", SystemLanguage::Korean,
       [](tv::GameObject& o) { o.AddComponent<LanguaageSetADD>(-1, "Lv."); }, "Lv."},
  };
  for (const auto& c : cases) {
    // Has to come before Label, which sets the text while it builds.
    tv::Device::SetSystemLanguage(c.language);
    EXPECT_EQ(Label(c.addSetter)->text, c.expected) << c.what;
  }
}

TEST_F(TextSetterTest, AHiddenLabelIsSetWhenFirstShownAndNeverRefreshed) {
  auto* text = Label([](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(1216); }, false);
  EXPECT_EQ(text->text, "placeholder");

  // Changed while the label is still hidden. The Japanese result shows that the language counts at
  // the first showing, not at creation.
  tv::Device::SetSystemLanguage(SystemLanguage::Japanese);
  text->gameObject().SetActive(true);
  EXPECT_EQ(text->text, "未登録");

  // A language change shows only in labels made later.
  tv::Device::SetSystemLanguage(SystemLanguage::English);
  // Neither hiding and showing again nor a further frame makes the setter write a second time.
  text->gameObject().SetActive(false);
  text->gameObject().SetActive(true);
  runtime.Step();
  EXPECT_EQ(text->text, "未登録");
  EXPECT_EQ(Label([](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(1216); })->text, "Unregistered");
}

TEST_F(TextSetterTest, ABadlyBuiltLabelIsLoggedAndLeftAsItIs) {
  tv::LogCapture log;
  auto* bare = tv::GameObject::Create("No text");
  bare->AddComponent<LanguaageSettext>(0);
  bare->AddComponent<LanguaageSetADD>(0, "x");
  // One message from each setter; the next check wants the object's name in quotes, so that the
  // label can be found in a scene.
  EXPECT_EQ(log.Count("no Text on the object"), 2);
  EXPECT_TRUE(log.Contains("\"No text\""));

  // This time the Text is there but the source of the message is gone. The placeholder must stay
  // and not be blanked.
  tv::Destroy(&LanguageMgr::current->gameObject());
  auto* text = Label([](tv::GameObject& o) { o.AddComponent<LanguaageSettext>(0); });
  EXPECT_EQ(text->text, "placeholder");
  EXPECT_TRUE(log.Contains("no live LanguageMgr"));
}

}  // namespace
