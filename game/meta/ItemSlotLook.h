#pragma once
// What the equipment, skill and pet slots share when they draw: the grade frame, and the icon
// with the count gauge that tells whether the entry is owned and how many spare copies it has.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace item_slot_look {

// The frame sprite of a grade letter; an unknown letter leaves the frame empty.
void SetGradeFrame(const tv::Handle<tv::Image>& frame, const std::string& letter);

// Count -1 (never owned): the icon black and no gauge. Otherwise the icon white and the gauge
// at `count` out of `gaugeMax`, with the text "count/gaugeMax" (a count past the maximum keeps
// the gauge full and shows the real count).
void DrawCount(const tv::Handle<tv::Image>& icon, const tv::Handle<tv::Slider>& gauge,
               const tv::Handle<tv::Text>& countText, int count, int gaugeMax);

// Shows or hides the named child of `slot` when it exists.
void ShowChild(tv::GameObject& slot, const char* name, bool active);

}  // namespace item_slot_look
