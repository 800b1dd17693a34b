/*
 * Serves texts by path from a process-wide cache and reads the data folder only on a miss.
 * Registered texts sit in the same cache, so they win over a file of the same path. A failed read
 * is not cached: a later Load tries the disk again, though the log line is not repeated.
 */
#include "engine/resources/TextAsset.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/resources/Registry.h"

namespace tv {

namespace {
detail::PathRegistry<TextAsset>& Registry() {
  static detail::PathRegistry<TextAsset> registry;
  return registry;
}

std::shared_ptr<const TextAsset> ReadFromDataFolder(std::string_view path) {
  // Paths stay inside the data folder: no absolute paths and no climbing out with "..".
  const std::filesystem::path relative(path);
  if (relative.empty() || relative.is_absolute()) return nullptr;
  // Whole components are compared, so "a/../b" is refused even though it would stay inside, while
  // "a..b/c" passes.
  for (const auto& part : relative)
    if (part == "..") return nullptr;
  std::ifstream in(Resources::DataPath(path), std::ios::binary);
  if (!in) return nullptr;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(text)});
}
}  // namespace

void TextAssets::Register(std::string path, std::string text) {
  auto asset = std::make_shared<TextAsset>(TextAsset{path, std::move(text)});
  Registry().Put(std::move(path), std::move(asset));
}

void TextAssets::Clear() { Registry().Clear(); }

std::shared_ptr<const TextAsset> ResourceLoader<TextAsset>::Load(std::string_view path) {
  if (auto cached = Registry().Find(path)) return cached;
  auto loaded = ReadFromDataFolder(path);
  if (!loaded) {
    Resources::ReportMissing(path);
    return nullptr;
  }
  // From here on loads return this text even if the file changes, until Clear or Register.
  Registry().Put(std::string(path), loaded);
  return loaded;
}

}  // namespace tv
