#include "engine/resources/AudioClip.h"

#include "engine/resources/Registry.h"

namespace tv {

namespace {
detail::PathRegistry<AudioClip>& Registry() {
  static detail::PathRegistry<AudioClip> registry;
  return registry;
}
}  // namespace

void AudioClips::Register(std::string path, float lengthSeconds) {
  // A negative or unknown length is taken as 0: such a clip ends at the next audio step.
  if (!(lengthSeconds > 0.0f)) lengthSeconds = 0.0f;
  auto clip = std::make_shared<AudioClip>(AudioClip{path, lengthSeconds});
  Registry().Put(std::move(path), std::move(clip));
}
bool AudioClips::Has(std::string_view path) { return Registry().Find(path) != nullptr; }
std::vector<std::string> AudioClips::Paths() { return Registry().Paths(); }
void AudioClips::Clear() { Registry().Clear(); }

std::shared_ptr<const AudioClip> ResourceLoader<AudioClip>::Load(std::string_view path) {
  auto clip = Registry().Find(path);
  if (!clip) Resources::ReportMissing(path);
  return clip;
}

}  // namespace tv
