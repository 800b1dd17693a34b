/*
 * Copies the red-gem text to the label, or leaves it alone if the data or the label is missing.
 */
#include "game/shell/HeroWindow.h"

#include "game/state/PlayDataManager.h"

void HeroWindow::WindowRefresh() {
  PlayDataManager* data = PlayDataManager::current.Get();
  tv::Text* label = RedGemText.Get();
  if (data && label) label->text = data->GetRedGemText();
}
