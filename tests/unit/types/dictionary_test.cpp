/*
 * Exercises named dictionaries of text keys and values, along with the hash store beneath them.
 * Key listings come back in slot order, so the tests rebuild the expected layout from fnv1a_hash
 * and linear probing, which pins down growth and deletion as well as lookup. The fixture supplies
 * fresh tables and records the console for each test, because misuse is reported there as text.
 * The last test covers reading stored text back as typed values.
 */
#include "types/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"
#include "types/array_table.h"
#include "types/value.h"

namespace tarvel {
namespace {

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::recording_console_start(); }
  void TearDown() override { platform::recording_console_stop(); }
  std::string output() { return platform::recording_console_take(); }

  // Lists keys the way a script would, through a string array, and returns a copy of its elements.
  // EXPECT is used because the ASSERT macros cannot return from a function that yields a value.
  std::vector<std::string> keys_via_dkeys(std::string_view dict) {
    EXPECT_TRUE(dict_keys(dicts, arrays, dict, "k$"));
    return find_array(arrays, "k$")->texts;
  }

  DictionaryTable dicts;
  ArrayTable arrays;
};

// The keys sorted by their FNV-1a slot in a table of that capacity, for
// keys that do not collide.
std::vector<std::string> by_slot(std::vector<std::string> keys, uint32_t capacity) {
  // Sorting by home slot matches the real layout only while no two keys share one; after a
  // collision a key sits in a later slot than its hash says.
  std::stable_sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
    return fnv1a_hash(a) % capacity < fnv1a_hash(b) % capacity;
  });
  return keys;
}

// The occupied slots, in slot order, after linear probing of keys in turn.
std::vector<std::string> probe_into(const std::vector<std::string>& keys, uint32_t capacity) {
  // An empty string marks a free slot, so keys must not be empty. There may be at most capacity
  // keys, or the probe loop would never find a free slot and never end.
  std::vector<std::string> slots(capacity);
  for (const std::string& k : keys) {
    // Probing wraps at the end: with 64 slots, a key whose home 63 is taken tries 0 next.
    uint32_t s = fnv1a_hash(k) % capacity;
    while (!slots[s].empty()) s = (s + 1) % capacity;
    slots[s] = k;
  }
  std::erase(slots, std::string());
  return slots;
}

TEST_F(DictionaryTest, NamesIgnoreCaseKeysDoNot) {
  // The name is stored trimmed but in its original case, as the entry check at the end of this
  // test shows, while lookups ignore case.
  dict_define(dicts, " Prices ");
  ASSERT_TRUE(dict_set(dicts, "PRICES", "Apple", "1.5"));
  ASSERT_TRUE(dict_set(dicts, "prices", "apple", "2"));
  EXPECT_EQ(dict_len(dicts, "prices"), 2);
  EXPECT_EQ(*dict_lookup(dicts, "Prices", "Apple"), "1.5");
  EXPECT_TRUE(dict_has(dicts, "prices", "apple"));
  EXPECT_FALSE(dict_has(dicts, "prices", "APPLE"));
  EXPECT_FALSE(dict_has(dicts, "nodict", "k"));
  // Has and lookup answer quietly for an unknown dictionary, unlike set, delete, clear, length and
  // key listing, which print a message.
  EXPECT_EQ(dict_lookup(dicts, "nodict", "k"), nullptr);
  EXPECT_EQ(dicts.entries()[0]->name, "Prices");
  EXPECT_EQ(output(), "");
}

TEST_F(DictionaryTest, DictOnAnExistingDictionaryEmptiesIt) {
  dict_define(dicts, "d");
  ASSERT_TRUE(dict_set(dicts, "d", "x", "1"));
  // Defining the name again, even in another case, reuses the entry and drops its keys; the final
  // size of 1 confirms that no second entry appears.
  dict_define(dicts, "D");
  EXPECT_EQ(dict_len(dicts, "d"), 0);
  ASSERT_TRUE(dict_set(dicts, "d", "x", "1"));
  dict_clear(dicts, "d");
  EXPECT_EQ(dict_len(dicts, "d"), 0);
  EXPECT_EQ(dicts.entries().size(), 1u);
}

TEST_F(DictionaryTest, MessagesForMissingDictionaries) {
  EXPECT_FALSE(dict_set(dicts, "nd", "k", "v"));
  dict_delete(dicts, "nd", "k");
  dict_clear(dicts, "nd");
  EXPECT_EQ(dict_len(dicts, "nd"), 0);
  EXPECT_FALSE(dict_keys(dicts, arrays, "nd", "k$"));
  dict_define(dicts, "d");
  // The destination lacks the $ that marks a string array, so it is refused. The message shows the
  // trimmed name, and no array is left behind.
  EXPECT_FALSE(dict_keys(dicts, arrays, "d", " keys "));
  EXPECT_EQ(output(),
            "Dictionary not defined in DSET: nd\nDictionary not defined in DDEL: nd\n"
            "Dictionary not defined in DCLEAR: nd\nDictionary not defined in DLEN: nd\n"
            "Dictionary not defined in DKEYS: nd\n"
            "Expected destination string array in DKEYS: keys\n");
  EXPECT_EQ(find_array(arrays, "keys"), nullptr);
}

TEST_F(DictionaryTest, DkeysListsSlotOrderAndAnEmptyDictionaryGivesNoElements) {
  dict_define(dicts, "d");
  EXPECT_TRUE(keys_via_dkeys("d").empty());
  // An upper bound of -1 with a lower bound of 0 is how an array without elements is expressed.
  EXPECT_EQ(find_array(arrays, "k$")->ub1, -1);
  // Keys chosen with distinct slots in 64, inserted in an order unlike it.
  std::vector<std::string> keys;
  std::vector<uint32_t> taken;
  // Skips any candidate whose slot is already taken, which meets the no-collision condition of
  // by_slot.
  for (int i = 0; keys.size() < 6; ++i) {
    std::string k = "key" + std::to_string(i);
    uint32_t slot = fnv1a_hash(k) % 64;
    if (std::find(taken.begin(), taken.end(), slot) != taken.end()) continue;
    taken.push_back(slot);
    keys.push_back(k);
  }
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) ASSERT_TRUE(dict_set(dicts, "d", *it, "v"));
  EXPECT_EQ(keys_via_dkeys("d"), by_slot(keys, 64));
}

TEST_F(DictionaryTest, TheSetAfterFortyFiveKeysDoublesTheStore) {
  dict_define(dicts, "d");
  std::vector<std::string> keys;
  for (int i = 0; i < 45; ++i) {
    keys.push_back("w" + std::to_string(i));
    ASSERT_TRUE(dict_set(dicts, "d", keys.back(), "v"));
  }
  // With 44 keys stored the load is 44/64 = 0.6875, and the 45th set does not grow the store. At
  // 45/64, about 0.703, the next set does, although it merely replaces w0 and adds no key.
  EXPECT_EQ(dicts.find("d")->store.capacity(), 64);
  ASSERT_TRUE(dict_set(dicts, "d", "w0", "replaced"));
  EXPECT_EQ(dicts.find("d")->store.capacity(), 128);
  // Model: probe into 64 slots in insertion order, then move the keys to
  // 128 slots walking the 64 slots first to last.
  EXPECT_EQ(keys_via_dkeys("d"), probe_into(probe_into(keys, 64), 128));
}

TEST_F(DictionaryTest, DeletingInsideACollisionRunKeepsTheOthersReachable) {
  dict_define(dicts, "d");
  std::vector<std::string> run;
  for (int i = 0; run.size() < 4; ++i) {
    std::string k = "c" + std::to_string(i);
    // Four keys with home slot 20 fill slots 20 to 23. If slot 21 were simply emptied, a probe
    // that stops at a free slot would no longer reach run[2] and run[3].
    if (fnv1a_hash(k) % 64 == 20) run.push_back(k);
  }
  for (auto& k : run) ASSERT_TRUE(dict_set(dicts, "d", k, k));
  dict_delete(dicts, "d", run[1]);
  // Deleting an absent key changes nothing and prints nothing, as the length and the output checks
  // confirm.
  dict_delete(dicts, "d", "absent");
  EXPECT_EQ(dict_len(dicts, "d"), 3);
  for (size_t i : {0, 2, 3}) EXPECT_EQ(*dict_lookup(dicts, "d", run[i]), run[i]);
  EXPECT_EQ(keys_via_dkeys("d"), (std::vector<std::string>{run[0], run[2], run[3]}));
  EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

TEST_F(DictionaryTest, GetGivesValuesBackWithTheirKind) {
  dict_define(dicts, "d");
  ASSERT_TRUE(dict_set(dicts, "d", "x", "RAT:1/2"));
  ASSERT_TRUE(dict_set(dicts, "d", "z", "CPLX:3,4"));
  ASSERT_TRUE(dict_set(dicts, "d", "ok", "true"));
  ASSERT_TRUE(dict_set(dicts, "d", "n", "2.5"));
  ASSERT_TRUE(dict_set(dicts, "d", "s", "hello"));
  EXPECT_EQ(dict_get_text(dicts, "d", "x"), "1/2");
  EXPECT_EQ(dict_get_text(dicts, "d", "z"), "3 + 4i");
  EXPECT_EQ(dict_get_text(dicts, "d", "ok"), "true");
  EXPECT_EQ(dict_get_text(dicts, "d", "missing"), "");
  // The caller's default is returned for a missing dictionary too, without a message.
  EXPECT_EQ(dict_get_text(dicts, "nodict", "x", "dflt"), "dflt");

  // One Value is reused across the calls, so a flag left over from an earlier read, such as
  // is_rational, would make a later check fail.
  Value v;
  dict_get_number(dicts, "d", "x", 0, v);
  EXPECT_TRUE(v.is_rational);
  EXPECT_EQ(v.num, 1);
  EXPECT_EQ(v.den, 2);
  dict_get_number(dicts, "d", "z", 0, v);
  EXPECT_TRUE(v.is_complex);
  EXPECT_EQ(v.number, 3);
  EXPECT_EQ(v.imag, 4);
  // The stored word true reads as the number 0 here, not as a boolean or as 1.
  dict_get_number(dicts, "d", "ok", 0, v);
  EXPECT_FALSE(v.is_boolean);
  EXPECT_EQ(v.number, 0);
  dict_get_number(dicts, "d", "n", 0, v);
  EXPECT_EQ(v.number, 2.5);
  EXPECT_FALSE(v.is_rational);
  dict_get_number(dicts, "d", "missing", 7, v);
  EXPECT_EQ(v.number, 7);
  EXPECT_TRUE(v.is_number);
  EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace tarvel
