#pragma once
// Content by resource path: where the data folder is, and typed loads that give an absent value
// for a path that has nothing behind it. Each kind of resource brings a ResourceLoader
// specialisation in its own header (Sprite.h, AudioClip.h, the animation controller, templates).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace tv {

class GameObject;

template <class T>
struct ResourceLoader;  // specialised per resource kind

namespace Resources {

// The data folder: $TOLVARIN_DATA_DIR when set, else the source tree's data folder compiled into
// the build (when it exists), else ./data; `relative` is appended.
std::filesystem::path DataPath(std::string_view relative = {});

template <class T>
auto Load(std::string_view path) {
  return ResourceLoader<T>::Load(path);
}

// The whole text of a data file (`relative` under DataPath), or none when it cannot be read.
std::optional<std::string> LoadText(std::string_view relative);

// Logs "Resource not found: <path>" the first time a path is reported missing in this process
// (a missing icon asked for every frame logs one line, not thousands).
void ReportMissing(std::string_view path);
// For a family of paths that content may leave empty on purpose (icons drawn only where
// pictures exist): logs "Resource not found: <prefix>... (reported once for the whole family)"
// the first time any path of the family is reported, and nothing for the others.
void ReportMissingFamily(std::string_view prefix);
// Forgets which missing paths were logged (for tests).
void ResetMissingReports();

}  // namespace Resources

// A template found by path; instantiate it as often as needed.
struct TemplateRef {
  std::string path;
  GameObject* Instantiate(Vector3 position = Vector3::zero(), Quaternion rotation = Quaternion::identity(),
                          GameObject* parent = nullptr) const;
};

template <>
struct ResourceLoader<TemplateRef> {
  static std::optional<TemplateRef> Load(std::string_view path);
};

}  // namespace tv
