#pragma once
// Reads the message catalogue file: UTF-8, one line per message in index order, no header,
//   <index> TAB <English> TAB <Korean> TAB <Japanese>
// where a line break inside a message is written as backslash + n and a backslash as two
// backslashes. Used by the build (to compile the tables in) and by the data checks.
#include <string>
#include <string_view>
#include <vector>

namespace message_catalogue {

struct Entry {
  std::string english;
  std::string korean;
  std::string japanese;
};

struct ParseResult {
  std::vector<Entry> entries;
  // Empty on success; otherwise what is wrong, and the 1-based line it is on (0: the whole file).
  std::string error;
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// A file is accepted only when it holds exactly `expectedCount` entries, numbered 0, 1, 2, ...
// in order; every fault is reported rather than patched, so that a damaged file never compiles.
ParseResult ParseCatalogue(std::string_view fileText, int expectedCount);

// The C++ source that defines the tables declared in game/localisation/MessageTables.h.
std::string TablesSource(const std::vector<Entry>& entries);

}  // namespace message_catalogue
