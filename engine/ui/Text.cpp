#include "engine/ui/Text.h"

namespace tv {

namespace {

// Length of the markup tag starting at `pos`, or 0 if no tag starts there.
size_t TagLength(std::string_view s, size_t pos) {
  if (s[pos] != '<') return 0;
  const size_t close = s.find('>', pos + 1);
  if (close == std::string_view::npos) return 0;
  const std::string_view inner = s.substr(pos + 1, close - pos - 1);
  if (inner == "/color" || inner == "/size") return close - pos + 1;
  auto hasPrefix = [&](std::string_view p) { return inner.size() > p.size() && inner.substr(0, p.size()) == p; };
  if (hasPrefix("color=") || hasPrefix("size=")) return close - pos + 1;
  return 0;
}

}  // namespace

std::string StripMarkup(std::string_view marked) {
  std::string out;
  out.reserve(marked.size());
  for (size_t i = 0; i < marked.size();) {
    if (const size_t n = TagLength(marked, i)) {
      i += n;
      continue;
    }
    out.push_back(marked[i]);
    ++i;
  }
  return out;
}

std::string EscapeMarkup(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    if (c == '<')
      out += "\xEF\xBC\x9C";  // U+FF1C FULLWIDTH LESS-THAN SIGN
    else
      out.push_back(c);
  }
  return out;
}

std::string Text::PlainText() const { return StripMarkup(text); }

}  // namespace tv
