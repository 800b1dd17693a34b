#include "game/state/ImageManager.h"

#include "base/Log.h"
#include "engine/resources/Resources.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kSoulStoneKind = 6;

ImageManager::SpriteRef LoadSprite(const std::string& path) { return tv::Resources::Load<tv::Sprite>(path); }

// Content supplies pictures for only some icons of these families, by design; the rest show
// their stand-in, so one line says so for the family rather than one per icon.
ImageManager::SpriteRef LoadIcon(std::string_view family, const std::string& rest) {
  const std::string path = std::string(family) + rest;
  if (!tv::Sprites::Has(path)) {
    tv::Resources::ReportMissingFamily(family);
    return nullptr;
  }
  return LoadSprite(path);
}

// An index outside a scene array is a caller's fault; the placeholder keeps the screen alive.
ImageManager::SpriteRef Element(const std::vector<ImageManager::SpriteRef>& array, int index, const char* what,
                                const ImageManager::SpriteRef& fallback) {
  if (index >= 0 && static_cast<size_t>(index) < array.size()) return array[static_cast<size_t>(index)];
  tv::Log::Warning(std::string("ImageManager: no ") + what + " icon " + tv::text::FormatInt(index));
  return fallback;
}

}  // namespace

void ImageManager::Awake() { current.Claim(this, "Not Single ImageManager"); }

ImageManager::SpriteRef ImageManager::GetGoldImage(int index) const {
  return Element(GoldImage, index, "resource", NullImage);
}

ImageManager::SpriteRef ImageManager::GetItemImage(int index) const {
  return Element(ItemImageArray, index, "item", NullImage);
}

ImageManager::SpriteRef ImageManager::GetEquipImage(int type, int index) const {
  SpriteRef sprite = LoadIcon("EquipIcon/", tv::text::FormatInt(type) + "/" + tv::text::FormatInt(index));
  return sprite ? sprite : NullImage;
}

ImageManager::SpriteRef ImageManager::GetSkillImage(int index) const {
  SpriteRef sprite = LoadIcon("SkillIcon/", tv::text::FormatInt(index));
  return sprite ? sprite : NullImage;
}

ImageManager::SpriteRef ImageManager::GetRelicsImage(int index) const {
  SpriteRef sprite = LoadSprite("RelicsIcon/" + tv::text::FormatInt(index));
  return sprite ? sprite : NullImage;
}

ImageManager::SpriteRef ImageManager::GetPetImage(int index) const {
  // An empty pet slot (-1) has no pet to look up: it shows the fallback straight away.
  if (index < 0) return GetGoldImage(kSoulStoneKind);
  SpriteRef sprite = LoadIcon("Pet/Icon/", tv::text::FormatInt(index));
  return sprite ? sprite : GetGoldImage(kSoulStoneKind);
}

ImageManager::SpriteRef ImageManager::GetGradeFrameImage(const std::string& index) const {
  return LoadIcon("Grade/", index);
}

ImageManager::SpriteRef ImageManager::GetSkinImageSprite(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < SkinImageArray.size()) return SkinImageArray[static_cast<size_t>(index)];
  if (SkinImageArray.empty()) return NullImage;
  return SkinImageArray.front();
}
