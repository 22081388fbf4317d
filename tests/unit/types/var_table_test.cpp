#include "types/var_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

std::vector<std::string> keys_in_slot_order(const VarTable& t) {
  std::vector<std::string> keys;
  t.for_each([&](std::string_view k, std::string_view) { keys.emplace_back(k); });
  return keys;
}

// n keys "k<i>" whose bucket in a table of the given capacity is bucket.
std::vector<std::string> keys_with_bucket(uint32_t bucket, uint32_t capacity, size_t n) {
  std::vector<std::string> keys;
  for (int i = 0; keys.size() < n; ++i) {
    std::string k = "k" + std::to_string(i);
    if (fnv1a_hash(k) % capacity == bucket) keys.push_back(k);
  }
  return keys;
}

TEST(FnvHash, PublishedValues) {
  EXPECT_EQ(fnv1a_hash(""), 2166136261u);
  EXPECT_EQ(fnv1a_hash("a"), 0xe40c292cu);
  EXPECT_EQ(fnv1a_hash("foobar"), 0xbf9cf968u);
}

TEST(VarTable, SetGetIsCaseSensitiveAndReplaceKeepsCount) {
  VarTable t;
  t.set("Total", "5");
  t.set("Total", "6");
  EXPECT_EQ(t.count(), 1);
  EXPECT_EQ(t.get("Total"), "6");
  EXPECT_EQ(t.get("total"), "");
  EXPECT_FALSE(t.contains("total"));
  EXPECT_TRUE(t.contains("Total"));
  EXPECT_EQ(t.find("nope"), nullptr);
}

TEST(VarTable, GrowsAtTheFortySixthInsertion) {
  VarTable t;
  for (int i = 0; i < 45; ++i) t.set("v" + std::to_string(i), std::to_string(i));
  EXPECT_EQ(t.capacity(), 64);
  // The growth test runs before every set, even a replacement.
  t.set("v0", "again");
  EXPECT_EQ(t.capacity(), 128);
  EXPECT_EQ(t.count(), 45);
  for (int i = 1; i < 45; ++i) EXPECT_EQ(t.get("v" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(t.get("v0"), "again");
}

TEST(VarTable, IteratesInSlotOrderWithCollisionsWrapping) {
  VarTable t;
  // Three keys of bucket 63: the first takes 63, the others wrap to 0 and 1.
  auto wrap = keys_with_bucket(63, 64, 3);
  auto low = keys_with_bucket(5, 64, 1);
  t.set(low[0], "x");
  for (auto& k : wrap) t.set(k, "w");
  EXPECT_EQ(keys_in_slot_order(t), (std::vector<std::string>{wrap[1], wrap[2], low[0], wrap[0]}));
}

TEST(VarTable, RemoveReinsertsTheFollowingCluster) {
  VarTable t;
  auto run = keys_with_bucket(10, 64, 4);  // slots 10..13
  auto next = keys_with_bucket(11, 64, 1); // its home is taken: slot 14
  for (auto& k : run) t.set(k, k + "!");
  t.set(next[0], "n");
  ASSERT_TRUE(t.remove(run[1]));
  EXPECT_FALSE(t.remove(run[1]));
  EXPECT_EQ(t.count(), 4);
  for (size_t i : {0, 2, 3}) EXPECT_EQ(t.get(run[i]), run[i] + "!");
  EXPECT_EQ(t.get(next[0]), "n");
  // Slots 12, 13, 14 are taken out and set again in that order: each moves
  // up by one, and slot 14 becomes free.
  EXPECT_EQ(keys_in_slot_order(t), (std::vector<std::string>{run[0], run[2], run[3], next[0]}));
  EXPECT_EQ(t.slots()[13].key, next[0]);
  EXPECT_FALSE(t.slots()[14].used);
}

TEST(VarTable, ClearReturnsToInitialCapacity) {
  VarTable t;
  for (int i = 0; i < 100; ++i) t.set(std::to_string(i), "1");
  t.clear();
  EXPECT_EQ(t.capacity(), 64);
  EXPECT_EQ(t.count(), 0);
  EXPECT_FALSE(t.contains("1"));
}

}  // namespace
}  // namespace tarvel
