/*
 * Hands the refresh to the current hero through HpFullRefresh(false).
 */
#include "game/meta/HeroHp.h"

#include "game/battle/Playermovement.h"

namespace hero_hp {

void RefreshMaximum() {
  if (Playermovement* hero = Playermovement::current.Get()) hero->HpFullRefresh(false);
}

}  // namespace hero_hp
