/*
 * Activates one object of a set and deactivates the rest, for the camera targets and the preview
 * models. CatSetting hides every model before checking the index, so an invalid one leaves none
 * showing.
 */
#include "game/meta/SkinShop.h"

void SkinShop::ShowTarget(int shown) {
  for (int i = 0; i < 2; ++i)
    if (tv::GameObject* target = CamTarget[i].Get()) target->SetActive(i == shown);
}

tv::Animator* CatEquip::CatSetting(int index) {
  for (const auto& model : obj)
    if (tv::GameObject* o = model.Get()) o->SetActive(false);
  if (index < 0 || index >= static_cast<int>(obj.size())) return nullptr;
  tv::GameObject* chosen = obj[static_cast<size_t>(index)].Get();
  if (!chosen) return nullptr;
  chosen->SetActive(true);
  return chosen->GetComponent<tv::Animator>();
}
