#pragma once
// Sprites are known by resource path ("EquipIcon/0/3", "SkillIcon/7"). Headless, a sprite is its
// path and pixel size; content registers the paths it supplies, and a load of any other path is
// absent (and logged once).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace tv {

struct Sprite {
  std::string path;
  int width = 0, height = 0;
};

namespace Sprites {
void Register(std::string path, int width = 64, int height = 64);
bool Has(std::string_view path);
std::vector<std::string> Paths();  // sorted
void Clear();                      // for tests
}  // namespace Sprites

template <>
struct ResourceLoader<Sprite> {
  static std::shared_ptr<const Sprite> Load(std::string_view path);
};

}  // namespace tv
