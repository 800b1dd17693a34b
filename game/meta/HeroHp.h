#pragma once
// After a hit-point stat rises, the hero's maximum hit points are read again from the stats;
// the current hit points stay (cut to the new maximum). Nothing happens while no hero exists.
namespace hero_hp {
void RefreshMaximum();
}  // namespace hero_hp
