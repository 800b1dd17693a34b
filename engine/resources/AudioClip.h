#pragma once
// Audio clips are known by resource path ("SOUND/" + effect name, "BGM/" + track number).
// Headless, a clip is its path and length; content registers the clips it supplies.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace tv {

struct AudioClip {
  std::string path;
  float length = 1.0f;  // seconds at pitch 1
};

namespace AudioClips {
void Register(std::string path, float lengthSeconds = 1.0f);
bool Has(std::string_view path);
std::vector<std::string> Paths();  // sorted
void Clear();                      // for tests
}  // namespace AudioClips

template <>
struct ResourceLoader<AudioClip> {
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
};

}  // namespace tv
