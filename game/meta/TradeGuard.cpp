/*
 * Combines PlayDataManager's check of the double group, when asked for, with its check of each
 * listed integer group; with neither requested the result is true.
 */
#include "game/meta/TradeGuard.h"

#include "game/state/PlayDataManager.h"

namespace trade_guard {

bool GroupsPass(bool doubleGroup, std::initializer_list<int> groups) {
  return GroupsPass(doubleGroup, std::span<const int>(groups.begin(), groups.size()));
}

bool GroupsPass(bool doubleGroup, std::span<const int> groups) {
  bool pass = true;
  if (doubleGroup && !PlayDataManager::IsGoodsDoubleDataAll()) pass = false;
  for (const int group : groups)
    if (!PlayDataManager::IsGoodsIntDataAll(group)) pass = false;
  return pass;
}

}  // namespace trade_guard
