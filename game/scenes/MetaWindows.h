#pragma once
// The progression layer's windows in the battle scene that stand on their own: the roulette a
// soul-tower clear opens and the price ticker screen. Both are built hidden.
#include "engine/core/GameObject.h"

class Roulette;
class SoloManager;

namespace meta_layer {

// The roulette window: the wheel with its eight segments and the spin button.
Roulette* BuildRoulette(tv::GameObject* canvas);
// The ticker screen: eight coin rows in a toggle group, the balances, the buy and sell panels.
SoloManager* BuildPriceTicker(tv::GameObject* canvas);

}  // namespace meta_layer
