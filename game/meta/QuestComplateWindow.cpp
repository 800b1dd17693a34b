#include "game/meta/QuestComplateWindow.h"

#include <vector>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/shell/ClearRewardSlot.h"

void QuestComplateWindow::OnActive(std::string_view txt) {
  if (tv::Text* title = TitleText.Get()) title->text = std::string(txt);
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
  tv::GameObject* slot = tv::Templates::Instantiate(ResultSlotItemPrefab, parent->transform().position(),
                                                    tv::Quaternion::identity(), parent);
  if (!slot) return nullptr;
  ClearRewardSlot* reward = slot->GetComponent<ClearRewardSlot>();
  if (!reward) tv::Log::Error("QuestComplateWindow: the slot template carries no reward slot");
  return reward;
}

void QuestComplateWindow::OnCloseClick() {
  if (tv::GameObject* parent = ResultSlotItem.Get()) {
    // A copy: destroying unlists the child from its parent at once.
    const std::vector<tv::GameObject*> slots = parent->children();
    for (tv::GameObject* slot : slots) tv::Destroy(slot);
  }
  gameObject().SetActive(false);
}
