/*
 * Stores a clamped fill amount and replaces the sprite with the loader's result, null included.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace tv {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = Mathf::Clamp01(amount);
}

bool Image::LoadSprite(std::string_view path) {
  sprite = Resources::Load<Sprite>(path);
  return sprite != nullptr;
}

}  // namespace tv
