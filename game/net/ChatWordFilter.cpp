/*
 * Runs chat lines through replacement steps that Default loads once and Parse builds in file
 * order. Each step works on the previous one's output, so reordering the file can change the
 * result.
 */
#include "game/net/ChatWordFilter.h"

#include "base/Log.h"
#include "engine/resources/Resources.h"

ChatWordFilter ChatWordFilter::Parse(std::string_view text) {
  ChatWordFilter filter;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Without the npos case, end + 1 would wrap to 0 and the
    // same text would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    // An empty pattern would match without advancing and keep the loop in Apply from ending.
    if (tab == std::string_view::npos || tab == 0) {
      tv::Log::Warning("Chat filter line " + std::to_string(lineNumber) + " is not \"pattern<TAB>replacement\"; skipped");
      continue;
    }
    filter.steps_.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
  }
  return filter;
}

const ChatWordFilter& ChatWordFilter::Default() {
  // Initialised once per process; a failed read is kept too, as an empty filter.
  static const ChatWordFilter filter = [] {
    const std::optional<std::string> text = tv::Resources::LoadText(kDataFile);
    if (!text) {
      tv::Log::Error(std::string("The chat filter ") + kDataFile + " could not be read; chat lines pass unfiltered");
      return ChatWordFilter();
    }
    return Parse(*text);
  }();
  return filter;
}

std::string ChatWordFilter::Apply(std::string_view line) const {
  std::string result(line);
  for (const Step& step : steps_) {
    if (result.find(step.pattern) == std::string::npos) continue;
    std::string next;
    size_t from = 0;
    // With "aa" to "b", "aaaaa" matches at 0 and 2 and becomes "bba". Inserted text is not
    // searched again within the step.
    for (size_t at = result.find(step.pattern); at != std::string::npos; at = result.find(step.pattern, from)) {
      next.append(result, from, at - from);
      next += step.replacement;
      from = at + step.pattern.size();
    }
    next.append(result, from, std::string::npos);
    result = std::move(next);
  }
  return result;
}
