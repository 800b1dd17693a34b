#pragma once
// The completion window: a title, an optional second line and one reward slot per granted
// item. The quest bar and the offline-time reward window each hold an instance of their own.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class ClearRewardSlot;

class QuestComplateWindow : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::GameObject> ResultSlotItem;  // the slots are created under it
  std::string ResultSlotItemPrefab;           // template path of one slot (carries ClearRewardSlot)
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> TimeText;  // may be absent

  // Sets the title, empties the second line and shows the window.
  void OnActive(std::string_view txt);
  // Sets the second line when the window has one.
  void TimeTextSetting(std::string_view time);
  // A new slot under ResultSlotItem for the caller to fill; nullptr (logged) when none can be made.
  ClearRewardSlot* AddReward();
  // Destroys every slot and hides the window.
  void OnCloseClick();
};
