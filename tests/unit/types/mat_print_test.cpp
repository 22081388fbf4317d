/*
 * Checks the exact text mat_print writes for matrices, vectors, text arrays, an empty vector and
 * an unknown name, and that a number formatter is applied to numbers but not to texts.
 */
#include "matrix_fixture.h"

namespace tarvel {
namespace {

TEST_F(MatrixTest, MatPrintLayouts) {
  matrix("m", {{1, 2}, {3, 4}});
  mat_print(t, "M");
  // A separator follows the last element of a row too: a tab in a matrix, a space in a vector.
  EXPECT_EQ(output(), "1\t2\t\n3\t4\t\n");
  vector("v", {0.5, -2, 1e20});
  mat_print(t, "v");
  EXPECT_EQ(output(), "0.5 -2 1e+20 \n");
  ASSERT_TRUE(dim_array(t, "s$", 1, 0, 1));
  find_array(t, "s$")->texts = {"a b", ""};
  mat_print(t, "s$");
  EXPECT_EQ(output(), "a b  \n");
  vector("e", {});
  mat_print(t, "e");
  EXPECT_EQ(output(), "\n");
  mat_print(t, "nosuch");
  EXPECT_EQ(output(), "Array not dimensioned: nosuch\n");
}

TEST_F(MatrixTest, MatPrintFormatsEachNumberButNotTexts) {
  matrix("m", {{1, 2.5}});
  auto fmt = [](double x) { return "<" + std::to_string(static_cast<int>(x * 10)) + ">"; };
  mat_print(t, "m", fmt);
  EXPECT_EQ(output(), "<10>\t<25>\t\n");
  ASSERT_TRUE(dim_array(t, "s$", 1, 0, 0));
  find_array(t, "s$")->texts = {"x"};
  mat_print(t, "s$", fmt);
  EXPECT_EQ(output(), "x \n");
}

}  // namespace
}  // namespace tarvel
