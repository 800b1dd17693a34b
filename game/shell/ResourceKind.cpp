#include "game/shell/ResourceKind.h"

#include <array>

namespace ResourceKind {
namespace {
struct Kind {
  int nameMessage;
  tv::Color color;
};
constexpr std::array<Kind, kCount> kKinds = {{
    {1000, tv::Color::cyan()},    // gem
    {1147, tv::Color::yellow()},  // gold
    {1065, tv::Color::green()},   // clover
    {831, tv::Color::green()},    // red gem
    {1148, tv::Color::green()},   // enhancement stone
    {1149, tv::Color::cyan()},    // skill book
    {1150, tv::Color::cyan()},    // soul stone
    {1001, tv::Color::green()},   // experience
    {1151, tv::Color::yellow()},  // energy
    {1152, tv::Color::green()},   // dungeon pass
    {1153, tv::Color::red()},     // devil ticket
    {1154, tv::Color::red()},     // duel ticket
}};
bool Known(int index) { return index >= 0 && index < kCount; }
}  // namespace

int NameMessage(int index) { return Known(index) ? kKinds[static_cast<size_t>(index)].nameMessage : -1; }
tv::Color ToastColor(int index) { return Known(index) ? kKinds[static_cast<size_t>(index)].color : tv::Color::white(); }
}  // namespace ResourceKind
