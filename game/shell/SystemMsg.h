#pragma once
// One toast row: a message and, for rewards, a reward slot (hidden in the template).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class ClearRewardSlot;

class SystemMsg : public tv::Component {
 public:
  tv::Handle<tv::Text> MsgText;
  tv::Handle<ClearRewardSlot> Itemslot;

  void SetMsg(const std::string& msg);
  void SetMsg(const std::string& msg, tv::Color color);
  // Shows the row's reward slot and returns it (nullptr when the row has none).
  ClearRewardSlot* GetItemSlot();
  // Only shows the slot.
  void ItemImage();
};
