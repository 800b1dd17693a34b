#pragma once
// The ticker screen's account of coin holdings. It holds nothing: the balance, every coin count
// and every price it gives are 0, and what would store them does nothing, so the screen shows
// 0 for the account everywhere and a sell is never carried out.
#include <cstdint>

namespace SoloAccount {
inline std::int64_t GetBalance() { return 0; }
inline double GetCoinCount(int /*coin*/) { return 0.0; }
inline std::int64_t GetPrice(int /*coin*/) { return 0; }
inline void Buy(int /*coin*/, double /*amount*/, std::int64_t /*cost*/) {}
inline void Sell(int /*coin*/, double /*amount*/) {}
}  // namespace SoloAccount
