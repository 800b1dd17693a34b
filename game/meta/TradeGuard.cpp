#include "game/meta/TradeGuard.h"

#include "game/state/PlayDataManager.h"

namespace trade_guard {

bool GroupsPass(bool doubleGroup, std::initializer_list<int> groups) {
  bool pass = true;
  if (doubleGroup && !PlayDataManager::IsGoodsDoubleDataAll()) pass = false;
  for (const int group : groups)
    if (!PlayDataManager::IsGoodsIntDataAll(group)) pass = false;
  return pass;
}

}  // namespace trade_guard
