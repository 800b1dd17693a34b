#pragma once
// The game's three scenes: the boot scene the program opens first, the sign-in scene "0.Logo"
// and the battle scene "1.Game".
#include <string>

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kLogoSceneName = "0.Logo";
inline constexpr const char* kGameSceneName = "1.Game";

// Registers the three scene builders and the templates and content they use.
void RegisterGameScenes();

// What the top bar shows, on one line: gold, gems, clover, level and the stage being played;
// empty while no battle scene is up.
std::string StatusLine();
