/*
 * Checks the table of script arrays: creating, finding, resizing and erasing them, turning
 * subscripts into storage positions, and inserting or deleting elements. The fixture gives each
 * test a table of its own and records the console, since a refused operation returns false and
 * prints a message. Tests therefore check the return value, the collected messages and often the
 * state of the array afterwards. Bounds are inclusive, and storage is one flat list of either
 * numbers or texts.
 */
#include "types/array_table.h"

#include <gtest/gtest.h>

#include "support/array_fixture.h"

namespace tarvel {
namespace {

class ArrayTableTest : public ArrayFixture {};

TEST_F(ArrayTableTest, DimCreatesZeroFilledStorageOfTheNamesKind) {
  // Blanks around the name are dropped but its capitals are kept, while the lookup ignores case.
  // Bounds 0 to 10 make 11 elements.
  ASSERT_TRUE(dim_array(table, " Scores ", 1, 0, 10));
  ScriptArray* a = find_array(table, "SCORES");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Scores");
  EXPECT_FALSE(a->is_text);
  EXPECT_EQ(a->numbers, std::vector<double>(11, 0.0));

  ASSERT_TRUE(dim_array(table, "n$", 1, 0, 2));
  EXPECT_TRUE(find_array(table, "N$")->is_text);
  EXPECT_EQ(find_array(table, "n$")->texts, std::vector<std::string>(3));

  ASSERT_TRUE(dim_array(table, "m", 2, 1, 3, 1, 4));
  EXPECT_EQ(find_array(table, "m")->numbers.size(), 12u);
  EXPECT_EQ(find_array(table, "nosuch"), nullptr);
  EXPECT_EQ(output(), "");
}

TEST_F(ArrayTableTest, DimRejectsBadBoundsAndHugeSizes) {
  EXPECT_FALSE(dim_array(table, "a", 1, 5, 3));
  // An upper bound exactly one below the lower makes a valid empty array; anything lower is
  // refused. With two dimensions even 0 to -1 is refused.
  EXPECT_TRUE(dim_array(table, "e", 1, 5, 4));  // no elements
  EXPECT_EQ(find_array(table, "e")->element_count(), 0);
  EXPECT_FALSE(dim_array(table, "m", 2, 0, -1, 0, 3));
  EXPECT_FALSE(dim_array(table, "big", 1, 0, INT32_MAX));
  EXPECT_FALSE(dim_array(table, "big2", 2, 0, 100000, 0, 100000));
  // These bounds span 2^32 elements, so the size has to be computed in more than 32 bits to be
  // seen as too large.
  EXPECT_FALSE(dim_array(table, "wide", 1, INT32_MIN, INT32_MAX));
  EXPECT_EQ(output(),
            "Invalid array bounds for a\nInvalid 2D array bounds for m\nArray too large: big\n"
            "Array too large: big2\nArray too large: wide\n");
  EXPECT_EQ(find_array(table, "a"), nullptr);
}

TEST_F(ArrayTableTest, DimOfAnExistingArrayRecreatesItUnderTheFirstName) {
  numbers("Data", {1, 2, 3});
  ASSERT_TRUE(dim_array(table, "DATA", 2, 0, 1, 0, 1));
  ScriptArray* a = find_array(table, "data");
  EXPECT_EQ(a->name, "Data");
  EXPECT_EQ(a->dims, 2);
  EXPECT_EQ(a->numbers, std::vector<double>(4, 0.0));
  EXPECT_EQ(table.entries().size(), 1u);
}

TEST_F(ArrayTableTest, ElementPositionsAreRowMajorFromTheLowerBounds) {
  ASSERT_TRUE(dim_array(table, "m", 2, 1, 3, 2, 5));
  const ScriptArray& m = *find_array(table, "m");
  EXPECT_EQ(element_position(m, 1, 2), 0u);
  // A row has 5 - 2 + 1 = 4 elements, so (2, 3) lies at 1 * 4 + 1 = 5 and (3, 5) at 2 * 4 + 3 =
  // 11.
  EXPECT_EQ(element_position(m, 2, 3), 5u);
  EXPECT_EQ(checked_position(m, 3, 5), std::optional<size_t>(11));
  EXPECT_EQ(checked_position(m, 0, 2), std::nullopt);
  // Position 4 would still lie inside the storage, as element (2, 2), so each subscript has to be
  // checked against its own bounds.
  EXPECT_EQ(checked_position(m, 1, 6), std::nullopt);
  ScriptArray& v = numbers("v", {0, 0, 0}, 2);
  EXPECT_EQ(checked_position(v, 4), std::optional<size_t>(2));
  EXPECT_FALSE(in_bounds(v, 1));
}

TEST_F(ArrayTableTest, RedimPreserveKeepsTheOverlappingBlock) {
  numbers("a", {1, 2, 3});
  ASSERT_TRUE(redim_array(table, "a", true, 1, 4));
  EXPECT_EQ(find_array(table, "a")->numbers, (std::vector<double>{1, 2, 3, 0, 0}));
  ASSERT_TRUE(redim_array(table, "a", true, 1, 1));
  EXPECT_EQ(find_array(table, "a")->numbers, (std::vector<double>{1, 2}));

  ASSERT_TRUE(dim_array(table, "m$", 2, 1, 2, 1, 3));
  ScriptArray* m = find_array(table, "m$");
  m->texts = {"a", "b", "c", "d", "e", "f"};
  // Elements keep their subscripts, not their positions: rows shrink from three columns to two, so
  // "d" at (2, 1) moves from position 3 to 2, "c" and "f" are lost, and the new third row is
  // empty. The pointer m is used again afterwards, so the array must be resized in place.
  ASSERT_TRUE(redim_array(table, "m$", true, 2, 3, 2));
  EXPECT_EQ(m->ub1, 3);
  EXPECT_EQ(m->ub2, 2);
  EXPECT_EQ(m->texts, (std::vector<std::string>{"a", "b", "d", "e", "", ""}));
  EXPECT_EQ(output(), "");
}

TEST_F(ArrayTableTest, RedimWithoutPreserveKeepsLowerBoundsOnly) {
  numbers("a", {7, 8}, 5);
  ASSERT_TRUE(redim_array(table, "a", false, 1, 9));
  ScriptArray* a = find_array(table, "a");
  // The new upper bound is 9 and the old lower bound 5 stays, which leaves five elements, set to
  // zero.
  EXPECT_EQ(a->lb1, 5);
  EXPECT_EQ(a->numbers, std::vector<double>(5, 0.0));
  ASSERT_TRUE(redim_array(table, "x", false, 1, 4));  // a new name
  EXPECT_EQ(find_array(table, "x")->lb1, 0);
  EXPECT_EQ(find_array(table, "x")->ub1, 4);
}

TEST_F(ArrayTableTest, RedimMessages) {
  numbers("a", {1, 2});
  // REDIM refuses the bounds 0 to -1, which DIM accepts as an empty array.
  EXPECT_FALSE(redim_array(table, "a", false, 1, -1));
  EXPECT_FALSE(redim_array(table, "a", true, 2, 3, 3));
  numbers("b", {1, 2}, 10);
  EXPECT_FALSE(redim_array(table, "b", true, 1, 5));
  EXPECT_EQ(output(),
            "Illegal function call (negative array size): a\n"
            "Cannot change dimensions with REDIM PRESERVE: a\n"
            "Invalid bounds in REDIM PRESERVE: b\n");
  // The refused call must leave the elements as they were.
  EXPECT_EQ(find_array(table, "b")->numbers, (std::vector<double>{1, 2}));
}

TEST_F(ArrayTableTest, EraseKeepsCreationOrderOfTheRest) {
  numbers("a", {1});
  numbers("b", {2});
  numbers("c", {3});
  EXPECT_TRUE(erase_array(table, " B "));
  EXPECT_FALSE(erase_array(table, "b"));
  EXPECT_EQ(output(), "Array not dimensioned in ERASE: b\n");
  ASSERT_EQ(table.entries().size(), 2u);
  EXPECT_EQ(table.entries()[0]->name, "a");
  EXPECT_EQ(table.entries()[1]->name, "c");
  EXPECT_EQ(find_array(table, "c")->numbers[0], 3);
}

TEST_F(ArrayTableTest, InsertClampsAndDeleteWarns) {
  ScriptArray& a = numbers("a", {1, 2, 3}, 1);
  // Subscripts outside the array are moved to its nearest end: 9 goes to the front and 8 behind
  // the last element. Then 7 goes in at subscript 2, the second place, because the lower bound is
  // 1.
  ASSERT_TRUE(array_insert(a, -50, 9, ""));
  ASSERT_TRUE(array_insert(a, 99, 8, ""));
  ASSERT_TRUE(array_insert(a, 2, 7, ""));
  EXPECT_EQ(a.numbers, (std::vector<double>{9, 7, 1, 2, 3, 8}));
  EXPECT_EQ(a.ub1, 6);
  EXPECT_TRUE(array_delete(a, 1));
  EXPECT_FALSE(array_delete(a, 0));
  EXPECT_EQ(a.numbers, (std::vector<double>{7, 1, 2, 3, 8}));

  ScriptArray& e = numbers("e", {});
  EXPECT_FALSE(array_delete(e, 0));
  EXPECT_EQ(output(), "Subscript out of range in DELETE\nCannot delete from empty array\n");
  ScriptArray& one = numbers("one", {4});
  EXPECT_TRUE(array_delete(one, 0));
  // An emptied array has its upper bound one below the lower, here 0 - 1.
  EXPECT_EQ(one.ub1, -1);
  EXPECT_TRUE(one.numbers.empty());
}

TEST_F(ArrayTableTest, PointersSurviveLaterCreations) {
  ScriptArray* first = &numbers("first", {1});
  // Callers hold pointers and references to arrays, so the table may grow but must not move the
  // arrays it already has.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(dim_array(table, "x" + std::to_string(i), 1, 0, 0));
  EXPECT_EQ(find_array(table, "FIRST"), first);
  table.clear();
  EXPECT_EQ(find_array(table, "first"), nullptr);
}

}  // namespace
}  // namespace tarvel
