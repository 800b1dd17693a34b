#pragma once
// The shop window (boxes, packs and passes, gems and the ticket shop), the mission-pass window,
// the buff panel of the lobby and the services behind them: the purchase receiver and the
// rewarded-ad manager.
#include "engine/core/GameObject.h"

class BattlePassWindow;
class GameMSWindow;
class GemShopWindow;
class IapManagerRecv;
class PackShopWindow;
class RandomBoxWindow;
class RewardAdManager;
class ShopWindow;
class AdsBuffUI;

namespace shop_layer {

struct ShopParts {
  ShopWindow* shop;
  RandomBoxWindow* boxes;
  PackShopWindow* packs;
  GemShopWindow* gems;
  GameMSWindow* tickets;
  IapManagerRecv* purchases;
};

// Lays the shop out inside `window` (hidden) with its three tabs.
ShopParts BuildShop(tv::GameObject* window);
// Lays the mission pass out inside `window`: the three track panels and their tab buttons.
BattlePassWindow* BuildBattlePass(tv::GameObject* window);
// The lobby's buff panel with the two buff-ad buttons, and the ad manager that serves them and
// the mission pass (its buff tab refresh goes to `packs`).
RewardAdManager* BuildAdsBuffs(tv::GameObject* canvas, PackShopWindow* packs);

}  // namespace shop_layer
