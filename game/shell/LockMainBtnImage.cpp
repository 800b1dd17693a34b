/*
 * Turns an unlock step into an icon and a name for the menu's widgets.
 */
#include "game/shell/LockMainBtnImage.h"

#include <array>

#include "game/shell/ShellMsg.h"

int LockMainBtnImage::StepMessage(int step) {
  // Weapon, Skill, Shop, Reward, Dungeon, Mission Pass, Artifact, Friends, Devil, PVP.
  static constexpr std::array<int, 10> kMessages = {1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 156, 1109};
  // Step 8 gives 156 and step 9 gives 1109, while -1 and 10 both give -1.
  if (step < 0 || step >= static_cast<int>(kMessages.size())) return -1;
  return kMessages[static_cast<size_t>(step)];
}

void LockMainBtnImage::OnRefresh(int step) {
  if (tv::Text* level = lvText.Get()) level->text.clear();
  // Checked against the scene's own list, so a shorter list keeps the old icon while the name
  // still changes.
  if (step >= 0 && static_cast<size_t>(step) < IconArray.size())
    if (tv::Image* icon = IconImage.Get()) icon->sprite = IconArray[static_cast<size_t>(step)];
  const int message = StepMessage(step);
  if (message < 0) return;
  if (tv::Text* name = NameText.Get()) name->text = ShellMsg(message);
}
