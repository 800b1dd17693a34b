#pragma once
// The index by which reward lists, reward icons and reward toasts name a countable resource:
// 0 gem, 1 gold, 2 clover, 3 red gem, 4 enhancement stone, 5 skill book, 6 soul stone,
// 7 experience, 8 energy, 9 dungeon pass, 10 devil ticket, 11 duel ticket.
#include "engine/math/Color.h"

namespace ResourceKind {
inline constexpr int kGem = 0;
inline constexpr int kCount = 12;

// The message naming the resource, or -1 outside 0..11.
int NameMessage(int index);
// The colour of its reward toast; white outside 0..11.
tv::Color ToastColor(int index);
}  // namespace ResourceKind
