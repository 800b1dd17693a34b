#pragma once
// The chat word filter: an ordered list of replacement steps read from data/chat/filter.tsv.
// Each step replaces every occurrence of its pattern, left to right without overlaps, comparing
// bytes exactly (case-sensitive, no normalisation), in the result of the step before it.
#include <string>
#include <string_view>
#include <vector>

class ChatWordFilter {
 public:
  static constexpr const char* kDataFile = "chat/filter.tsv";

  struct Step {
    std::string pattern;
    std::string replacement;
  };

  // Steps from the file's text: one "pattern<TAB>replacement" per line; '#' lines and blank
  // lines are skipped, a line without a tab or with an empty pattern is logged and skipped.
  static ChatWordFilter Parse(std::string_view text);
  // The game's filter, read from the data folder on first use (none when it cannot be read:
  // logged once, lines then pass unchanged).
  static const ChatWordFilter& Default();

  std::string Apply(std::string_view line) const;
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};
