/*
 * Registers the shell's sprites and audio clips by path. The two path helpers serve both this
 * registration and the builders that load the icons, so the two sides agree on how a number is
 * spelled.
 */
#include "game/scenes/ShellContent.h"

#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"
#include "game/shell/SoundName.h"
#include "platform/text/NumberText.h"

namespace shell_content {
std::string ResourceIconPath(int kind) { return "UI/Resource/" + tv::text::FormatInt(kind); }
std::string UnlockIconPath(int step) { return "UI/Unlock/" + tv::text::FormatInt(step); }
}  // namespace shell_content

void RegisterShellContent() {
  using namespace shell_content;
  // Kinds 0 to 11 and steps 0 to 9 are the ranges BuildImageManager and BuildBottomMenu load;
  // widen both sides together.
  for (int kind = 0; kind < 12; ++kind) tv::Sprites::Register(ResourceIconPath(kind), 48, 48);
  for (int step = 0; step < 10; ++step) tv::Sprites::Register(UnlockIconPath(step), 64, 64);
  tv::Sprites::Register(kNullIcon, 48, 48);
  tv::Sprites::Register(kBubble, 320, 120);
  tv::Sprites::Register(kBar, 16, 16);
  tv::Sprites::Register(kSignOutIcon, 48, 48);
  // Effect clips are short; the music tracks run a few minutes each.
  for (int value = static_cast<int>(SOUNDNAME::SHOOT); value <= static_cast<int>(SOUNDNAME::BOSSTART); ++value)
    tv::AudioClips::Register("SOUND/" + std::string(SoundClipName(static_cast<SOUNDNAME>(value))), 0.6f);
  // Gives the paths BGM/0 to BGM/5.
  for (int track = 0; track < 6; ++track) tv::AudioClips::Register("BGM/" + tv::text::FormatInt(track), 150.0f);
}
