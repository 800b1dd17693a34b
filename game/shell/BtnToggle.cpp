/*
 * Keeps marker and flag in step: enabling, setting and clicking all end in ShowMarker, which
 * copies IsActive to the marker.
 */
#include "game/shell/BtnToggle.h"

void BtnToggle::OnEnable() { ShowMarker(); }

void BtnToggle::ActiveSetting(bool isactive) {
  IsActive = isactive;
  ShowMarker();
}

bool BtnToggle::OnClick() {
  IsActive = !IsActive;
  ShowMarker();
  return IsActive;
}

void BtnToggle::ShowMarker() {
  if (tv::GameObject* marker = ActiveObj.Get()) marker->SetActive(IsActive);
}
