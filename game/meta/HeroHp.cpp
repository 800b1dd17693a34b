#include "game/meta/HeroHp.h"

namespace hero_hp {

// The hero component arrives with the stage play; until then no hero exists to refresh.
void RefreshMaximum() {}

}  // namespace hero_hp
