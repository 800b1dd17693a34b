/*
 * Converts marked-up label text into runs of one colour and size. ParseMarkup scans from left to
 * right, asks ReadTag and ReadEscape what starts at the current position, and keeps a stack of
 * colours and a stack of sizes whose tops style the next character. StripMarkup joins the texts of
 * the same runs, so plain text and runs agree. EscapeMarkup replaces the two characters that can
 * start a tag or an escape.
 */
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace tv {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// Names are compared exactly, so only the lower-case spelling matches.
constexpr std::array<NamedColor, 16> kNamedColors{{
    {"white", Color::white()},
    {"black", Color::black()},
    {"grey", Color::grey()},
    {"gray", Color::gray()},
    {"red", Color::red()},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", Color::blue()},
    {"cyan", Color::cyan()},
    {"aqua", Color::cyan()},
    {"magenta", Color::magenta()},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"brown", {0.647f, 0.165f, 0.165f, 1.0f}},
    {"orange", {1.0f, 0.647f, 0.0f, 1.0f}},
    {"purple", {0.5f, 0.0f, 0.5f, 1.0f}},
    {"silver", {0.75f, 0.75f, 0.75f, 1.0f}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class TagKind { None, ColorOpen, ColorClose, SizeOpen, SizeClose };

// The length includes both angle brackets and is how far the scan jumps. For None it stays 0, and
// the caller has to advance by itself.
struct Tag {
  TagKind kind = TagKind::None;
  size_t length = 0;
  Color color;
  int size = 0;
};

// The markup tag that starts at `pos`, if one does. A "<" that starts no valid tag is text.
Tag ReadTag(std::string_view s, size_t pos) {
  Tag tag;
  if (s[pos] != '<') return tag;
  // The first closing bracket ends the tag. With color=red between the brackets, inner has 9
  // characters and length is 11.
  const size_t close = s.find('>', pos + 1);
  if (close == std::string_view::npos) return tag;
  const std::string_view inner = s.substr(pos + 1, close - pos - 1);
  const size_t length = close - pos + 1;
  if (inner == "/color") return {TagKind::ColorClose, length, {}, 0};
  if (inner == "/size") return {TagKind::SizeClose, length, {}, 0};
  if (inner.starts_with("color=")) {
    Color c;
    if (ParseMarkupColor(inner.substr(6), c)) return {TagKind::ColorOpen, length, c, 0};
    return tag;
  }
  if (inner.starts_with("size=")) {
    std::string_view number = inner.substr(5);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole number must be consumed: "12px" stops at the p, and a value too large for int
    // reports an error, so such tags stay text, as do sizes of zero or less.
    if (ec == std::errc() && end == number.data() + number.size() && value > 0)
      return {TagKind::SizeOpen, length, {}, value};
  }
  return tag;
}

// The character an escape at `pos` stands for, with the escape's length; {0, 0} for none.
std::pair<char, size_t> ReadEscape(std::string_view s, size_t pos) {
  // Near the end of the text substr returns fewer characters, so an incomplete escape does not
  // match and is shown as typed.
  if (s.substr(pos, 4) == "&lt;") return {'<', 4};
  if (s.substr(pos, 5) == "&amp;") return {'&', 5};
  return {'\0', 0};
}

}  // namespace

bool ParseMarkupColor(std::string_view value, Color& out) {
  // Quotes are removed only as a pair; the size check keeps a lone quote from counting as both
  // ends.
  if (!value.empty() && value.front() == '"' && value.size() >= 2 && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.starts_with('#')) {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour. "#FF8000" becomes 255/255, 128/255
    // and 0/255, or 1, about 0.502 and 0.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has been accepted, so a failed parse leaves the caller's
    // colour untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  for (const auto& named : kNamedColors)
    if (named.name == value) {
      out = named.color;
      return true;
    }
  return false;
}

std::vector<TextRun> ParseMarkup(std::string_view marked, Color baseColor, int baseSize) {
  // The base style sits at the bottom and is never popped, so back() stays valid after stray
  // closing tags. With separate stacks, colour and size tags may also overlap without nesting.
  std::vector<Color> colors{baseColor};
  std::vector<int> sizes{baseSize};
  std::vector<TextRun> runs;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    // Text arrives one byte or escape at a time, and this merge builds it into runs. It also joins
    // text across tags that changed nothing.
    if (!runs.empty() && runs.back().color == colors.back() && runs.back().size == sizes.back())
      runs.back().text.append(piece);
    else
      runs.push_back({std::string(piece), colors.back(), sizes.back()});
  };
  for (size_t i = 0; i < marked.size();) {
    const Tag tag = ReadTag(marked, i);
    switch (tag.kind) {
      case TagKind::ColorOpen: colors.push_back(tag.color); break;
      case TagKind::SizeOpen: sizes.push_back(tag.size); break;
      case TagKind::ColorClose:
        if (colors.size() > 1) colors.pop_back();
        break;
      case TagKind::SizeClose:
        if (sizes.size() > 1) sizes.pop_back();
        break;
      case TagKind::None: {
        const auto [ch, escapeLength] = ReadEscape(marked, i);
        if (escapeLength) {
          append(std::string_view(&ch, 1));
          i += escapeLength;
        } else {
          append(marked.substr(i, 1));
          ++i;
        }
        // Continues the for loop and skips the advance by tag length, since i has already moved
        // past this text.
        continue;
      }
    }
    i += tag.length;
  }
  return runs;
}

std::string StripMarkup(std::string_view marked) {
  std::string out;
  // The base style passed here has no effect on the result, as only the run texts are used.
  for (const TextRun& run : ParseMarkup(marked, Color::white(), 0)) out += run.text;
  return out;
}

std::string EscapeMarkup(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    // The ampersand has to be replaced too; otherwise a raw "&lt;" would be shown as "<".
    if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out.push_back(c);
  }
  return out;
}

std::string Text::PlainText() const { return StripMarkup(text); }
std::vector<TextRun> Text::Runs() const { return ParseMarkup(text, color, fontSize); }

}  // namespace tv
