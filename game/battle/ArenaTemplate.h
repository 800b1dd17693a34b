#pragma once
// The arena opponent's template: the object the arena stage instantiates for each duel.
namespace arena {

inline constexpr const char* kOpponentTemplate = "Char/PVPPlayer";
inline constexpr int kOpponentEffects = 13;  // skill animations play effects 0 to 12
inline constexpr float kOpponentSpeed = 3.5f;  // as fast as the hero

// Registers the template (idempotent): tag "Enemy" (the hero hunts it), navigation agent, hit
// points, the opponent component with its nameplate and its skill particle effects.
void RegisterOpponentTemplate();

}  // namespace arena
