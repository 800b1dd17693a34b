#pragma once
// The completion window: a title, an optional second line for a time, and one reward slot per
// granted item. The quest bar fills and opens it on a claim; the offline-time reward window
// keeps an instance of its own.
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
  tv::Handle<tv::GameObject> ResultSlotItem;  // parent of the reward slots
  std::string ResultSlotItemPrefab;           // template path of a slot (carries ClearRewardSlot)
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> TimeText;  // may be absent

  // Sets the title, clears the time line and shows the window.
  void OnActive(std::string_view txt);
  void TimeTextSetting(std::string_view time);
  // A new slot for the caller to fill; nullptr (logged) when none could be made.
  ClearRewardSlot* AddReward();
  // Destroys every slot and hides the window.
  void OnCloseClick();
};
