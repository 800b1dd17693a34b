// One damage roll and one full equipment sum on a fully owned profile, each with the number of
// encrypted-store reads it makes (every read deciphers and checks one entry, so the count is
// what the time is made of).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"

// Store reads are counted by wrapping SecurityPrefs' getters at link time (rules_state.cmake),
// so the figure covers every read whoever makes it, and the store itself needs no counter.
namespace {
// This runs on from one benchmark to the next without a reset, so each benchmark reports the
// difference between two readings. It is a plain integer, so the count holds only while the reads
// come from one thread.
std::uint64_t g_storeReads = 0;
}

// These are the getters' mangled names. The end of each encodes the type of the default (i, x, f,
// d, or S3_ for a second string_view), so a changed getter signature needs the matching change
// here, or the wrapper no longer meets the calls.
#define TV_SP_GETINT _ZN13SecurityPrefs6GetIntESt17basic_string_viewIcSt11char_traitsIcEEi
#define TV_SP_GETLONG _ZN13SecurityPrefs7GetLongESt17basic_string_viewIcSt11char_traitsIcEEx
#define TV_SP_GETFLOAT _ZN13SecurityPrefs8GetFloatESt17basic_string_viewIcSt11char_traitsIcEEf
#define TV_SP_GETDOUBLE _ZN13SecurityPrefs9GetDoubleESt17basic_string_viewIcSt11char_traitsIcEEd
#define TV_SP_GETSTRING _ZN13SecurityPrefs9GetStringB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_
// Pasting takes two levels: the argument of TV_WRAP is expanded to the mangled name before TV_CAT
// joins the prefix to it. With ## directly in TV_WRAP the result would be __wrap_TV_SP_GETINT.
#define TV_CAT(a, b) a##b
#define TV_WRAP(name) TV_CAT(__wrap_, name)
#define TV_REAL(name) TV_CAT(__real_, name)

extern "C" {
// C linkage keeps these names exactly as spelt, which the linker's wrapping needs: __real_ leads
// to the getter itself, __wrap_ receives the calls to it. The linker matches names only, so the
// parameter lists must be kept equal to the getters' by hand.
int TV_REAL(TV_SP_GETINT)(std::string_view key, int defaultValue);
long long TV_REAL(TV_SP_GETLONG)(std::string_view key, long long defaultValue);
float TV_REAL(TV_SP_GETFLOAT)(std::string_view key, float defaultValue);
double TV_REAL(TV_SP_GETDOUBLE)(std::string_view key, double defaultValue);
std::string TV_REAL(TV_SP_GETSTRING)(std::string_view key, std::string_view defaultValue);

// The count goes up before the call is forwarded, so a read that ends in the default value counts
// like one that finds an entry.
int TV_WRAP(TV_SP_GETINT)(std::string_view key, int defaultValue) {
  ++g_storeReads;
  return TV_REAL(TV_SP_GETINT)(key, defaultValue);
}
long long TV_WRAP(TV_SP_GETLONG)(std::string_view key, long long defaultValue) {
  ++g_storeReads;
  return TV_REAL(TV_SP_GETLONG)(key, defaultValue);
}
float TV_WRAP(TV_SP_GETFLOAT)(std::string_view key, float defaultValue) {
  ++g_storeReads;
  return TV_REAL(TV_SP_GETFLOAT)(key, defaultValue);
}
double TV_WRAP(TV_SP_GETDOUBLE)(std::string_view key, double defaultValue) {
  ++g_storeReads;
  return TV_REAL(TV_SP_GETDOUBLE)(key, defaultValue);
}
std::string TV_WRAP(TV_SP_GETSTRING)(std::string_view key, std::string_view defaultValue) {
  ++g_storeReads;
  return TV_REAL(TV_SP_GETSTRING)(key, defaultValue);
}
}

namespace {

// Key("EquipSlot", 2) gives "EquipSlot2" and Key("ItemLv", 1, 12) gives "ItemLv1_12".
std::string Key(const char* name, int a) { return name + tv::text::FormatInt(a); }
std::string Key(const char* name, int a, int b) { return Key(name, a) + "_" + tv::text::FormatInt(b); }

// A profile that owns every item, skill and pet at level 50, with upgraded tracks and relics.
void StoreFullyOwnedProfile() {
  // Entries left by an earlier benchmark would otherwise mix with this profile.
  tv::Prefs().DeleteAll();
  for (int type = 0; type < 3; ++type) {
    SecurityPrefs::SetInt(Key("EquipSlot", type), 27);
    for (int i = 0; i < PlayDataManager::EquipMaxCount; ++i) {
      SecurityPrefs::SetInt(Key("Item", type, i), 2);
      SecurityPrefs::SetInt(Key("ItemLv", type, i), 50);
    }
  }
  for (int i = 0; i < PlayDataManager::SkillMaxCount; ++i) {
    SecurityPrefs::SetInt(Key("Skill", i), 1);
    SecurityPrefs::SetInt(Key("SkillLv", i), 50);
  }
  for (int i = 0; i < PlayDataManager::PetMaxCount; ++i) {
    SecurityPrefs::SetInt(Key("Pet", i), 1);
    SecurityPrefs::SetInt(Key("PetLv", i), 50);
  }
  for (int i = 0; i < 8; ++i) SecurityPrefs::SetInt(Key("GoldStateLevel", i), 120);
  for (int i = 0; i < 6; ++i) SecurityPrefs::SetInt(Key("RedGemStateLevel", i), 40);
  for (int i = 0; i < 26; ++i) SecurityPrefs::SetInt(Key("RelicsLevel", i), 10);
}

// The runtime is a member, so it exists before the constructor body creates game objects. The
// profile is stored before the managers are added, so whatever they load when created comes from
// the full store.
struct Scene {
  tv::Runtime runtime;
  PlayDataManager* play = nullptr;
  GameDataManager* game = nullptr;
  Scene() {
    StoreFullyOwnedProfile();
    play = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    game = tv::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
  }
};

void ReportReads(benchmark::State& state, std::uint64_t reads) {
  // kAvgIterations divides the total by the iteration count, so the column shows reads per roll or
  // per sum.
  state.counters["store_reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}

void BM_DamageRoll(benchmark::State& state) {
  Scene scene;
  tv::Random::Seed(7);
  // Taken after the scene is built, so reads made during the set-up stay out of the figure.
  const std::uint64_t before = g_storeReads;
  for (auto _ : state) {
    DMAGE_TEXT_TYPE kind;
    benchmark::DoNotOptimize(scene.play->GetTotalDamage(kind));
    benchmark::DoNotOptimize(kind);
  }
  ReportReads(state, g_storeReads - before);
}
BENCHMARK(BM_DamageRoll);

void BM_HaveEquipDataAll(benchmark::State& state) {
  Scene scene;
  const std::uint64_t before = g_storeReads;
  for (auto _ : state) {
    EquipItemData sum = scene.game->HaveEquipDataAll();
    benchmark::DoNotOptimize(sum.Datalist.data());
  }
  ReportReads(state, g_storeReads - before);
}
BENCHMARK(BM_HaveEquipDataAll);

}  // namespace
