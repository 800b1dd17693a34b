/*
 * Tests the stored quest index on enabling; reaching OpenIndex exactly is enough.
 */
#include "game/meta/QuestLockDisable.h"

#include "engine/core/GameObject.h"
#include "game/state/PlayDataManager.h"

void QuestLockDisable::OnEnable() {
  if (PlayDataManager::GetQuestId() >= OpenIndex) gameObject().SetActive(false);
}
