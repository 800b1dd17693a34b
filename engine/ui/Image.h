#pragma once
// A picture on the UI: a sprite, a tint, an optional material, and a fill amount for bars and
// cooldown overlays. The fill amount always lies in 0..1.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"

namespace tv {

class Image : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::white();
  // Shared: every image that holds the same material changes with it.
  std::shared_ptr<Material> material;
  // Whether the image takes touches: a press aimed at a control it is drawn over, at the
  // control's place, lands on it instead (TouchHit.h). Off unless the scene sets it where a
  // player cannot reach what lies behind (a lock, a window's backing): most images are icons,
  // markers, bars and frames drawn over their own controls, and a press must go through them.
  bool raycastTarget = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number leaves the fill as it was.
  void SetFillAmount(float amount);

  // The sprite's resource path, or "" without a sprite.
  std::string spritePath() const { return sprite ? sprite->path : std::string(); }
  // Loads the sprite by resource path; a missing path clears the sprite and returns false.
  bool LoadSprite(std::string_view path);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace tv
