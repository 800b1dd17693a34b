#pragma once
// The battle scene's stage selection and result windows: the chapter window and the HUD's two
// entry buttons, the dungeon menu's field dungeon, soul tower and demon hunt windows, the stage
// result window and the demon hunt's result.
#include "engine/core/GameObject.h"

class DemonResultWindow;
class ResultWindow;
class Roulette;

namespace stage_select {

// Needs the stage's HUD (its "BtnHide" group takes the entry buttons); `dungeonMenu` is the
// dungeon menu window the three dungeon windows are laid into (the entry button opens it too).
void BuildStageSelection(tv::GameObject* canvas, tv::GameObject* dungeonMenu);
// The result window, handing soul-tower clears to `roulette`, and the demon hunt's result on
// the stage event window group.
ResultWindow* BuildResultWindows(tv::GameObject* canvas, Roulette* roulette);
// The demon hunt's result, laid into the stage event windows' "DemonResultWindow" (part of
// BuildResultWindows); none, logged, without that window.
DemonResultWindow* BuildDemonResultWindow(tv::GameObject* canvas);

}  // namespace stage_select
