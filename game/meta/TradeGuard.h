#pragma once
// A trade pays with one stored value and grants another, and the two may belong to different
// checksum groups. Every group the trade writes is checked before anything is written, so a
// refused grant never costs its price and a refused payment never grants for free. Every check
// runs even after one has failed, as each mismatch is its own report.
#include <initializer_list>
#include <span>

namespace trade_guard {

// `doubleGroup`: the trade writes a double-valued currency (gold, clover); `groups`: the
// integer groups it writes.
bool GroupsPass(bool doubleGroup, std::initializer_list<int> groups);
// The same for a list of groups put together at run time (each group listed once).
bool GroupsPass(bool doubleGroup, std::span<const int> groups);

}  // namespace trade_guard
