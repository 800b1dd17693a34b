// What one typed coupon code costs to check with the shipped derivation: the price of every
// guess an attacker makes against the shipped table, and the wait a player sees on pressing
// send. Text of the wrong form is refused before any derivation and costs next to nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "game/coupon/CouponCodes.h"

namespace {

// The same work as the coupon window's check: form, one derivation, a look-up in the table.
bool CheckCode(std::string_view typed, const std::vector<coupon::CodeDigest>& table) {
  if (!coupon::HasCodeForm(typed)) return false;
  const auto digest = coupon::DigestOf(typed, "bench-salt");
  return digest && std::find(table.begin(), table.end(), *digest) != table.end();
}

std::vector<coupon::CodeDigest> TableOfTenThousand() {
  std::vector<coupon::CodeDigest> table(coupon::kCodeCount);
  for (size_t i = 0; i < table.size(); ++i) table[i][i % 32] = static_cast<unsigned char>(i);
  return table;
}

void BM_CouponCheckOfACodeShapedText(benchmark::State& state) {
  const auto table = TableOfTenThousand();
  for (auto _ : state) benchmark::DoNotOptimize(CheckCode("ABCDEFGH1", table));
}
BENCHMARK(BM_CouponCheckOfACodeShapedText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CouponCheckOfAMalformedText(benchmark::State& state) {
  const auto table = TableOfTenThousand();
  for (auto _ : state) benchmark::DoNotOptimize(CheckCode("ABCDEFGH9", table));
}
BENCHMARK(BM_CouponCheckOfAMalformedText);

}  // namespace
