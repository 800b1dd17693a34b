/*
 * Keeps registered sprites in one process-wide registry. Has only looks, while Load also reports a
 * path that has nothing behind it, so probing with Has leaves no log line.
 */
#include "engine/resources/Sprite.h"

#include "engine/resources/Registry.h"

namespace tv {

namespace {
detail::PathRegistry<Sprite>& Registry() {
  static detail::PathRegistry<Sprite> registry;
  return registry;
}
}  // namespace

void Sprites::Register(std::string path, int width, int height) {
  // The path is copied here because the next line moves it into the key.
  auto sprite = std::make_shared<Sprite>(Sprite{path, width, height});
  Registry().Put(std::move(path), std::move(sprite));
}
bool Sprites::Has(std::string_view path) { return Registry().Find(path) != nullptr; }
std::vector<std::string> Sprites::Paths() { return Registry().Paths(); }
void Sprites::Clear() { Registry().Clear(); }

std::shared_ptr<const Sprite> ResourceLoader<Sprite>::Load(std::string_view path) {
  auto sprite = Registry().Find(path);
  if (!sprite) Resources::ReportMissing(path);
  return sprite;
}

}  // namespace tv
