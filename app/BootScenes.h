#pragma once
// Which scenes the runner boots, and the status line it prints.
#include <string>

namespace tolvarin {

void RegisterBootScenes();
std::string FirstSceneName();
// What the top bar shows, as one line (empty while no game scene is up).
std::string GameStatusLine();

}  // namespace tolvarin
