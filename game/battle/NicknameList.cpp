/*
 * Splits the list text into names and keeps the result in a function-local static, so the load is
 * tried once and a failure stays an empty list for the rest of the run.
 */
#include "game/battle/NicknameList.h"

#include "base/Log.h"
#include "engine/resources/TextAsset.h"

namespace nickname_list {

std::vector<std::string> Parse(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) names.emplace_back(line);
    // The last line had no line break. Going on would add 1 to npos, which gives 0, remove nothing
    // and loop for ever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return names;
}

const std::vector<std::string>& Entries() {
  static const std::vector<std::string> entries = [] {
    const auto asset = tv::Resources::Load<tv::TextAsset>(kPath);
    if (!asset) {
      tv::Log::Error("nickname list: no " + std::string(kPath) + "; generated opponents go unnamed");
      return std::vector<std::string>();
    }
    return Parse(asset->text);
  }();
  return entries;
}

}  // namespace nickname_list
