/*
 * Checks elementwise arithmetic, reductions, comparison, dot and cross products and the matrix
 * product. Results go to named destinations, and the elementwise functions create theirs before
 * reading the operands, so naming an operand there changes the result. The cross and matrix
 * products read their operands first and may overwrite them. Failed calls return 0 and are matched
 * against the exact console text.
 */
#include <cmath>
#include <limits>

#include "matrix_fixture.h"

namespace tarvel {
namespace {

TEST_F(MatrixTest, ElementwiseResults) {
  matrix("a", {{1, 2}, {3, 4}});
  matrix("b", {{5, 6}, {7, 8}});
  EXPECT_EQ(mx_add(t, "a", "b", "s"), 1);
  EXPECT_EQ(elements("s"), (std::vector<double>{6, 8, 10, 12}));
  EXPECT_EQ(mx_sub(t, "a", "b", "s"), 1);
  EXPECT_EQ(elements("s"), (std::vector<double>{-4, -4, -4, -4}));
  EXPECT_EQ(mx_hadamard(t, "a", "b", "s"), 1);
  EXPECT_EQ(elements("s"), (std::vector<double>{5, 12, 21, 32}));
  EXPECT_EQ(mx_divel(t, "b", "a", "s"), 1);
  EXPECT_EQ(elements("s"), (std::vector<double>{5, 3, 7.0 / 3, 2}));
  EXPECT_EQ(mx_powel(t, "a", 2, "s"), 1);
  EXPECT_EQ(elements("s"), (std::vector<double>{1, 4, 9, 16}));
  // Scaling also accepts vectors, here one whose index starts at 3, whereas the functions above
  // demand two dimensions.
  vector("v", {1, -2}, 3);
  EXPECT_EQ(mx_scale(t, "v", 3, "w"), 1);
  EXPECT_EQ(shape("w"), (std::vector<int64_t>{2, 1, 1}));
  EXPECT_EQ(elements("w"), (std::vector<double>{3, -6}));
  EXPECT_EQ(output(), "");
}

TEST_F(MatrixTest, DestinationNamingAnOperandIsCreatedFirst) {
  matrix("a", {{1, 2}, {3, 4}});
  matrix("b", {{5, 6}, {7, 8}});
  // Array a is re-created as zeros before the sum, so the result is 0 + b.
  EXPECT_EQ(mx_add(t, "a", "b", "a"), 1);
  EXPECT_EQ(elements("a"), elements("b"));
  // The destination B names the divisor b, which is zeroed first, so the very first quotient
  // fails.
  EXPECT_EQ(mx_divel(t, "a", "b", "B"), 0);
  EXPECT_EQ(output(), "Division by zero in MXDIVEL\n");
}

TEST_F(MatrixTest, DivisionByZeroKeepsTheQuotientsBeforeIt) {
  matrix("a", {{2, 4}, {6, 8}});
  matrix("b", {{2, 2}, {0, 2}});
  EXPECT_EQ(mx_divel(t, "a", "b", "q"), 0);
  // Elements are divided row by row: 2/2 and 4/2 are stored, the third divisor is 0 and stops the
  // work, and 8/2 is not reached. The destination exists and keeps zeros in the remaining places.
  EXPECT_EQ(elements("q"), (std::vector<double>{1, 2, 0, 0}));
  EXPECT_EQ(output(), "Division by zero in MXDIVEL\n");
}

TEST_F(MatrixTest, ElementwiseMessages) {
  // Both matrices hold two elements but are 1 by 2 and 2 by 1, so a check of the element count
  // alone would not reject them.
  matrix("a", {{1, 2}});
  matrix("b", {{1}, {2}});
  vector("v", {1, 2});
  struct Case {
    double result;
    const char* message;
  };
  // The calls run while the table is built, and a braced list is evaluated in order, so the
  // recorded messages follow the order of the rows.
  const Case cases[] = {
      {mx_add(t, "a", "v", "d"), "Invalid 2D numeric matrix in MXADD/MXSUB"},
      {mx_sub(t, "a", "b", "d"), "Dimension mismatch in MXADD/MXSUB"},
      {mx_hadamard(t, "nosuch", "a", "d"), "Invalid 2D numeric matrix in MXHADAMARD"},
      {mx_hadamard(t, "a", "b", "d"), "Dimension mismatch in MXHADAMARD"},
      {mx_divel(t, "v", "v", "d"), "Invalid 2D numeric matrix in MXDIVEL"},
      {mx_divel(t, "a", "b", "d"), "Dimension mismatch in MXDIVEL"},
      {mx_powel(t, "v", 2, "d"), "Invalid 2D numeric matrix in MXPOWEL"},
      {mx_scale(t, "nosuch", 2, "d"), "Invalid numeric vector/matrix"},
      {mx_add(t, "a", "a", "d$"), "Type mismatch in MXADD destination"},
  };
  std::string want;
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, 0) << c.message;
    want += std::string(c.message) + "\n";
  }
  EXPECT_EQ(output(), want);
  EXPECT_EQ(find_array(t, "d"), nullptr);
}

TEST_F(MatrixTest, Reductions) {
  vector("v", {3, 1, 2});
  EXPECT_EQ(mx_isum(t, "v"), 6);
  EXPECT_EQ(mx_iprod(t, "v"), 6);
  EXPECT_EQ(mx_mean(t, "v"), 2);
  EXPECT_EQ(mx_min(t, "v"), 1);
  EXPECT_EQ(mx_max(t, "v"), 3);
  EXPECT_EQ(mx_norm(t, "v"), std::sqrt(14.0));
  // The trace needs no square matrix: for 2 by 3 it sums the diagonal 1 + 5.
  matrix("m", {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(mx_trace(t, "m"), 6);
  // An empty vector is valid input and prints nothing: mean and minimum give 0, and the product
  // gives 1, the value of a product without factors.
  vector("e", {});
  EXPECT_EQ(mx_mean(t, "e"), 0);
  EXPECT_EQ(mx_min(t, "e"), 0);
  EXPECT_EQ(mx_iprod(t, "e"), 1);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(mx_isum(t, "nosuch"), 0);
  EXPECT_EQ(mx_trace(t, "v"), 0);
  EXPECT_EQ(output(), "Invalid numeric vector/matrix\nInvalid numeric matrix\n");
}

TEST_F(MatrixTest, EqualComparesKindShapeAndTolerance) {
  // Holds the same three elements as v but as a 3 by 1 matrix, so the difference in dimensions
  // alone makes them unequal.
  matrix("c", {{1}, {2}, {3}});
  vector("v", {1, 2, 3});
  vector("w", {1, 2, 3.001});
  EXPECT_EQ(mx_equal(t, "c", "v"), 0);
  // The last elements differ by 0.001, which is more than the default tolerance but less than the
  // 0.01 given next.
  EXPECT_EQ(mx_equal(t, "v", "w"), 0);
  EXPECT_EQ(mx_equal(t, "v", "w", 0.01), 1);
  vector("n", {std::nan(""), 2, 3});
  EXPECT_EQ(mx_equal(t, "v", "n"), 1);  // a NaN difference is not greater
  EXPECT_EQ(mx_equal(t, "v", "nosuch"), 0);
  EXPECT_EQ(output(), "");
}

TEST_F(MatrixTest, DotAndCross) {
  vector("a", {1, 2, 3});
  vector("b", {4, 5, 6});
  EXPECT_EQ(mx_dot(t, "a", "b"), 32);
  EXPECT_EQ(mx_cross(t, "a", "b", "a"), 1);  // operands read first
  // The first component is 2 * 6 - 3 * 5 = -3. Reading a after re-creating it would have given
  // zeros throughout.
  EXPECT_EQ(elements("a"), (std::vector<double>{-3, 6, -3}));
  vector("two", {1, 2});
  EXPECT_EQ(mx_dot(t, "a", "two"), 0);
  EXPECT_EQ(mx_cross(t, "a", "two", "d"), 0);
  // A 1 by 3 matrix has three elements, yet both products insist on one-dimensional operands.
  matrix("m", {{1, 2, 3}});
  EXPECT_EQ(mx_dot(t, "m", "a"), 0);
  EXPECT_EQ(mx_cross(t, "m", "a", "d"), 0);
  EXPECT_EQ(output(),
            "Dimension mismatch in MXDOT\nMXCROSS requires 3D vectors\n"
            "Invalid numeric vectors in MXDOT\nInvalid numeric vectors in MXCROSS\n");
}

TEST_F(MatrixTest, ProductShapesAndSkippedZeroTerms) {
  matrix("a", {{1, 2, 3}, {4, 5, 6}});
  matrix("b", {{7, 8}, {9, 10}, {11, 12}});
  // Multiplying 2 by 3 with 3 by 2 gives 2 by 2, so the destination a changes shape as well. Its
  // first element is 1*7 + 2*9 + 3*11 = 58.
  EXPECT_EQ(mx_prod(t, "a", "b", "a"), 1);
  EXPECT_EQ(shape("a"), (std::vector<int64_t>{2, 2, 2}));
  EXPECT_EQ(elements("a"), (std::vector<double>{58, 64, 139, 154}));
  // A zero factor skips its term, so the infinity does not make NaN.
  const double inf = std::numeric_limits<double>::infinity();
  matrix("z", {{0, 1}});
  matrix("i", {{inf}, {2}});
  EXPECT_EQ(mx_prod(t, "z", "i", "p"), 1);
  EXPECT_EQ(elements("p"), std::vector<double>{2});
  matrix("c", {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(mx_prod(t, "c", "c", "p"), 0);
  EXPECT_EQ(mx_prod(t, "c", "nosuch", "p"), 0);
  EXPECT_EQ(output(),
            "Dimension mismatch in MXPROD (cols of A must equal rows of B)\n"
            "Invalid 2D numeric matrix in MXPROD\n");
}

}  // namespace
}  // namespace tarvel
