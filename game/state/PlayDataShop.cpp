// Mission-pass claims and the shop flags of "ShopHave".
#include <cstdint>
#include <string>

#include "base/Log.h"

#include "game/state/PlayDataManager.h"
#include "game/state/PlayDataStore.h"
#include "game/state/SecurityPrefs.h"

using PlayDataStore::GuardedAddInt;
using PlayDataStore::GuardedInt;
using PlayDataStore::Key;

namespace {

constexpr std::string_view kShopKey = "ShopHave";
constexpr int kShopBits = 64;
constexpr int kLastShopBit = 25;
// Ticket-shop product p (0..3) owns the five bits 4 + 5p .. 8 + 5p: one per purchase today.
constexpr int kTicketProducts = 4;
constexpr int kPurchasesPerDay = 5;
constexpr int kUnlimitedBuffBit = 3;
// Bits 0..3 (the passes and the unlimited-buff pack) outlive the day.
constexpr int kLastLastingBit = 3;

// Read and written as 64 bits everywhere: bits above 31 must survive a round trip.
std::uint64_t ShopBits() { return static_cast<std::uint64_t>(SecurityPrefs::GetLong(kShopKey, 0)); }

bool IsSet(std::uint64_t bits, int index) {
  if (index < 0) return false;
  return ((bits >> (index % kShopBits)) & 1u) != 0;
}

int FirstTicketBit(int type) { return 4 + kPurchasesPerDay * type; }

}  // namespace

// ---- Mission pass ----

int PlayDataManager::GetBattlePass(int type, int pass) {
  return SecurityPrefs::GetInt(Key("BattlePa", type, pass), 0);
}
bool PlayDataManager::AddBattlePass(int type, int pass) {
  return GuardedAddInt(0, Key("BattlePa", type, pass), 0, 1);
}
bool PlayDataManager::ClearDayBattlePass() {
  return GuardedInt(0, [] {
    SecurityPrefs::SetInt(Key("BattlePa", 0, 0), 0);
    SecurityPrefs::SetInt(Key("BattlePa", 0, 1), 0);
  });
}

// ---- Shop flags ----

bool PlayDataManager::GetShophave(int index) { return IsSet(ShopBits(), index); }

void PlayDataManager::SetShophave(int index) {
  // Only bits 0..25 mean something; any other index would set a flag no reader knows, or,
  // shifted modulo the width, one that hands out a pass.
  if (index < 0 || index > kLastShopBit) {
    tv::Log::Warning("PlayDataManager: no shop flag " + std::to_string(index));
    return;
  }
  const std::uint64_t bits = ShopBits();
  if (IsSet(bits, index)) return;
  SecurityPrefs::SetLong(kShopKey, static_cast<long long>(bits | (std::uint64_t{1} << (index % kShopBits))));
}

bool PlayDataManager::CheckData(int index, long long data) {
  return IsSet(static_cast<std::uint64_t>(data), index);
}

int PlayDataManager::GetShopBuyCount(int type) {
  const std::uint64_t bits = ShopBits();
  if (type < 0 || type >= kTicketProducts) return IsSet(bits, 0) ? 1 : 0;
  int count = 0;
  for (int i = 0; i < kPurchasesPerDay; ++i)
    if (IsSet(bits, FirstTicketBit(type) + i)) ++count;
  return count;
}

bool PlayDataManager::AddShopBuyCount(int type) {
  // Only products 0..3 have purchase bits. Any other number buys nothing: setting bit 0 for it
  // would hand out the day pass, and its own bit range would reach the daily gem-pack and
  // rank-reward flags.
  if (type < 0 || type >= kTicketProducts) return false;
  const std::uint64_t bits = ShopBits();
  for (int i = 0; i < kPurchasesPerDay; ++i) {
    const int bit = FirstTicketBit(type) + i;
    if (!IsSet(bits, bit)) {
      SetShophave(bit);
      return true;
    }
  }
  return false;
}

bool PlayDataManager::GetBuffInfinit() { return GetShophave(kUnlimitedBuffBit); }

bool PlayDataManager::AddBuffInfinit() {
  // The pack is paid for in the purchase count (group 0): no flag without the count.
  if (!IsGoodsIntDataAll(0)) return false;
  SetShophave(kUnlimitedBuffBit);
  return AddCashBuy(1);
}

void PlayDataManager::ShophaveDayClear() {
  bool lasting[kLastLastingBit + 1];
  for (int bit = 0; bit <= kLastLastingBit; ++bit) lasting[bit] = GetShophave(bit);
  SecurityPrefs::SetLong(kShopKey, 0);
  for (int bit = 0; bit <= kLastLastingBit; ++bit)
    if (lasting[bit]) SetShophave(bit);
}
