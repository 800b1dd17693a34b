#pragma once
#include <cstdint>

namespace Corrow {

enum class NETWORK_EVENT : std::uint8_t {
  connected = 0,
  disconnected = 1,
  end = 2,  // never raised
};

}  // namespace Corrow
