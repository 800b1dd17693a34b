/*
 * Adds a minute through a repeating timer whose first call comes after a full minute.
 */
#include "game/shell/TimeManager.h"

#include "game/state/PlayDataManager.h"

void TimeManager::Awake() { InvokeRepeating("AddTimeMin", kMinute, kMinute, [this] { AddTimeMin(); }); }

void TimeManager::AddTimeMin() { PlayDataManager::AddPlayTime(); }
