/*
 * Exercises the functions that answer questions about a whole script array: its bounds, sum,
 * average, extremes, emptiness and the place of a value. Each test fills the fixture's table
 * through dim_array or numbers, calls the functions on that table directly, and compares the
 * results and, where messages matter, the recorded output.
 */
#include "eval/array_functions.h"

#include <gtest/gtest.h>

#include "support/array_fixture.h"

namespace tarvel {
namespace {

class ArrayFunctionsTest : public ArrayFixture {
 protected:
  ArrayTable& t = table;
};

TEST_F(ArrayFunctionsTest, BoundsAndTheirMessages) {
  // The messages print the dimension as a signed number with a blank in place of a plus, hence two
  // spaces before 2 and one before -1.
  ASSERT_TRUE(dim_array(t, "a", 1, 1, 5));
  ASSERT_TRUE(dim_array(t, "m", 2, 0, 2, -1, 3));
  EXPECT_EQ(array_ubound(t, "A"), 5);
  EXPECT_EQ(array_lbound(t, "a"), 1);
  EXPECT_EQ(array_ubound(t, "m", 2), 3);
  EXPECT_EQ(array_lbound(t, "m", 2), -1);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(array_ubound(t, "a", 2), 0);
  EXPECT_EQ(array_lbound(t, "m", -1), 0);
  EXPECT_EQ(array_ubound(t, "nosuch"), 0);
  EXPECT_EQ(array_lbound(t, "nosuch"), 0);
  EXPECT_EQ(output(),
            "Invalid dimension in UBOUND:  2\nInvalid dimension in LBOUND: -1\n"
            "Array not found in UBOUND: nosuch\nArray not found in LBOUND: nosuch\n");
}

TEST_F(ArrayFunctionsTest, AggregatesOverNumericArraysOnly) {
  numbers("a", {4, 9, 1});
  EXPECT_EQ(array_sum(t, "a"), 14);
  EXPECT_EQ(array_avg(t, "a"), 14.0 / 3);
  EXPECT_EQ(array_max(t, "a"), 9);
  EXPECT_EQ(array_min(t, "a"), 1);
  ASSERT_TRUE(dim_array(t, "t$", 1, 0, 2));
  numbers("e", {});
  // A text array, a missing one and one without elements each give 0, and the output check at the
  // end shows that no message is told.
  for (const char* name : {"t$", "nosuch", "e"}) {
    EXPECT_EQ(array_sum(t, name), 0) << name;
    EXPECT_EQ(array_avg(t, name), 0) << name;
    EXPECT_EQ(array_max(t, name), 0) << name;
  }
  ASSERT_TRUE(dim_array(t, "m", 2, 0, 1, 0, 1));
  find_array(t, "m")->numbers = {1, 2, 3, -4};
  EXPECT_EQ(array_sum(t, "m"), 2);
  EXPECT_EQ(array_min(t, "m"), -4);
  EXPECT_EQ(output(), "");
}

TEST_F(ArrayFunctionsTest, EmptyLooksAtTheFirstDimension) {
  ASSERT_TRUE(dim_array(t, "e", 1, 0, -1));
  numbers("a", {1});
  EXPECT_EQ(array_empty(t, "e"), true);
  EXPECT_EQ(array_empty(t, "a"), false);
  // A missing array gives no value at all, so it can be told apart from one that has elements.
  EXPECT_EQ(array_empty(t, "nosuch"), std::nullopt);
}

TEST_F(ArrayFunctionsTest, FindGivesTheIndexInTheArraysNumbering) {
  // The lower bound is 3, so the first 20, at offset 1, has index 4; the second 20 is not reached.
  numbers("n", {10, 20, 30, 20}, 3);
  EXPECT_EQ(array_find(t, "n", 20, ""), 4);
  EXPECT_EQ(array_find(t, "n", 99, ""), -1);
  ASSERT_TRUE(dim_array(t, "s$", 1, 0, 1));
  find_array(t, "s$")->texts = {"Apple", "apple"};
  EXPECT_EQ(array_find(t, "s$", 0, "apple"), 1);
  ASSERT_TRUE(dim_array(t, "m", 2, 0, 1, 0, 1));
  EXPECT_EQ(array_find(t, "m", 0, ""), -1);
  EXPECT_EQ(array_find(t, "nosuch", 0, ""), -1);
}

}  // namespace
}  // namespace tarvel
