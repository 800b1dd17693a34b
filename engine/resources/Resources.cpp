/*
 * Resolves content paths to files and templates and logs missing ones without repeating itself.
 * The data root is worked out anew on each DataPath call, not cached. LoadText logs nothing on
 * failure, while loading a template reports a missing path. Reports share one mutex-guarded set of
 * keys, which grows until it is reset.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>

#include "base/Log.h"
#include "engine/core/Templates.h"

namespace tv {

namespace {

std::filesystem::path DataRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TOLVARIN_DATA_DIR"); env && *env) return std::filesystem::path(env);
#ifdef TOLVARIN_SOURCE_DATA_DIR
  std::error_code ec;
  const std::filesystem::path compiled(TOLVARIN_SOURCE_DATA_DIR);
  // The error_code overload lets a failed check fall through to the relative folder instead of
  // throwing.
  if (std::filesystem::is_directory(compiled, ec)) return compiled;
#endif
  return std::filesystem::path("data");
}

struct MissingReports {
  std::mutex lock;
  std::set<std::string, std::less<>> paths;
};

MissingReports& Missing() {
  static MissingReports reports;
  return reports;
}

}  // namespace

std::filesystem::path Resources::DataPath(std::string_view relative) {
  std::filesystem::path root = DataRoot();
  // Appending an empty path would leave a trailing separator on the root.
  if (relative.empty()) return root;
  return root / std::filesystem::path(relative);
}

std::optional<std::string> Resources::LoadText(std::string_view relative) {
  std::ifstream in(DataPath(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

namespace {

// True the first time `key` is seen since the last reset.
bool FirstReport(std::string key) {
  MissingReports& reports = Missing();
  std::lock_guard guard(reports.lock);
  // emplace tells whether the key was new, so the test and the insert are one step under the lock
  // and two threads cannot both log the same path.
  return reports.paths.emplace(std::move(key)).second;
}

}  // namespace

void Resources::ReportMissing(std::string_view path) {
  if (FirstReport(std::string(path))) Log::Warning("Resource not found: " + std::string(path));
}

void Resources::ReportMissingFamily(std::string_view prefix) {
  // The dots keep the family's key apart from the plain prefix: "Icon/" and "Icon/..." are each
  // logged once.
  const std::string family = std::string(prefix) + "...";
  if (FirstReport(family)) Log::Warning("Resource not found: " + family + " (reported once for the whole family)");
}

void Resources::ResetMissingReports() {
  MissingReports& reports = Missing();
  std::lock_guard guard(reports.lock);
  reports.paths.clear();
}

GameObject* TemplateRef::Instantiate(Vector3 position, Quaternion rotation, GameObject* parent) const {
  return Templates::Instantiate(path, position, rotation, parent);
}

std::optional<TemplateRef> ResourceLoader<TemplateRef>::Load(std::string_view path) {
  if (!Templates::Has(path)) {
    Resources::ReportMissing(path);
    return std::nullopt;
  }
  return TemplateRef{std::string(path)};
}

}  // namespace tv
