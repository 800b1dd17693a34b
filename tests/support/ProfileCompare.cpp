/*
 * Turns SQLite files into lists of text lines and compares those, so that databases are told apart
 * by content. DatabaseRows walks the tables in name order and renders each row through Value;
 * DatabaseDifference compares two such lists and has Missing pick out the rows found on one side.
 * ProfileDifference joins the results for the two files of a profile. A file that cannot be
 * opened, or a table that cannot be read, becomes a line in the list and so takes part in the
 * comparison.
 */
#include "tests/support/ProfileCompare.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace tv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kShownRows = 6;     // per side, in a difference
constexpr std::size_t kShownChars = 240;  // of each shown row

// Makes an SQL identifier of any table name by doubling the quotes inside it: a"b becomes "a""b".
// Without that, such a name would end the identifier early.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A value with its kind: text quoted, reals to every digit, blobs in hex, so that a value stored
// as another kind, or a real that differs past the digits SQLite prints, still differs.
std::string Value(sqlite3_stmt* row, int column) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: {
      char text[40];
      // Seventeen significant digits are enough to tell any two doubles apart; 0.1 comes out as
      // 0.10000000000000001. The longest result, with sign, point and exponent, fits easily in the
      // buffer.
      std::snprintf(text, sizeof text, "%.17g", sqlite3_column_double(row, column));
      return text;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, column));
      const int size = sqlite3_column_bytes(row, column);
      std::string out = "x'";
      // The high half of each byte comes first, so 0x0a gives "0a". An empty blob may have a null
      // pointer, but its size is 0 and the loop never reads it.
      for (int i = 0; i < size; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
      }
      return out + "'";
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      std::string out = "'";
      // The length comes from SQLite rather than from a terminator, so text after an embedded zero
      // byte is compared too.
      for (const char c : std::string_view(text ? text : "", sqlite3_column_bytes(row, column)))
        out += c == '\'' ? std::string("''") : std::string(1, c);
      return out + "'";
    }
  }
}

// Sorting by name makes the order in which the tables were created irrelevant. SQLite's own
// tables, such as sqlite_sequence, are listed in sqlite_master too and are therefore compared.
std::vector<std::string> Tables(sqlite3* db) {
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list,
                         nullptr) != SQLITE_OK)
    return tables;
  while (sqlite3_step(list) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  return tables;
}

void AppendRows(sqlite3* db, const std::string& table, std::vector<std::string>& out) {
  sqlite3_stmt* rows = nullptr;
  const std::string sql = "SELECT * FROM " + Quoted(table);
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
    out.push_back(table + ": cannot read (" + sqlite3_errmsg(db) + ")");
    return;
  }
  std::vector<std::string> lines;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    // Starting with the table name keeps a row recognisable after DatabaseDifference has sorted
    // the lines of all tables together.
    std::string line = table + ":";
    for (int c = 0; c < sqlite3_column_count(rows); ++c) line += (c ? " | " : " ") + Value(rows, c);
    lines.push_back(std::move(line));
  }
  sqlite3_finalize(rows);
  // Without ORDER BY, SQLite promises no row order, so the lines are sorted to make equal contents
  // give equal lists. Duplicate rows all stay.
  std::sort(lines.begin(), lines.end());
  // The heading is written even for a table without rows, so an empty table differs from an absent
  // one.
  out.push_back("[" + table + "]");
  out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

std::string Shown(const std::string& row) {
  return row.size() <= kShownChars ? row : row.substr(0, kShownChars) + "... (" + std::to_string(row.size()) + " chars)";
}

// The rows of `from` missing from `other` (both sorted), a few of them, under `heading`.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& other,
                    const std::string& heading) {
  std::vector<std::string> only;
  // Duplicates are counted: a row held three times in `from` and once in `other` is listed twice.
  std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(only));
  if (only.empty()) return {};
  std::string out = "  " + std::to_string(only.size()) + " row(s) only in " + heading + ":\n";
  // The heading above gives the full number; only the first few rows are printed.
  for (std::size_t i = 0; i < only.size() && i < kShownRows; ++i) out += "    " + Shown(only[i]) + "\n";
  return out;
}

}  // namespace

std::vector<std::string> DatabaseRows(const fs::path& file) {
  sqlite3* db = nullptr;
  if (!fs::exists(file) || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle that has to be closed. When the file does not
    // exist the handle is null, and closing null does nothing.
    sqlite3_close(db);
    return {"cannot open " + file.string()};
  }
  std::vector<std::string> out;
  for (const std::string& table : Tables(db)) AppendRows(db, table, out);
  sqlite3_close(db);
  return out;
}

std::string DatabaseDifference(const fs::path& first, const fs::path& second) {
  // Only absence on both sides counts as equal. With one file absent, its list is the single
  // "cannot open" line, which is then reported as a difference.
  if (!fs::exists(first) && !fs::exists(second)) return {};
  std::vector<std::string> a = DatabaseRows(first);
  std::vector<std::string> b = DatabaseRows(second);
  if (a == b) return {};
  // Rows are compared as sets here only to show what differs; the equality above is exact.
  std::sort(a.begin(), a.end());
  // set_difference needs both lists sorted as a whole, while DatabaseRows sorts only within each
  // table and puts headings in between.
  std::sort(b.begin(), b.end());
  std::string out = first.string() + " and " + second.string() + " differ:\n";
  out += Missing(a, b, first.string()) + Missing(b, a, second.string());
  return out;
}

std::string ProfileDifference(const fs::path& firstProfile, const fs::path& secondProfile) {
  std::string out;
  for (const char* file : {"prefs.sqlite3", "servers.sqlite3"})
    out += DatabaseDifference(firstProfile / file, secondProfile / file);
  return out;
}

}  // namespace tv::test
