#include "server/online/Nickname.h"

namespace tv::server {

std::string FitNickname(std::string_view nickname) {
  if (nickname.size() <= kMaxNicknameBytes) return std::string(nickname);
  std::size_t end = kMaxNicknameBytes;
  // A continuation byte (10xxxxxx) at the cut belongs to the character before it.
  while (end > 0 && (static_cast<unsigned char>(nickname[end]) & 0xC0) == 0x80) --end;
  return std::string(nickname.substr(0, end));
}

}  // namespace tv::server
