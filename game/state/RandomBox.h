#pragma once
// Random-box odds. A draw picks a band of four neighbouring item indexes with a roll over
// 10,000 on a ladder chosen by the box tier, then the item inside the band with a roll over 100.
// Higher indexes are the higher grades, so the ladders make them rare; the tier grows with the
// gems ever spent.
namespace RandomBox {

inline constexpr int kTierCount = 5;

// Box tier 0..4 from the gems ever spent.
int TierOfSpentGems(int spent);
// The first index of the band that roll r (0..9999) falls in at `tier`.
int EquipBandFirst(int tier, int r);
int SkillBandFirst(int tier, int r);
int PetBandFirst(int tier, int r);
// The pick inside a band from roll p (0..99): equipment 1..4 (the band's top index 10 %, the
// next two 15 % each, the lowest 60 %), skills and pets 0..3 at 25 % each.
int EquipPick(int p);
int ZeroPick(int p);

}  // namespace RandomBox
