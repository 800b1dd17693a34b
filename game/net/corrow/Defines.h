#pragma once
// Sizes shared by every part of the packet library.
#include <cstdint>

namespace Corrow {

struct Defines {
  // The size of a frame's length field, the first thing on the wire.
  static constexpr std::int16_t HEADERSIZE = 2;
};

}  // namespace Corrow
