#pragma once
// Private helpers of PlayDataManager's source files: the key naming rule, 32-bit wrap-around
// arithmetic and the guarded write. Not for use outside game/state.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/text/NumberText.h"

namespace PlayDataStore {

// "Pet" + 7 -> "Pet7"; indexes are plain decimal digits without leading zeros.
inline std::string Key(std::string_view name, int index) {
  std::string key(name);
  key += tv::text::FormatInt(index);
  return key;
}
// "Item" + 0 + "_" + 1 -> "Item0_1".
inline std::string Key(std::string_view name, int type, int index) {
  std::string key(name);
  key += tv::text::FormatInt(type);
  key += '_';
  key += tv::text::FormatInt(index);
  return key;
}

// Integer additions of stored values wrap at 32 bits, computed without signed overflow.
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Amounts the player owns stop at the ends of their range: a wrap would turn a full purse
// into a debt of two billion.
inline int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Stored int += add, saturating, unguarded.
inline void AddIntSaturating(std::string_view key, int defaultValue, int add) {
  SecurityPrefs::SetInt(key, SaturatingAdd(SecurityPrefs::GetInt(key, defaultValue), add));
}

// Stored int += add, unguarded.
inline void AddInt(std::string_view key, int defaultValue, int add) {
  SecurityPrefs::SetInt(key, WrapAdd(SecurityPrefs::GetInt(key, defaultValue), add));
}

// Equipment type to checksum group: type 2 uses 8, type 1 uses 7, any other type 4.
inline int EquipGroup(int type) { return type == 2 ? 8 : (type == 1 ? 7 : 4); }

// Runs `write` only when group `group` passes its check, then stores the group's new sum.
template <class Write>
bool GuardedInt(int group, Write&& write) {
  if (!PlayDataManager::IsGoodsIntDataAll(group)) return false;
  write();
  PlayDataManager::SetGoodsIntDataAll(group);
  return true;
}
template <class Write>
bool GuardedDouble(Write&& write) {
  if (!PlayDataManager::IsGoodsDoubleDataAll()) return false;
  write();
  PlayDataManager::SetGoodsDoubleDataAll();
  return true;
}

// Stored int += add under group `group`.
inline bool GuardedAddInt(int group, std::string_view key, int defaultValue, int add) {
  return GuardedInt(group, [&] { AddInt(key, defaultValue, add); });
}
// Stored double += add under the double group.
inline bool GuardedAddDouble(std::string_view key, double add) {
  return GuardedDouble([&] { SecurityPrefs::SetDouble(key, SecurityPrefs::GetDouble(key, 0.0) + add); });
}

// Text of a message, or the empty text while no message manager is alive.
std::string Msg(int index);

}  // namespace PlayDataStore
