#pragma once
// A text file of the data folder, loaded by its path relative to that folder ("maps/Forest/0.json").
// Loads are cached for the process; a missing or unreadable file gives nullptr and one log line.
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace tv {

struct TextAsset {
  std::string path;
  std::string text;
};

namespace TextAssets {
// Content supplied without a file (tests, built-in data); replaces what a path held.
void Register(std::string path, std::string text);
void Clear();  // forgets registered and cached texts (for tests)
}  // namespace TextAssets

template <>
struct ResourceLoader<TextAsset> {
  static std::shared_ptr<const TextAsset> Load(std::string_view path);
};

}  // namespace tv
