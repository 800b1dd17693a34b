#pragma once
// The shell's content as a headless build supplies it: resource icons, unlock icons, the
// placeholder, bubble and sign-out sprites, the twelve effect clips and the six music tracks.
#include <string>

namespace shell_content {
// The icon of ResourceKind `kind` (0 gem .. 11 duel ticket).
std::string ResourceIconPath(int kind);
// The icon of unlock step `step` (0..9).
std::string UnlockIconPath(int step);
inline constexpr const char* kNullIcon = "UI/NullIcon";
inline constexpr const char* kBubble = "UI/SpeechBubble";
inline constexpr const char* kBar = "UI/Bar";
inline constexpr const char* kSignOutIcon = "UI/SignOut";
}  // namespace shell_content

void RegisterShellContent();
