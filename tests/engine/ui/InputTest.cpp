/*
 * Drives the input layer the way a player would and checks what components and listeners receive.
 * Drag calls go to an object and reach its receiver or a parent's, while back key and pointer
 * presses wait for the next frame. Runtime steps therefore matter: a joystick reports once per
 * step while held, and a press is readable for exactly one step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Drag.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"

namespace {

// Two steps at one position give two equal values, the step beyond the rim gives a third, and the
// release adds a single zero. The two steps after the release add nothing, so four values are
// expected in all.
TEST(JoystickValue, ReportsEveryFrameWhileDraggedAndZeroOnceOnRelease) {
  tv::Runtime rt;
  auto* stick = tv::GameObject::Create("stick")->AddComponent<tv::Joystick>();
  std::vector<tv::Vector2> values;
  int begins = 0, ends = 0;
  stick->onValueChanged.AddListener([&](tv::Vector2 v) { values.push_back(v); });
  stick->onDragBegin.AddListener([&] { ++begins; });
  stick->onDragEnd.AddListener([&] {
    ++ends;
    EXPECT_EQ(values.back(), tv::Vector2::zero());  // the spring-back value comes first
  });

  auto& obj = stick->gameObject();
  tv::Input::BeginDrag(obj, {500, 300});
  // The stick has moved 50 from where the drag began, and the default radius makes that a value of
  // 0.5.
  tv::Input::Drag(obj, {550, 300});
  rt.Step();
  rt.Step();
  // The offset (300, 400) has length 500. It is cut to length 1 with its direction kept, giving
  // (0.6, 0.8).
  tv::Input::Drag(obj, {500 + 300, 300 + 400});  // far beyond the rim
  rt.Step();
  tv::Input::EndDrag(obj, {800, 700});
  rt.Step();
  rt.Step();

  ASSERT_EQ(values.size(), 4u);
  EXPECT_FLOAT_EQ(values[0].x, 0.5f);
  EXPECT_EQ(values[1], values[0]);
  EXPECT_NEAR(values[2].magnitude(), 1.0f, 1e-6);
  EXPECT_NEAR(values[2].x, 0.6f, 1e-6);
  EXPECT_NEAR(values[2].y, 0.8f, 1e-6);
  EXPECT_EQ(values[3], tv::Vector2::zero());
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
}

TEST(JoystickValue, DeadZoneAndLengthBound) {
  tv::Runtime rt;
  auto* stick = tv::GameObject::Create("stick")->AddComponent<tv::Joystick>();
  stick->radius = 100.0f;
  stick->deadZone = 0.2f;
  struct Case {
    tv::Vector2 offset;
    float length;
  };
  // Lengths beyond the dead zone are rescaled so that the value rises from zero without a jump. An
  // offset of 60 is 0.6 of the radius, and (0.6 - 0.2) / (1 - 0.2) = 0.5. An offset of 20 is
  // exactly on the dead zone and still gives zero.
  const Case cases[] = {{{10, 0}, 0.0f}, {{20, 0}, 0.0f}, {{60, 0}, 0.5f}, {{0, -100}, 1.0f}, {{0, 1000}, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(stick->ValueFor(c.offset).magnitude(), c.length, 1e-6) << c.offset.x;
  // A stick without a radius gives zero instead of dividing by it.
  stick->radius = 0.0f;
  EXPECT_EQ(stick->ValueFor({5, 5}), tv::Vector2::zero());
}

TEST(JoystickValue, HidingTheStickMidDragSpringsBack) {
  tv::Runtime rt;
  auto* stick = tv::GameObject::Create("stick")->AddComponent<tv::Joystick>();
  int ends = 0;
  // Starts at a value the stick cannot report, so the zero below must have come from an event.
  tv::Vector2 last{9, 9};
  stick->onValueChanged.AddListener([&](tv::Vector2 v) { last = v; });
  stick->onDragEnd.AddListener([&] { ++ends; });
  tv::Input::BeginDrag(stick->gameObject(), {0, 0});
  tv::Input::Drag(stick->gameObject(), {0, 50});
  // Hiding ends the drag inside this call, before any frame step. The late EndDrag further down
  // finds no running drag and must not send a second end.
  stick->gameObject().SetActive(false);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(last, tv::Vector2::zero());
  rt.Step();
  tv::Input::EndDrag(stick->gameObject(), {0, 50});
  EXPECT_EQ(ends, 1);
}

// Delta is measured from the previous event, not from the press: (110, 20) - (10, 10) = (100, 10),
// then (120, 20) - (110, 20) = (10, 0). The press position stays the same until the drag ends.
TEST(DragEvents, PositionsDeltasAndBubblingToParent) {
  tv::Runtime rt;
  auto* area = tv::GameObject::Create("area");
  auto* trigger = area->AddComponent<tv::DragTrigger>();
  auto* child = tv::GameObject::Create("label", area);  // no receiver of its own
  std::vector<tv::PointerEventData> events;
  trigger->onBeginDrag.AddListener([&](const tv::PointerEventData& d) { events.push_back(d); });
  trigger->onDrag.AddListener([&](const tv::PointerEventData& d) { events.push_back(d); });
  trigger->onEndDrag.AddListener([&](const tv::PointerEventData& d) { events.push_back(d); });
  tv::Input::BeginDrag(*child, {10, 10});
  tv::Input::Drag(*child, {110, 20});
  tv::Input::EndDrag(*child, {120, 20});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].position, (tv::Vector2{110, 20}));
  EXPECT_EQ(events[1].delta, (tv::Vector2{100, 10}));
  EXPECT_EQ(events[2].delta, (tv::Vector2{10, 0}));
  EXPECT_EQ(events[2].pressPosition, (tv::Vector2{10, 10}));
  tv::Input::Drag(*child, {0, 0});  // no drag running: nothing
  EXPECT_EQ(events.size(), 3u);
}

TEST(BackKey, ReadableDuringTheWholeNextFrameOnly) {
  tv::Runtime rt;
  // Records the key in both update phases, so a press cleared between Update and LateUpdate would
  // show up as a difference.
  struct Reader : tv::Component {
    std::vector<int> updates, lates;
    void Update() override { updates.push_back(tv::Input::GetKeyDown(tv::KeyCode::Escape)); }
    void LateUpdate() override { lates.push_back(tv::Input::GetKeyDown(tv::KeyCode::Escape)); }
  };
  auto* reader = tv::GameObject::Create("r")->AddComponent<Reader>();
  rt.Step();
  // Pressed between two frames, so of the three recorded frames only the second sees it.
  tv::Input::PressBack();
  EXPECT_FALSE(tv::Input::GetKeyDown(tv::KeyCode::Escape));  // not before its frame
  rt.Step();
  rt.Step();
  EXPECT_EQ(reader->updates, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(reader->lates, (std::vector<int>{0, 1, 0}));
}

// The first runtime ends before it has stepped, so both presses are still waiting at that moment.
// The next runtime's first frame must not receive them.
TEST(BackKey, PressDoesNotLeakIntoTheNextRuntime) {
  {
    tv::Runtime rt;
    tv::Input::PressBack();
    tv::Input::PressPointer({4, 5});
  }
  tv::Runtime rt;
  rt.Step();
  EXPECT_FALSE(tv::Input::GetKeyDown(tv::KeyCode::Escape));
  EXPECT_FALSE(tv::Input::GetMouseButtonDown(0));
}

// The press becomes readable with the first step, together with its position, and is gone after
// the second.
TEST(Pointer, DownForOneFrameAtItsPosition) {
  tv::Runtime rt;
  tv::Input::PressPointer({40, 60});
  rt.Step();
  EXPECT_TRUE(tv::Input::GetMouseButtonDown(0));
  EXPECT_EQ(tv::Input::mousePosition(), (tv::Vector2{40, 60}));
  rt.Step();
  EXPECT_FALSE(tv::Input::GetMouseButtonDown(0));
}

}  // namespace
