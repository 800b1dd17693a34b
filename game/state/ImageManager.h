#pragma once
// Icon lookup: the resource icons, item pictures, costume portraits and a placeholder are set
// in the scene; equipment, skill, relic, pet and grade-frame icons are loaded by resource path
// on every call (the resource layer keeps whatever cache it likes; this class keeps none).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Sprite.h"

class ImageManager : public tv::Component {
 public:
  using SpriteRef = std::shared_ptr<const tv::Sprite>;

  static inline tv::Current<ImageManager> current;

  // Set in the scene.
  std::vector<SpriteRef> ItemImageArray;
  std::vector<SpriteRef> GoldImage;  // one per ResourceKind 0..11
  SpriteRef NullImage;
  std::vector<SpriteRef> SkinImageArray;

  void Awake() override;

  SpriteRef GetGoldImage(int index) const;
  SpriteRef GetItemImage(int index) const;
  SpriteRef GetNullImage() const { return NullImage; }
  SpriteRef GetEquipImage(int type, int index) const;
  SpriteRef GetSkillImage(int index) const;
  SpriteRef GetRelicsImage(int index) const;
  // A missing pet icon shows the soul-stone icon.
  SpriteRef GetPetImage(int index) const;
  // No sprite when the frame is missing.
  SpriteRef GetGradeFrameImage(const std::string& index) const;
  // The first portrait for an index past the array.
  SpriteRef GetSkinImageSprite(int index) const;
};
