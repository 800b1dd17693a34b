#pragma once
// The bottom menu's next-unlock indicator: the icon and name of the next menu entry to open.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LockMainBtnImage : public tv::Component {
 public:
  tv::Handle<tv::Text> lvText;
  tv::Handle<tv::Text> NameText;
  tv::Handle<tv::Image> IconImage;
  std::vector<std::shared_ptr<const tv::Sprite>> IconArray;  // one icon per unlock step 0..9

  // Shows unlock step `step` (0..9); another step only clears the level text and leaves the
  // name as it was.
  void OnRefresh(int step);

  // The message naming unlock step `step`, or -1 for a step without one.
  static int StepMessage(int step);
};
