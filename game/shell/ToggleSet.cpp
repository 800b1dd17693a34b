/*
 * Hides all pages before showing one, so an index outside the list leaves none shown.
 */
#include "game/shell/ToggleSet.h"

void ToggleSet::OnClick(int index) {
  for (const auto& page : OpenWindowList)
    if (page) page->SetActive(false);
  if (index >= 0 && static_cast<size_t>(index) < OpenWindowList.size())
    if (tv::GameObject* page = OpenWindowList[static_cast<size_t>(index)].Get()) page->SetActive(true);
}
