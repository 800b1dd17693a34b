#pragma once
// A one-line text entry. The text never holds more than characterLimit characters (Unicode
// characters, not bytes; 0 means no limit). onValueChanged follows every change of the text,
// onEndEdit is sent when the player finishes (submits or leaves the field).
#include <string>
#include <string_view>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tv {

class InputField : public Selectable {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  int characterLimit = 0;
  // A limit in UTF-8 bytes as well (0: none), for text that must fit a fixed-size message;
  // a character is never cut.
  int byteLimit = 0;

  const std::string& text() const { return text_; }
  // Cut to the limit; invalid UTF-8 bytes are dropped.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // Typing at the end of the text: what exceeds the limit is not taken. Nothing while not
  // interactable.
  void Type(std::string_view typed);
  // Deletes the last character, as the backspace key does.
  void Backspace();
  void EndEdit();

 private:
  void Store(std::string_view text, bool notify);
  std::string text_;
};

// Unicode characters in valid UTF-8 text (invalid bytes are not counted).
size_t Utf8Length(std::string_view text);
// The longest prefix of `text` with at most `maxChars` characters, invalid bytes dropped.
std::string Utf8Prefix(std::string_view text, size_t maxChars);

}  // namespace tv
