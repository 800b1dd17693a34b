#pragma once
// Nicknames as the servers keep them: at most the save record's own bound, so that every reply
// that carries one (the load reply above all) fits in a frame.
#include <cstddef>
#include <string>
#include <string_view>

namespace tv::server {

// A 149-byte nickname makes a load reply of exactly 1,024 bytes.
constexpr std::size_t kMaxNicknameBytes = 149;

// `nickname` cut to kMaxNicknameBytes at the end of a UTF-8 character (never inside one).
std::string FitNickname(std::string_view nickname);

}  // namespace tv::server
