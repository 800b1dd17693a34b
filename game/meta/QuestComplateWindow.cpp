/*
 * Fills, shows and empties the completion window. Slots may be added before OnActive, as the quest
 * bar does, because OnActive leaves them alone; only OnCloseClick removes them, so each use has to
 * end with it.
 */
#include "game/meta/QuestComplateWindow.h"

#include <vector>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/shell/ClearRewardSlot.h"

void QuestComplateWindow::OnActive(std::string_view txt) {
  if (tv::Text* title = TitleText.Get()) title->text = std::string(txt);
  // Clears what an earlier use left in the second line; a caller that wants text there must set it
  // after OnActive.
  TimeTextSetting("");
  gameObject().SetActive(true);
}

void QuestComplateWindow::TimeTextSetting(std::string_view time) {
  if (tv::Text* line = TimeText.Get()) line->text = std::string(time);
}

ClearRewardSlot* QuestComplateWindow::AddReward() {
  tv::GameObject* parent = ResultSlotItem.Get();
  if (!parent) {
    tv::Log::Error("QuestComplateWindow: no slot parent; the reward slot is not shown");
    return nullptr;
  }
  tv::GameObject* slot = tv::Templates::Instantiate(ResultSlotItemPrefab, tv::Vector3::zero(),
                                                    tv::Quaternion::identity(), parent);
  if (!slot) return nullptr;
  auto* reward = slot->GetComponent<ClearRewardSlot>();
  // The slot object stays under the parent even then, and goes with the others in OnCloseClick.
  if (!reward) tv::Log::Error("QuestComplateWindow: the slot template \"" + ResultSlotItemPrefab + "\" has no reward slot");
  return reward;
}

void QuestComplateWindow::OnCloseClick() {
  if (tv::GameObject* parent = ResultSlotItem.Get()) {
    const std::vector<tv::GameObject*> slots = parent->children();  // destroying unlists them
    for (tv::GameObject* slot : slots) tv::Destroy(slot);
  }
  gameObject().SetActive(false);
}
