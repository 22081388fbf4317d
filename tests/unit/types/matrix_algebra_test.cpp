/*
 * Checks determinant, inverse, linear solve, LU, QR and rank on arrays that the fixture keeps by
 * name. Determinant and rank return their value; the others return 1 or 0 and write their results
 * to destination arrays. Failures are checked by the exact messages, in call order, and by the
 * destination still not existing afterwards.
 */
#include "matrix_fixture.h"

namespace tarvel {
namespace {

TEST_F(MatrixTest, DeterminantWithPivotingAndAbsoluteTolerance) {
  // The zero in the first pivot position forces a row exchange, and its sign change gives -1.
  matrix("swap", {{0, 1}, {1, 0}});
  EXPECT_EQ(mx_det(t, "swap"), -1);
  matrix("singular", {{1, 2}, {2, 4}});
  EXPECT_EQ(mx_det(t, "singular"), 0);
  // The pivots of 1e-13 count as zero under an absolute tolerance, so the result is 0 and not
  // 1e-26.
  matrix("tiny", {{1e-13, 0}, {0, 1e-13}});
  EXPECT_EQ(mx_det(t, "tiny"), 0);
  matrix("m", {{2, -3, 1}, {2, 0, -1}, {1, 4, 5}});
  EXPECT_NEAR(mx_det(t, "m"), 49, 1e-12);
  EXPECT_EQ(output(), "");
  matrix("wide", {{1, 2}});
  vector("v", {1});
  EXPECT_EQ(mx_det(t, "wide"), 0);
  EXPECT_EQ(mx_det(t, "v"), 0);
  EXPECT_EQ(output(), "Matrix must be square for MXDET\nInvalid 2D numeric matrix in MXDET\n");
}

TEST_F(MatrixTest, InverseReplacingItsOperand) {
  // The determinant is 1, so the inverse {1, -1, -1, 2} is whole-numbered, and it replaces the
  // operand.
  matrix("a", {{2, 1}, {1, 1}});
  EXPECT_EQ(mx_inv(t, "a", "a"), 1);
  expect_near(elements("a"), {1, -1, -1, 2});
  matrix("s", {{1, 2}, {2, 4}});
  EXPECT_EQ(mx_inv(t, "s", "d"), 0);
  matrix("w", {{1, 2}});
  EXPECT_EQ(mx_inv(t, "w", "d"), 0);
  EXPECT_EQ(mx_inv(t, "a", "d$"), 0);
  EXPECT_EQ(output(),
            "Singular matrix in MXINV\nMatrix must be square for MXINV\n"
            "Type mismatch in MXINV destination\n");
  EXPECT_EQ(find_array(t, "d"), nullptr);
}

TEST_F(MatrixTest, SolveAndItsChecksInOrder) {
  // The system is 2x + y = 3 and x + 3y = 5, solved by x = 0.8 and y = 1.4.
  matrix("a", {{2, 1}, {1, 3}});
  vector("b", {3, 5});
  EXPECT_EQ(mx_solve(t, "a", "b", "x"), 1);
  expect_near(elements("x"), {0.8, 1.4});
  EXPECT_EQ(output(), "");

  matrix("wide", {{1, 2}});
  vector("b3", {1, 2, 3});
  matrix("s", {{1, 2}, {2, 4}});
  EXPECT_EQ(mx_solve(t, "a", "nosuch", "y"), 0);
  // This call breaks two rules, as wide is not square and b3 does not match its single row; the
  // square check is the one that reports.
  EXPECT_EQ(mx_solve(t, "wide", "b3", "y"), 0);
  EXPECT_EQ(mx_solve(t, "a", "b3", "y"), 0);
  EXPECT_EQ(mx_solve(t, "s", "b", "y"), 0);
  EXPECT_EQ(mx_solve(t, "a", "b", "y$"), 0);
  EXPECT_EQ(output(),
            "Invalid vector/matrix in MXSOLVE\nMXSOLVE requires a square coefficient matrix A\n"
            "Dimension mismatch in MXSOLVE (size of b must match rows of A)\n"
            "Singular or inconsistent system in MXSOLVE\nType mismatch in MXSOLVE destination\n");
  EXPECT_EQ(find_array(t, "y"), nullptr);
}

TEST_F(MatrixTest, LuWithoutPivoting) {
  // The multiplier is 6 / 4 = 1.5, which leaves 3 - 1.5 * 3 = -1.5 as the second pivot.
  matrix("a", {{4, 3}, {6, 3}});
  EXPECT_EQ(mx_lu(t, "a", "l", "u"), 1);
  expect_near(elements("l"), {1, 0, 1.5, 1});
  expect_near(elements("u"), {4, 3, 0, -1.5});
  // This matrix is invertible, but its first pivot is 0 and no rows are exchanged, so the
  // factorization is refused.
  matrix("p", {{0, 1}, {1, 0}});
  EXPECT_EQ(mx_lu(t, "p", "l2", "u2"), 0);
  // Array names ignore case, so m and M would be one array receiving both factors.
  EXPECT_EQ(mx_lu(t, "a", "m", "M"), 0);
  EXPECT_EQ(output(), "Zero pivot encountered in MXLU\nDestinations must differ in MXLU\n");
  EXPECT_EQ(find_array(t, "l2"), nullptr);
  EXPECT_EQ(find_array(t, "m"), nullptr);
}

TEST_F(MatrixTest, QrGivesOrthonormalColumnsAndUpperTriangle) {
  matrix("a", {{3, 1}, {4, 2}, {0, 2}});
  EXPECT_EQ(mx_qr(t, "a", "q", "r"), 1);
  EXPECT_EQ(shape("q"), (std::vector<int64_t>{3, 2, 2}));
  EXPECT_EQ(shape("r"), (std::vector<int64_t>{2, 2, 2}));
  EXPECT_EQ(mx_prod(t, "q", "r", "qr"), 1);
  EXPECT_EQ(mx_equal(t, "qr", "a", 1e-12), 1);
  // Element 2 is row 1, column 0, below the diagonal, and must be exactly 0. Element 0 is the
  // length of the first column, sqrt(9 + 16) = 5.
  EXPECT_EQ(elements("r")[2], 0);
  EXPECT_EQ(elements("r")[0], 5);
  matrix("wide", {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(mx_qr(t, "wide", "q2", "r2"), 0);
  // The second column is twice the first, so nothing is left of it once its part along the first
  // is removed.
  matrix("dep", {{1, 2}, {2, 4}});
  EXPECT_EQ(mx_qr(t, "dep", "q2", "r2"), 0);
  EXPECT_EQ(output(), "MXQR requires rows >= columns\nLinearly dependent columns in MXQR\n");
}

TEST_F(MatrixTest, Rank) {
  matrix("a", {{1, 2}, {2, 4}});
  EXPECT_EQ(mx_rank(t, "a"), 1);
  matrix("b", {{1, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(mx_rank(t, "b"), 2);
  // A zero matrix has rank 0 without a message, while the vector below also gives 0 but is
  // reported as invalid.
  matrix("z", {{0, 0}, {0, 0}});
  EXPECT_EQ(mx_rank(t, "z"), 0);
  vector("v", {1});
  EXPECT_EQ(mx_rank(t, "v"), 0);
  EXPECT_EQ(output(), "Invalid 2D numeric matrix\n");
}

}  // namespace
}  // namespace tarvel
