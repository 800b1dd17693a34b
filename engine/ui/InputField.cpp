/*
 * Keeps a field's text as valid UTF-8 within a character limit and a byte limit. Setting, typing
 * and backspace each build the full candidate text and hand it to Store, which filters, cuts,
 * compares and notifies. SequenceLength decides what one character is, for cutting and counting
 * alike.
 */
#include "engine/ui/InputField.h"

namespace tv {

namespace {

// Length in bytes of the valid UTF-8 sequence at `i`, or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  // The smallest code point that needs n bytes. Anything below it is an overlong form: C0 80
  // decodes to 0, which is under 0x80, and is rejected.
  unsigned min = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) n = 2, min = 0x80;
  else if ((b & 0xF0) == 0xE0) n = 3, min = 0x800;
  else if ((b & 0xF8) == 0xF0) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  // The shift leaves only the payload bits of the lead byte. For C3 A9, n is 2 and the mask 0x1F,
  // so 3 is kept and the result is (3 << 6) | 0x29 = 0xE9.
  unsigned cp = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string Utf8Prefix(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < maxChars;) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) {
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
    ++chars;
  }
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = SequenceLength(text, i);
    if (n) ++chars;
    i += n ? n : 1;
  }
  return chars;
}

void InputField::Store(std::string_view text, bool notify) {
  // The byte count serves as "no limit", since a text never has more characters than bytes.
  const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : text.size();
  std::string next = Utf8Prefix(text, limit);
  if (byteLimit > 0) {
    size_t end = 0;
    for (size_t i = 0; i < next.size();) {
      // Utf8Prefix has left only valid sequences, so n is never 0 and the loop advances.
      const size_t n = SequenceLength(next, i);
      // With byteLimit 4 and two characters of 3 bytes, the second would end at 6, so the text is
      // cut at 3.
      if (i + n > static_cast<size_t>(byteLimit)) break;
      i += n;
      end = i;
    }
    next.resize(end);
  }
  // Typing into a full field is cut back to the same text and sends no event.
  if (next == text_) return;
  text_ = std::move(next);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Store(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Store(text, false); }

void InputField::Type(std::string_view typed) {
  if (!IsInteractable()) return;
  Store(text_ + std::string(typed), true);
}

void InputField::Backspace() {
  if (!IsInteractable() || text_.empty()) return;
  const size_t chars = Utf8Length(text_);
  Store(Utf8Prefix(text_, chars == 0 ? 0 : chars - 1), true);
}

void InputField::EndEdit() {
  if (!IsInteractable()) return;
  onEndEdit.Invoke(text_);
}

}  // namespace tv
