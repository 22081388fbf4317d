/*
 * Exercises the list operations, sorting and splitting on arrays kept in the fixture's table. An
 * array is a flat vector of numbers or texts plus its bounds, and the operations that change its
 * length must keep the upper bound in step, with -1 for an empty array based at 0. Refusals show
 * as a false or empty result and a printed message. The tests read output() once, after the calls,
 * so the expected text lists the messages in call order.
 */
#include "exec/array_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/array_fixture.h"

namespace tarvel {
namespace {

class ArrayOpsTest : public ArrayFixture {};

// The last argument demands one dimension: with true the 2D array is refused, with false it is
// found, whatever the case of the name.
TEST_F(ArrayOpsTest, FindListArrayMessages) {
  ASSERT_TRUE(dim_array(table, "m", 2, 0, 1, 0, 1));
  EXPECT_EQ(find_list_array(table, "nosuch", true), nullptr);
  EXPECT_EQ(find_list_array(table, "m", true), nullptr);
  EXPECT_NE(find_list_array(table, "M", false), nullptr);
  EXPECT_EQ(output(), "Array not found: nosuch\nOperation only supports 1D arrays: m\n");
}

// The list goes 5; 5 6; 9 5 6; 9 5 6 1, then loses its first element to the delete and its last to
// the pop, leaving 5 6 with upper bound 1.
TEST_F(ArrayOpsTest, PushPopInsertDeleteAsAList) {
  ScriptArray& a = numbers("a", {});
  ASSERT_TRUE(array_push(a, true, 5, ""));
  EXPECT_EQ(a.ub1, 0);
  ASSERT_TRUE(array_push(a, true, 6, ""));
  ASSERT_TRUE(array_insert_checked(a, 0, true, 9, ""));
  ASSERT_TRUE(array_insert_checked(a, 3, true, 1, ""));  // at count: appends
  EXPECT_EQ(a.numbers, (std::vector<double>{9, 5, 6, 1}));
  ASSERT_TRUE(array_delete_checked(a, 0));
  auto last = array_pop(a);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->number, 1);
  EXPECT_FALSE(last->is_text);
  EXPECT_EQ(a.numbers, (std::vector<double>{5, 6}));
  EXPECT_EQ(a.ub1, 1);
  EXPECT_EQ(output(), "");
}

TEST_F(ArrayOpsTest, ListOperationErrors) {
  ScriptArray& a = numbers("a", {1, 2});
  ScriptArray& t = texts("t$", {"x"});
  EXPECT_FALSE(array_push(a, false, 0, "text"));
  EXPECT_FALSE(array_push(t, true, 3, ""));
  // With two elements, index 2 would still append; 3 would leave a gap and is refused.
  EXPECT_FALSE(array_insert_checked(a, 3, true, 0, ""));
  EXPECT_FALSE(array_insert_checked(a, -1, true, 0, ""));
  EXPECT_FALSE(array_insert_checked(a, 0, false, 0, "x"));
  EXPECT_FALSE(array_delete_checked(a, 2));
  ScriptArray& e = numbers("e", {});
  EXPECT_FALSE(array_pop(e));
  EXPECT_EQ(output(),
            "Type mismatch in PUSH\nType mismatch in PUSH\nSubscript out of range in INSERT\n"
            "Subscript out of range in INSERT\nType mismatch in INSERT\n"
            "Subscript out of range in DELETE\nCannot POP from empty array: e\n");
  // Refused operations must leave the contents as they were.
  EXPECT_EQ(a.numbers, (std::vector<double>{1, 2}));
}

// Valid indexes are 3 and 4 here. Index 1 prints the message and removes nothing, yet the result
// is true, so true does not prove that an element went away.
TEST_F(ArrayOpsTest, DeleteBelowALowerBoundAboveZeroOnlyWarns) {
  ScriptArray& a = numbers("a", {1, 2}, 3);
  EXPECT_TRUE(array_delete_checked(a, 1));
  EXPECT_EQ(output(), "Subscript out of range in DELETE\n");
  EXPECT_EQ(a.numbers.size(), 2u);
}

TEST_F(ArrayOpsTest, PopGivesTexts) {
  ScriptArray& t = texts("t$", {"a", "b"});
  auto last = array_pop(t);
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->is_text);
  EXPECT_EQ(last->text, "b");
  EXPECT_EQ(t.texts, std::vector<std::string>{"a"});
}

TEST_F(ArrayOpsTest, Reverse) {
  ScriptArray& a = numbers("a", {1, 2, 3});
  array_reverse(a);
  EXPECT_EQ(a.numbers, (std::vector<double>{3, 2, 1}));
  ScriptArray& e = numbers("e", {});
  array_reverse(e);
  EXPECT_EQ(e.ub1, -1);
}

TEST_F(ArrayOpsTest, SortAscendingDescendingAndByBytes) {
  ScriptArray& a = numbers("a", {5, 3, 9, 1, 3});
  ASSERT_TRUE(array_sort(a, std::nullopt));
  EXPECT_EQ(a.numbers, (std::vector<double>{1, 3, 3, 5, 9}));
  // Giving the higher bound first selects descending order. Index 0 lies outside the range, so the
  // 1 stays in front while 3 3 5 9 becomes 9 5 3 3.
  ASSERT_TRUE(array_sort(a, SortRange{4, 1, {}}));  // positions 1..4, descending
  EXPECT_EQ(a.numbers, (std::vector<double>{1, 9, 5, 3, 3}));
  ScriptArray& t = texts("n$", {"b", "B", "a", "A"});
  ASSERT_TRUE(array_sort(t, std::nullopt));
  // Texts compare by byte value, which puts all capitals before the small letters.
  EXPECT_EQ(t.texts, (std::vector<std::string>{"A", "B", "a", "b"}));
}

TEST_F(ArrayOpsTest, SortTwoDimensionalRowsByAColumnIsStable) {
  ASSERT_TRUE(dim_array(table, "m", 2, 1, 4, 1, 2));
  ScriptArray& m = *find_array(table, "m");
  // Stored row by row, these are the pairs (2,10), (1,20), (2,30) and (1,40). Whole rows move, and
  // rows with equal keys keep their order in both directions: 10 stays before 30 even when
  // descending.
  m.numbers = {2, 10, 1, 20, 2, 30, 1, 40};
  ASSERT_TRUE(array_sort(m, SortRange{1, 4, 1}));
  EXPECT_EQ(m.numbers, (std::vector<double>{1, 20, 1, 40, 2, 10, 2, 30}));
  ASSERT_TRUE(array_sort(m, SortRange{4, 1, 1}));
  EXPECT_EQ(m.numbers, (std::vector<double>{2, 10, 2, 30, 1, 20, 1, 40}));
  ASSERT_TRUE(array_sort(m, std::nullopt));  // column lb2 by default
  EXPECT_EQ(m.numbers, (std::vector<double>{1, 20, 1, 40, 2, 10, 2, 30}));
}

// In the first pass 3 > NaN and NaN > 2 are both false, so only 2 and 1 change places; the next
// pass finds nothing to do. The NaN acts as a wall that 3 cannot cross. std::sort must not replace
// this, since NaN keys break the ordering it requires.
TEST_F(ArrayOpsTest, SortWithNaNKeysFollowsTheExchangePasses) {
  // Ascending exchanges only when left > right; NaN compares false both ways.
  ScriptArray& a = numbers("a", {3, NAN, 2, 1});
  ASSERT_TRUE(array_sort(a, std::nullopt));
  EXPECT_EQ(a.numbers[0], 3);
  EXPECT_TRUE(std::isnan(a.numbers[1]));
  EXPECT_EQ(a.numbers[2], 1);
  EXPECT_EQ(a.numbers[3], 2);
}

TEST_F(ArrayOpsTest, SortRangeErrors) {
  ScriptArray& a = numbers("a", {1, 2}, 1);
  EXPECT_FALSE(array_sort(a, SortRange{0, 2, {}}));
  ASSERT_TRUE(dim_array(table, "m", 2, 0, 1, 0, 1));
  // The second dimension runs from 0 to 1, so column 2 is one past its end.
  EXPECT_FALSE(array_sort(*find_array(table, "m"), SortRange{0, 1, 2}));
  EXPECT_EQ(output(), "Subscript out of range in SORT: a\nColumn out of range in SORT: m\n");
}

TEST_F(ArrayOpsTest, SplitForms) {
  struct Case {
    std::string text, sep;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}}, {"abc", "", {"a", "b", "c"}}, {"", ",", {}},
      {"x--y--", "--", {"x", "y", ""}}, {"aaa", "aa", {"", "a"}}, {"plain", ";", {"plain"}},
  };
  for (const Case& c : cases) {
    // Blanks around the name are ignored. Every round splits into the same array, so this also
    // checks that earlier pieces are replaced and the upper bound shrinks again, down to -1 for
    // the empty text.
    ASSERT_TRUE(split_into_array(table, " p$ ", true, c.text, c.sep));
    ScriptArray* p = find_array(table, "P$");
    EXPECT_EQ(p->texts, c.pieces) << c.text;
    EXPECT_EQ(p->ub1, static_cast<int32_t>(c.pieces.size()) - 1);
  }
  // The name must end in $ to hold texts; in the next call the false flag stands for arguments
  // that are not strings.
  EXPECT_FALSE(split_into_array(table, "p", true, "a", ","));
  EXPECT_FALSE(split_into_array(table, "p$", false, "a", ","));
  EXPECT_EQ(output(),
            "Expected destination string array in SPLIT: p\n"
            "Type mismatch: SPLIT expects string arguments\n");
}

}  // namespace
}  // namespace tarvel
