#pragma once
// The fixed, ordered list of nicknames a generated arena opponent is named from, read once from
// the data folder's "nicknames.txt" (UTF-8, one name a line).
#include <string>
#include <string_view>
#include <vector>

namespace nickname_list {

inline constexpr const char* kPath = "nicknames.txt";

// The names of a list text in order; a trailing line break ends the last name, a carriage return
// before a line break is not part of the name. Empty lines are skipped.
std::vector<std::string> Parse(std::string_view text);

// The shipped list (loaded on first use; empty, with a log line, when the file cannot be read).
const std::vector<std::string>& Entries();

}  // namespace nickname_list
