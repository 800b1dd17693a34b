// Where a press lands: on the control, or on an image that takes touches drawn over its place.
#include "engine/ui/TouchHit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

// Builds a bare rectangle and nothing that takes touches, so a panel made with it never blocks a
// press by itself. A null parent makes the object a root. The cases below count on position being
// the rectangle's middle: at {-30, 0} with width 70 it spans x from -65 to 5.
tv::GameObject* Rect(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size) {
  tv::GameObject* object = tv::GameObject::Create(name, parent);
  object->AddComponent<tv::RectTransform>(size)->SetAnchoredPosition(position);
  return object;
}

// Adds an image that takes touches to such a rectangle. The image is returned so that a case can
// switch it, its flag or its object off afterwards.
tv::Image* Cover(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size) {
  tv::Image* image = Rect(name, parent, position, size)->AddComponent<tv::Image>();
  image->raycastTarget = true;
  return image;
}

// A canvas with a 100 x 40 button at (0, 0) whose clicks are counted, in the current runtime.
struct ButtonOnCanvas {
  ButtonOnCanvas() {
    canvas = Rect("Canvas", nullptr, {0, 0}, {720, 1280});
    button = Rect("Button", canvas, {0, 0}, {100, 40})->AddComponent<tv::Button>();
    button->gameObject().AddComponent<tv::Image>()->raycastTarget = true;  // its own surface
    // The listener keeps the address of this struct, so the struct must stay where it was built
    // for as long as the button can be clicked.
    button->onClick.AddListener([this] { ++clicks; });
  }
  tv::GameObject* canvas = nullptr;
  tv::Button* button = nullptr;
  int clicks = 0;
};

class TouchHitTest : public ::testing::Test {
 protected:
  // Declared before the scene because the scene's constructor creates its objects in the current
  // runtime.
  tv::Runtime runtime;
  ButtonOnCanvas scene;
  tv::GameObject* canvas = scene.canvas;
  tv::Button* button = scene.button;
  // A reference, so that tests read the count the listener goes on raising and not a copy from
  // set-up.
  int& clicks = scene.clicks;
};

// The table fixes that the control's middle decides. The button spans x from -50 to 50 with its
// middle at 0: a cover from -65 to 5 blocks it, one from -55 to -25 does not, and one from -50 to
// 0 does, since a rectangle's edge counts as inside.
TEST(TouchHitCases, AnImageThatTakesTouchesOverTheControlsPlaceTakesThePress) {
  struct Case {
    const char* name;
    bool lands;
    void (*make)(tv::GameObject* canvas, tv::GameObject* control);
  };
  const Case cases[] = {
      {"nothing over it", true, [](tv::GameObject*, tv::GameObject*) {}},
      {"covered whole", false, [](tv::GameObject* c, tv::GameObject*) { Cover("Lock", c, {0, 0}, {100, 40}); }},
      {"partly covered, the middle too", false,
       [](tv::GameObject* c, tv::GameObject*) { Cover("Half", c, {-30, 0}, {70, 40}); }},
      {"partly covered, the middle free", true,
       [](tv::GameObject* c, tv::GameObject*) { Cover("Edge", c, {-40, 0}, {30, 40}); }},
      {"covered up to the middle's edge", false,
       [](tv::GameObject* c, tv::GameObject*) { Cover("ToTheMiddle", c, {-25, 0}, {50, 40}); }},
      {"an overlay hidden", true,
       [](tv::GameObject* c, tv::GameObject*) { Cover("Hidden", c, {0, 0}, {100, 40})->gameObject().SetActive(false); }},
      {"an overlay under a hidden parent", true,
       [](tv::GameObject* c, tv::GameObject*) {
         tv::GameObject* window = Rect("Window", c, {0, 0}, {720, 1280});
         Cover("Backing", window, {0, 0}, {720, 1280});
         // Only the parent is hidden; the backing's own active flag stays set, so the test must
         // look at the whole chain of parents.
         window->SetActive(false);
       }},
      {"an overlay's image switched off", true,
       [](tv::GameObject* c, tv::GameObject*) { Cover("Off", c, {0, 0}, {100, 40})->SetEnabled(false); }},
      {"an overlay that takes no touches", true,
       [](tv::GameObject* c, tv::GameObject*) { Cover("Picture", c, {0, 0}, {100, 40})->raycastTarget = false; }},
      {"an overlay without a rectangle", true,
       [](tv::GameObject* c, tv::GameObject*) {
         tv::GameObject::Create("NoRect", c)->AddComponent<tv::Image>()->raycastTarget = true;
       }},
      {"a lock on the control itself, as its child", false,
       [](tv::GameObject*, tv::GameObject* control) { Cover("QuestLock", control, {0, 0}, {100, 40}); }},
      {"a window over it, in a later root", false,
       [](tv::GameObject*, tv::GameObject*) { Cover("Popup", nullptr, {0, 0}, {600, 600}); }},
      {"a window's backing over it, the control in the window", true,
       [](tv::GameObject* c, tv::GameObject* control) {
         tv::Image* backing = Cover("Window", c, {0, 0}, {600, 600});
         // As a child of the backing the button is drawn after it, so the larger image behind it
         // no longer blocks.
         control->SetParent(&backing->gameObject());
       }},
      {"moved away from it with its parent", true,
       [](tv::GameObject* c, tv::GameObject*) {
         tv::GameObject* panel = Rect("Panel", c, {0, 0}, {100, 40});
         Cover("Lock", panel, {0, 0}, {100, 40});
         // The lock's own anchored position stays 0; only through its parent does it now span x
         // from 250 to 350.
         panel->transform().localPosition.x = 300.0f;
       }},
      {"scaled down away from the middle", true,
       [](tv::GameObject* c, tv::GameObject*) {
         tv::GameObject* panel = Rect("Panel", c, {-40, 0}, {100, 40});
         Cover("Lock", panel, {0, 0}, {100, 40});
         // At half scale the lock spans x from -65 to -15 and misses the middle; at full size it
         // would span -90 to 10 and cover it.
         panel->transform().localScale = {0.5f, 0.5f, 1.0f};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime for each case, made before the fixture, keeps one case's overlays, and the
    // popup that is a root of its own, out of the next.
    tv::Runtime runtime;
    ButtonOnCanvas fixture;
    c.make(fixture.canvas, &fixture.button->gameObject());
    EXPECT_EQ(tv::Input::PressLands(*fixture.button), c.lands);
    // The prediction and the real click must agree, so both are checked against the same expected
    // value.
    tv::Input::Click(*fixture.button);
    EXPECT_EQ(fixture.clicks, c.lands ? 1 : 0);
  }
}

TEST_F(TouchHitTest, AnOverlayDrawnUnderTheControlTakesNothing) {
  tv::GameObject* control = &button->gameObject();
  tv::Image* later = Cover("LaterSibling", canvas, {0, 0}, {100, 40});
  EXPECT_FALSE(tv::Input::PressLands(*button)) << "a later sibling is drawn over";
  later->gameObject().SetParent(nullptr);
  later->gameObject().SetParent(canvas);  // still after the button among the canvas's children
  EXPECT_FALSE(tv::Input::PressLands(*button));
  tv::Destroy(&later->gameObject());
  // No frame is stepped after the destroy: a destroyed overlay has to stop blocking at once.
  EXPECT_TRUE(tv::Input::PressLands(*button));
  // The button moved into a panel made after an overlay: the overlay is the earlier sibling.
  Cover("EarlierSibling", canvas, {0, 0}, {100, 40});
  tv::GameObject* panel = Rect("Panel", canvas, {0, 0}, {200, 200});
  // The canvas's children are now EarlierSibling, then Panel. The button inherits its panel's
  // later place, although it was created before the overlay.
  control->SetParent(panel);
  EXPECT_TRUE(tv::Input::PressLands(*button));
}

// The draw order here is Canvas, Button, A, A1, B, OtherRoot.
TEST_F(TouchHitTest, DrawOrderIsDepthFirstInSiblingOrder) {
  tv::GameObject* a = Rect("A", canvas, {0, 0}, {10, 10});
  tv::GameObject* a1 = Rect("A1", a, {0, 0}, {10, 10});
  tv::GameObject* b = Rect("B", canvas, {0, 0}, {10, 10});
  tv::GameObject* other = Rect("OtherRoot", nullptr, {0, 0}, {10, 10});
  EXPECT_TRUE(tv::TouchHit::DrawnOver(*a1, *a)) << "a child over its parent";
  EXPECT_FALSE(tv::TouchHit::DrawnOver(*a, *a1));
  EXPECT_TRUE(tv::TouchHit::DrawnOver(*b, *a1)) << "a later sibling over everything under an earlier one";
  EXPECT_FALSE(tv::TouchHit::DrawnOver(*a1, *b));
  EXPECT_TRUE(tv::TouchHit::DrawnOver(*other, *a1)) << "a later root over the earlier one's tree";
  EXPECT_FALSE(tv::TouchHit::DrawnOver(*canvas, *other));
  // The order is strict: an object is not over itself, which fits a button whose own image takes
  // touches and still gets its press.
  EXPECT_FALSE(tv::TouchHit::DrawnOver(*a, *a));
}

TEST_F(TouchHitTest, EveryOperationThatStartsWithAPressIsStoppedByACover) {
  auto* toggle = Rect("Toggle", canvas, {200, 0}, {40, 40})->AddComponent<tv::Toggle>();
  auto* slider = Rect("Slider", canvas, {-200, 0}, {200, 30})->AddComponent<tv::Slider>();
  auto* field = Rect("Field", canvas, {0, 200}, {300, 40})->AddComponent<tv::InputField>();
  std::string submitted;
  field->onEndEdit.AddListener([&](const std::string& text) { submitted = text; });
  int releases = 0;
  button->onPressUp.AddListener([&] { ++releases; });
  const auto pressEach = [&] {
    tv::Input::Click(*button);
    tv::Input::Click(*toggle);
    tv::Input::SetValue(*slider, 0.5f);
    tv::Input::Type(*field, "abc");
    tv::Input::Submit(*field);
  };

  tv::Input::PressDown(*button);  // a hold begun before the window came
  // Spans x from -360 to 360 and y from -640 to 640, so the middles of all four controls lie under
  // it.
  tv::Image* window = Cover("Window", canvas, {0, 0}, {720, 1280});
  tv::Input::PressUp(*button);
  EXPECT_EQ(releases, 1) << "a hold always ends";
  // The release also completes the click, although the window covers the button by then: the cover
  // is tested when a press begins, not when it ends.
  EXPECT_EQ(clicks, 1);
  tv::Input::PressDown(*button);
  EXPECT_FALSE(button->isPressed());
  pressEach();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(submitted, "");

  // The same five calls now take effect, which shows that the window alone had stopped them.
  window->gameObject().SetActive(false);
  pressEach();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(submitted, "abc");
}

}  // namespace
