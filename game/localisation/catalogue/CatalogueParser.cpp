#include "game/localisation/catalogue/CatalogueParser.h"

#include <array>
#include <charconv>
#include <optional>

namespace message_catalogue {
namespace {

constexpr std::array<const char*, 3> kLanguageNames = {"English", "Korean", "Japanese"};

struct Failure {
  std::string what;
};

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned int minimum = 0;
  unsigned int codePoint = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3Fu);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

std::optional<Failure> Unescape(std::string_view field, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < field.size();) {
    const char c = field[i];
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return Failure{"control character " + std::to_string(u) + " in the text"};
    if (c == '\\') {
      if (i + 1 >= field.size()) return Failure{"a lone backslash ends the text (write \\\\ for a backslash)"};
      const char next = field[i + 1];
      if (next == 'n') {
        out += '\n';
      } else if (next == '\\') {
        out += '\\';
      } else {
        return Failure{std::string("unknown escape \\") + next + " (only \\n and \\\\ are allowed)"};
      }
      i += 2;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(field, i);
    if (length == 0) return Failure{"the text is not valid UTF-8"};
    out.append(field.substr(i, length));
    i += length;
  }
  return std::nullopt;
}

std::optional<Failure> ParseIndex(std::string_view field, int expected) {
  int value = -1;
  const bool digitsOnly = !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (!digitsOnly || ec != std::errc() || end != field.data() + field.size())
    return Failure{"the index \"" + std::string(field) + "\" is not a number"};
  if (value != expected)
    return Failure{"index " + std::to_string(value) + " is out of order: expected " + std::to_string(expected)};
  return std::nullopt;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

void AppendLiteral(std::string& out, std::string_view text) {
  // Non-ASCII bytes as three-digit octal escapes: unlike \x, an octal escape cannot swallow the
  // character that follows it, and the output does not depend on the compiler's source charset.
  static constexpr char kOctal[] = "01234567";
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u >= 0x20 && u < 0x7F && c != '?') {
      out += c;
    } else {
      out += '\\';
      out += kOctal[(u >> 6) & 7];
      out += kOctal[(u >> 3) & 7];
      out += kOctal[u & 7];
    }
  }
  out += '"';
}

}  // namespace

ParseResult ParseCatalogue(std::string_view fileText, int expectedCount) {
  ParseResult result;
  const auto fail = [&](int line, std::string what) {
    result.entries.clear();
    result.errorLine = line;
    result.error = std::move(what);
    return result;
  };
  if (fileText.substr(0, 3) == "\xEF\xBB\xBF") return fail(1, "the file starts with a byte-order mark; save it as plain UTF-8");
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < fileText.size()) {
    ++lineNumber;
    std::size_t end = fileText.find('\n', start);
    if (end == std::string_view::npos) end = fileText.size();
    const std::string_view line = fileText.substr(start, end - start);
    start = end + 1;

    if (!line.empty() && line.back() == '\r') return fail(lineNumber, "carriage return at the line end; use LF line ends");
    const auto fields = SplitTabs(line);
    if (fields.size() != 4)
      return fail(lineNumber, "expected 4 tab-separated fields (index, English, Korean, Japanese), found " +
                                  std::to_string(fields.size()));
    const int expectedIndex = static_cast<int>(result.entries.size());
    if (expectedIndex >= expectedCount)
      return fail(lineNumber, "more than " + std::to_string(expectedCount) + " entries");
    if (auto bad = ParseIndex(fields[0], expectedIndex)) return fail(lineNumber, bad->what);

    Entry entry;
    std::string* const targets[3] = {&entry.english, &entry.korean, &entry.japanese};
    for (std::size_t k = 0; k < 3; ++k)
      if (auto bad = Unescape(fields[k + 1], *targets[k]))
        return fail(lineNumber, std::string(kLanguageNames[k]) + " text of index " + std::to_string(expectedIndex) +
                                    ": " + bad->what);
    result.entries.push_back(std::move(entry));
  }
  if (static_cast<int>(result.entries.size()) != expectedCount)
    return fail(0, "found " + std::to_string(result.entries.size()) + " entries, expected " +
                       std::to_string(expectedCount));
  return result;
}

std::string TablesSource(const std::vector<Entry>& entries) {
  std::string out;
  out += "// Generated from the message catalogue file by tv_message_table_gen. Do not edit.\n";
  out += "#include \"game/localisation/MessageTables.h\"\n\n";
  out += "static_assert(message_tables::kMessageCount == " + std::to_string(entries.size()) +
         ", \"the catalogue file and MessageTables.h disagree on the number of messages\");\n\n";
  out += "namespace message_tables {\n";
  const auto table = [&](const char* name, std::string Entry::*field) {
    out += "\nconstexpr std::string_view ";
    out += name;
    out += "[kMessageCount] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      out += "    /* " + std::to_string(i) + " */ ";
      AppendLiteral(out, entries[i].*field);
      out += ",\n";
    }
    out += "};\n";
  };
  table("kEnglish", &Entry::english);
  table("kKorean", &Entry::korean);
  table("kJapanese", &Entry::japanese);
  out += "\n}  // namespace message_tables\n";
  return out;
}

}  // namespace message_catalogue
