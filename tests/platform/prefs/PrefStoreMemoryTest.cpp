/*
 * Runs a preference store that is never given a file, so entries live in memory and each local
 * store starts empty. An entry keeps its type beside its value: what one typed setter writes is
 * read back by the getter of that type, and by the others as if it were absent. The last test
 * works on the shared store behind Prefs() instead, so it has to tidy up after itself.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/PrefStore.h"

namespace tv {
namespace {

TEST(PrefStoreMemory, TypedValuesAndDefaults) {
  PrefStore store;
  store.SetInt("i", -7);
  store.SetLong("l", 5000000000LL);
  store.SetFloat("f", 0.1f);
  store.SetDouble("d", 1e20);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("i"), -7);
  EXPECT_EQ(store.GetLong("l"), 5000000000LL);
  EXPECT_EQ(store.GetFloat("f"), 0.1f);
  EXPECT_EQ(store.GetDouble("d"), 1e20);
  EXPECT_EQ(store.GetString("s"), "text");
  EXPECT_EQ(store.GetStringView("s"), "text");
  EXPECT_EQ(store.size(), 5u);

  // Absent keys and keys of another type give the caller's default.
  EXPECT_EQ(store.GetInt("absent", -1), -1);
  EXPECT_EQ(store.GetString("absent", "?"), "?");
  // The match is on the stored type, not on whether the value would fit: -7 under "i" would fit a
  // long, yet GetLong gives 4.
  EXPECT_EQ(store.GetInt("l", 3), 3);
  EXPECT_EQ(store.GetLong("i", 4), 4);
  EXPECT_EQ(store.GetDouble("f", 5.0), 5.0);
  EXPECT_EQ(store.GetFloat("d", 6.0f), 6.0f);
  EXPECT_EQ(store.GetString("i", "x"), "x");
  EXPECT_EQ(store.GetInt("s", 8), 8);
  EXPECT_TRUE(store.HasKey("s"));
  EXPECT_FALSE(store.HasKey("absent"));
}

TEST(PrefStoreMemory, OverwriteChangesTypeDeleteAndDeleteAll) {
  PrefStore store;
  store.SetInt("k", 1);
  // Replaces value and type in the same entry, so GetInt falls back to -1 and the size stays 1.
  store.SetString("k", "now a text");
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "now a text");
  store.SetString("k", "shorter");
  EXPECT_EQ(store.GetString("k"), "shorter");
  EXPECT_EQ(store.size(), 1u);

  store.DeleteKey("absent");  // nothing happens
  store.DeleteKey("k");
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.size(), 0u);

  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.DeleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.GetInt("a", 9), 9);
}

TEST(PrefStoreMemory, ExtremeValuesAndEmptyText) {
  PrefStore store;
  store.SetInt("imin", std::numeric_limits<int>::min());
  store.SetLong("lmax", std::numeric_limits<long long>::max());
  store.SetDouble("dmax", std::numeric_limits<double>::max());
  store.SetString("empty", "");
  EXPECT_EQ(store.GetInt("imin"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetLong("lmax"), std::numeric_limits<long long>::max());
  EXPECT_EQ(store.GetDouble("dmax"), std::numeric_limits<double>::max());
  EXPECT_TRUE(store.HasKey("empty"));
  // A stored empty text is a value, so the default "d" must not come back.
  EXPECT_EQ(store.GetString("empty", "d"), "");
}

TEST(PrefStoreMemory, SaveWithoutFileSucceedsAndTracksNothing) {
  PrefStore store;
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Dirty());
  // Without a file there is nothing to write, yet Save succeeds and clears the dirty mark.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Dirty());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.IsOpen());
}

TEST(PrefStoreMemory, ProcessStoreIsOneInstance) {
  Prefs().SetInt("test.process.store", 11);
  EXPECT_EQ(&Prefs(), &Prefs());
  EXPECT_EQ(Prefs().GetInt("test.process.store"), 11);
  // This store outlives the test, so a key left here would be seen by later tests in the process.
  Prefs().DeleteKey("test.process.store");
}

}  // namespace
}  // namespace tv
