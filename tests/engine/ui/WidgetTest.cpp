/*
 * Checks the widgets: image fill and sprites, sliders, buttons, toggles, text fields and the
 * vertical layout. Calls through Input stand for the player and respect the interactable flag,
 * while a widget's own setters stand for program code. Listeners write into journals, so the tests
 * compare the order and number of events as well as the final state. Widget events arrive inside
 * the call, whereas layout and coroutine waits need the runtime to advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// NaN compares false with everything, so a simple range check can let it through. The image and
// slider tests use it to pin down what happens instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ImageFill, ClampedToUnitRange) {
  tv::Runtime rt;
  auto* image = tv::GameObject::Create("bar")->AddComponent<tv::Image>();
  struct Case {
    float set, expected;
  };
  // Infinity is cut to 1 like any large value, and NaN also counts as full. The exact comparison
  // below relies on the results being the bounds themselves or an unchanged 0.5.
  const Case cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}, {kNaN, 1.0f}};
  for (const auto& c : cases) {
    image->SetFillAmount(c.set);
    EXPECT_EQ(image->fillAmount(), c.expected) << c.set;
  }
}

TEST(ImageSprite, LoadsKnownPathsAndClearsOnMissing) {
  tv::Runtime rt;
  tv::Sprites::Clear();
  tv::Resources::ResetMissingReports();
  tv::Sprites::Register("SkillIcon/3");
  auto* image = tv::GameObject::Create("icon")->AddComponent<tv::Image>();
  EXPECT_TRUE(image->LoadSprite("SkillIcon/3"));
  EXPECT_EQ(image->spritePath(), "SkillIcon/3");
  // Opened after the successful load, so it only sees the two failing ones.
  tv::LogCapture log;
  EXPECT_FALSE(image->LoadSprite("SkillIcon/99"));
  EXPECT_FALSE(image->LoadSprite("SkillIcon/99"));
  // A failed load removes the sprite that was shown before, so an old icon does not stay under a
  // new path.
  EXPECT_EQ(image->sprite, nullptr);
  EXPECT_EQ(log.Count("Resource not found: SkillIcon/99"), 1);
  tv::Sprites::Clear();
}

// Events are sent only if the value after clamping differs from the one before. The journal ends
// as 4, 0, 3, 1: the 9, the NaN and the silent set leave no entry.
TEST(SliderValue, StaysInsideRangeAndNotifiesRealChanges) {
  tv::Runtime rt;
  auto* slider = tv::GameObject::Create("s")->AddComponent<tv::Slider>();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  slider->SetMaxValue(4.0f);
  slider->SetValue(4.0f);
  EXPECT_EQ(slider->value(), 4.0f);
  slider->SetValue(9.0f);  // already at the top: no change, no event
  slider->SetValue(-1.0f);
  EXPECT_EQ(slider->value(), 0.0f);
  // NaN leaves the value at 0 and sends no event.
  slider->SetValue(kNaN);
  EXPECT_EQ(slider->value(), 0.0f);
  slider->SetValue(3.0f);
  slider->SetMaxValue(1.0f);  // shrinking the range pulls the value in
  EXPECT_EQ(slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
  // Changes the value without adding to the journal compared below.
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{4.0f, 0.0f, 3.0f, 1.0f}));
  EXPECT_EQ(slider->value(), 0.25f);
}

// The flag blocks the player's input only while it is off; the same call works once it is back on.
TEST(SliderValue, PlayerCannotMoveANonInteractableSlider) {
  tv::Runtime rt;
  auto* slider = tv::GameObject::Create("s")->AddComponent<tv::Slider>();
  slider->interactable = false;
  tv::Input::SetValue(*slider, 0.7f);
  EXPECT_EQ(slider->value(), 0.0f);
  slider->interactable = true;
  tv::Input::SetValue(*slider, 0.7f);
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);
}

// Gives each test a button with listeners that write every event to one journal, so the order
// across the three events is visible. The button is created in SetUp, when the runtime member
// already exists.
class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    button = tv::GameObject::Create("btn")->AddComponent<tv::Button>();
    button->onPressDown.AddListener([this] { journal.push_back("down"); });
    button->onPressUp.AddListener([this] { journal.push_back("up"); });
    button->onClick.AddListener([this] { journal.push_back("click"); });
  }
  tv::Runtime rt;
  tv::Button* button = nullptr;
  std::vector<std::string> journal;
};

TEST_F(ButtonFixture, ClickSendsDownUpClick) {
  tv::Input::Click(*button);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));
}

// Goes through the three ways a button can be out of use: not interactable, its object hidden, and
// the component disabled. Each is undone before the next, so every one must block by itself. A
// release without an accepted press is silent too.
TEST_F(ButtonFixture, NonInteractableOrHiddenButtonIgnoresPresses) {
  button->interactable = false;
  tv::Input::Click(*button);
  tv::Input::PressDown(*button);
  tv::Input::PressUp(*button);
  button->interactable = true;
  button->gameObject().SetActive(false);
  tv::Input::Click(*button);
  button->gameObject().SetActive(true);
  button->SetEnabled(false);
  tv::Input::Click(*button);
  EXPECT_TRUE(journal.empty());
}

// The release is still delivered, or a listener that began repeating on the press would never
// stop. The click is left out because the button is no longer interactable at that point.
TEST_F(ButtonFixture, HoldEndsEvenWhenButtonTurnsNonInteractable) {
  tv::Input::PressDown(*button);
  EXPECT_TRUE(button->isPressed());
  button->interactable = false;  // e.g. the money ran out during the hold
  tv::Input::PressUp(*button);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonFixture, HoldToRepeatRoutineRunsUntilRelease) {
  // The design's hold rule, built on the press events the way a row would build it.
  struct Row : tv::Component {
    int actions = 0;
    bool held = false;
    // Acts once at the press, waits half a second, then repeats while held. The flag is read again
    // after each wait, so a release takes effect when the routine next wakes. From the tenth
    // repeat on the wait is halved.
    tv::Routine Repeat() {
      ++actions;
      co_await tv::WaitForSeconds{0.5f};
      for (int n = 1; held; ++n) {
        ++actions;
        co_await tv::WaitForSeconds{n >= 10 ? 0.05f : 0.1f};
      }
    }
  };
  auto* row = button->gameObject().AddComponent<Row>();
  button->onPressDown.AddListener([row] {
    row->held = true;
    row->StartCoroutine("clicking", row->Repeat());
  });
  button->onPressUp.AddListener([row] { row->held = false; });
  tv::Input::PressDown(*button);
  // The routine runs up to its first wait inside the press call, so one action is there before any
  // time passes.
  EXPECT_EQ(row->actions, 1);
  rt.RunFor(1.5);
  tv::Input::PressUp(*button);
  const int atRelease = row->actions;
  // With exact waits the tenth repeat, which is the eleventh action, falls at 0.5 + 9 * 0.1 = 1.4
  // seconds. The bound of 10 leaves room for waits that end on a frame.
  EXPECT_GE(atRelease, 10);
  rt.RunFor(1.0);
  EXPECT_LE(row->actions, atRelease + 1);  // at most the step that was already due
}

TEST(ToggleGroupRule, OneOnAtATime) {
  tv::Runtime rt;
  auto* parent = tv::GameObject::Create("rows");
  auto* group = parent->AddComponent<tv::ToggleGroup>();
  std::vector<tv::Toggle*> rows;
  std::vector<std::string> journal;
  for (int i = 0; i < 3; ++i) {
    auto* t = tv::GameObject::Create("row", parent)->AddComponent<tv::Toggle>();
    // The index is captured by value because the loop variable is gone when the event arrives.
    t->onValueChanged.AddListener([&journal, i](bool on) { journal.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t->SetGroup(group);
    rows.push_back(t);
  }
  tv::Input::Click(*rows[0]);
  tv::Input::Click(*rows[2]);
  // The toggle that was on reports off before the clicked one reports on, so listeners never hear
  // of two being on.
  EXPECT_EQ(journal, (std::vector<std::string>{"0+", "0-", "2+"}));
  tv::Input::Click(*rows[2]);  // the only one on stays on in a strict group
  EXPECT_TRUE(rows[2]->isOn());
  group->allowSwitchOff = true;
  tv::Input::Click(*rows[2]);
  EXPECT_FALSE(group->AnyTogglesOn());
  rows[1]->SetIsOn(true);
  // A destroyed toggle leaves its group at once, without a frame step. Its entry in rows must not
  // be used after this.
  tv::Destroy(&rows[1]->gameObject());
  EXPECT_TRUE(group->ActiveToggles().empty());
  rows[0]->interactable = false;
  tv::Input::Click(*rows[0]);
  EXPECT_FALSE(rows[0]->isOn());
}

// Both toggles are on before they have a group, which is allowed. The first joins an empty group
// and stays on; the second arrives already on and switches the first off.
TEST(ToggleGroupRule, JoiningWhileOnSwitchesOthersOff) {
  tv::Runtime rt;
  auto* group = tv::GameObject::Create("g")->AddComponent<tv::ToggleGroup>();
  auto* a = tv::GameObject::Create("a")->AddComponent<tv::Toggle>();
  auto* b = tv::GameObject::Create("b")->AddComponent<tv::Toggle>();
  a->SetIsOn(true);
  b->SetIsOn(true);
  a->SetGroup(group);
  b->SetGroup(group);
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
}

// The limit counts characters, so a Korean syllable of three bytes takes one place. Changes are
// journalled for typing, Backspace and SetText, but an end of edit only for Submit.
TEST(InputFieldText, CharacterLimitCountsCharactersNotBytes) {
  tv::Runtime rt;
  auto* field = tv::GameObject::Create("name")->AddComponent<tv::InputField>();
  field->characterLimit = 4;
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  tv::Input::Type(*field, "용사");
  // Two of the four places are free, so the syllable and the a are taken and the b is cut.
  tv::Input::Type(*field, "님ab");  // only one more character fits
  EXPECT_EQ(field->text(), "용사님a");
  tv::Input::Type(*field, "zz");  // full: nothing taken, nothing sent
  // Removes one whole character, here the a.
  field->Backspace();
  EXPECT_EQ(field->text(), "용사님");
  tv::Input::Submit(*field);
  // The literal is split because a hex escape takes in all hex digits that follow, and c, d, e and
  // f are hex digits.
  field->SetText("ab\xFF" "cdef");  // the stray byte is dropped, the rest cut to the limit
  EXPECT_EQ(field->text(), "abcd");
  EXPECT_EQ(changes, (std::vector<std::string>{"용사", "용사님a", "용사님", "abcd"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"용사님"}));
}

// Forms that are not UTF-8 (overlong encodings, surrogates, beyond U+10FFFF, cut short) are
// dropped and never counted; the shortest forms at each length boundary are characters.
TEST(InputFieldText, OnlyWellFormedUtf8CountsAsCharacters) {
  // A dropped sequence leaves "abc", which just fits the limit of three. A valid one takes a place
  // itself, so the c is cut. The valid rows are the first characters that need two, three and four
  // bytes, and the last one there is.
  const struct {
    const char* name;
    std::string middle;  // typed between "a" and "bc", with a limit of three characters
    std::string kept;
  } cases[] = {
      {"overlong two-byte slash", "\xC0\xAF", "abc"},
      {"overlong two-byte DEL", "\xC1\xBF", "abc"},
      {"overlong three-byte slash", "\xE0\x80\xAF", "abc"},
      {"overlong four-byte slash", "\xF0\x80\x80\xAF", "abc"},
      {"surrogate", "\xED\xA0\x80", "abc"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "abc"},
      {"cut short", "\xE2\x82", "abc"},
      {"U+0080", "\xC2\x80", "a\xC2\x80" "b"},
      {"U+0800", "\xE0\xA0\x80", "a\xE0\xA0\x80" "b"},
      {"U+10000", "\xF0\x90\x80\x80", "a\xF0\x90\x80\x80" "b"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", "a\xF4\x8F\xBF\xBF" "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tv::Runtime rt;
    auto* field = tv::GameObject::Create("name")->AddComponent<tv::InputField>();
    field->characterLimit = 3;
    field->SetText("a" + c.middle + "bc");
    EXPECT_EQ(field->text(), c.kept);
    // The length is taken of the full input, before any limit: three letters, plus one if the
    // middle is a character.
    EXPECT_EQ(tv::Utf8Length("a" + c.middle + "bc"), c.kept == "abc" ? 3u : 4u);
  }
}

// Without a limit set, 500 characters are kept whole. The text is set by code while the field is
// interactable, and typing is refused once it is not.
TEST(InputFieldText, NoLimitAndNotInteractable) {
  tv::Runtime rt;
  auto* field = tv::GameObject::Create("chat")->AddComponent<tv::InputField>();
  const std::string longLine(500, 'x');
  field->SetText(longLine);
  EXPECT_EQ(field->text(), longLine);
  field->interactable = false;
  tv::Input::Type(*field, "y");
  EXPECT_EQ(field->text(), longLine);
}

// The hidden middle row takes neither height nor spacing, so the height is 10 + 30 + 5 + 30 = 75.
TEST(VerticalLayout, StacksShownRowsAndFitsHeight) {
  tv::Runtime rt;
  auto* feed = tv::GameObject::Create("feed");
  auto* rect = feed->AddComponent<tv::RectTransform>();
  auto* layout = feed->AddComponent<tv::VerticalLayoutGroup>();
  layout->spacing = 5.0f;
  layout->paddingTop = 10.0f;
  std::vector<tv::RectTransform*> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(tv::GameObject::Create("line", feed)->AddComponent<tv::RectTransform>(tv::Vector2{200, 30}));
  rows[1]->gameObject().SetActive(false);
  rt.Step();  // laid out at the end of the frame
  EXPECT_FLOAT_EQ(rect->height(), 10 + 30 + 5 + 30);
  // Rows are placed by their centres, measured upwards from the parent's centre, so the top edge
  // is at 75 / 2 = 37.5. The first row lands at 12.5 and the last at -22.5, whose lower edge is
  // exactly the parent's bottom at -37.5.
  EXPECT_FLOAT_EQ(rows[0]->anchoredPosition().y, 37.5f - 10 - 15);
  EXPECT_FLOAT_EQ(rows[2]->anchoredPosition().y, 37.5f - 10 - 30 - 5 - 15);
  rect->SetAnchoredPosition({3.0f, 20.0f + rect->height() * 0.5f});
  // The anchored position is passed on to the object's transform, so both views of the position
  // agree.
  EXPECT_FLOAT_EQ(feed->transform().localPosition.x, 3.0f);
}

}  // namespace
