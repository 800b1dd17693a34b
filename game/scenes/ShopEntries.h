#pragma once
// The buttons that open the shop on one of its tabs: the shop's menu entry on the boxes, the
// mission pass's shop button on the packs and passes, the top bar's gem figure on the gems.
#include <vector>

#include "engine/core/GameObject.h"

class ShopWindow;

namespace shop_entries {

struct Places {
  tv::GameObject* menuEntry;                // the shop's entry of the bottom menu
  tv::GameObject* gemFigure;                // the top bar's gem count
  tv::GameObject* passWindow;               // the mission pass's menu window
  std::vector<tv::GameObject*> menuWindows;  // every menu window, the shop's among them
};

void BindShopEntries(ShopWindow* shop, const Places& places);

}  // namespace shop_entries
