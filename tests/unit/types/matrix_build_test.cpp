/*
 * Tests the matrix routines that create, copy, slice and reshape arrays in the fixture's table.
 * The routines that build an array return 1 on success and 0 on refusal, usually with a console
 * message, and the tests then inspect the stored elements, shape and bounds. Much of the attention
 * goes to destinations: ones that name the operand itself, and text names, which must be refused
 * before an array is created.
 */
#include "matrix_fixture.h"

namespace tarvel {
namespace {

// MXRND's generator: successive eighths, so the order of the draws shows.
double g_drawn = 0;
// The state is global, so a test sets g_drawn to 0 before relying on the sequence. Sums of eighths
// are exact in binary, which permits exact comparison.
double draw() { return g_drawn += 0.125; }

TEST_F(MatrixTest, ConstructionAndSizeMessages) {
  EXPECT_EQ(mx_id(t, "m", 3), 1);
  // Looking up M finds m, so array names ignore case.
  EXPECT_EQ(mx_trace(t, "M"), 3);
  EXPECT_EQ(elements("m"), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(mx_ones(t, "o", 2, 3), 1);
  EXPECT_EQ(elements("o"), std::vector<double>(6, 1.0));
  EXPECT_EQ(mx_dim(t, "z", 2, 2), 1);
  EXPECT_EQ(shape("z"), (std::vector<int64_t>{2, 2, 2}));
  g_drawn = 0;
  EXPECT_EQ(mx_rnd(t, "r", 2, 2, draw), 1);
  EXPECT_EQ(elements("r"), (std::vector<double>{0.125, 0.25, 0.375, 0.5}));  // storage order
  EXPECT_EQ(output(), "");

  // This refusal is silent: the expected output below has lines for MXID, MXONES and MXRND but
  // none for this call.
  EXPECT_EQ(mx_dim(t, "z2", 0, 2), 0);
  EXPECT_EQ(mx_id(t, "m", 0), 0);
  EXPECT_EQ(mx_id(t, "m", -1), 0);  // a missing size
  EXPECT_EQ(mx_ones(t, "o", 2, 0), 0);
  EXPECT_EQ(mx_rnd(t, "r", -1, -1, draw), 0);
  EXPECT_EQ(output(),
            "Invalid matrix size in MXID\nInvalid matrix size in MXID\n"
            "Invalid matrix size in MXONES\nInvalid matrix size in MXRND\n");
  EXPECT_EQ(find_array(t, "z2"), nullptr);
  EXPECT_EQ(mx_trace(t, "m"), 3);  // unchanged
}

TEST_F(MatrixTest, ShapeQueries) {
  vector("v", {1, 2, 3, 4, 5});
  EXPECT_EQ(mx_rows(t, "v"), 5);
  EXPECT_EQ(mx_cols(t, "v"), 1);
  // Order is the side of a square matrix and 0 for other shapes. A vector counts as n rows by 1
  // column, so five elements give 0 and a single element gives 1.
  EXPECT_EQ(mx_order(t, "v"), 0);
  vector("one", {7});
  EXPECT_EQ(mx_order(t, "one"), 1);
  matrix("m", {{1, 2}, {3, 4}});
  EXPECT_EQ(mx_order(t, "m"), 2);
  // Bounds 0..2 and 0..1 make 3 rows by 2 columns. Shape queries accept string arrays, although
  // they hold no numbers.
  ASSERT_TRUE(dim_array(t, "s$", 2, 0, 2, 0, 1));
  EXPECT_EQ(mx_rows(t, "s$"), 3);
  EXPECT_EQ(mx_cols(t, "s$"), 2);
  EXPECT_EQ(mx_rows(t, "nosuch"), 0);
  EXPECT_EQ(output(), "");
}

TEST_F(MatrixTest, CopyGivesZeroBasedBoundsAndKeepsVectorsVectors) {
  // The source runs from index 7 to 9; the copy must hold the same three values at 0 to 2.
  vector("v", {4, 5, 6}, 7);
  EXPECT_EQ(mx_copy(t, "v", "c"), 1);
  const ScriptArray* c = find_array(t, "c");
  EXPECT_EQ(c->dims, 1);
  EXPECT_EQ(c->lb1, 0);
  EXPECT_EQ(c->ub1, 2);
  EXPECT_EQ(c->numbers, (std::vector<double>{4, 5, 6}));
  // A destination naming the operand is re-created first: all zeros.
  EXPECT_EQ(mx_copy(t, "v", "V"), 1);
  EXPECT_EQ(elements("v"), std::vector<double>(3, 0.0));
  EXPECT_EQ(mx_copy(t, "nosuch", "c"), 0);
  EXPECT_EQ(output(), "Invalid numeric vector/matrix in MXCOPY\n");
}

TEST_F(MatrixTest, RowAndColumnIndexesFollowTheLowerBounds) {
  ASSERT_TRUE(dim_array(t, "a", 2, 1, 3, 1, 4));
  auto& v = find_array(t, "a")->numbers;
  // Storage is row by row, so element (r, c) of this 1-based 3 by 4 array holds (r-1)*4 + (c-1).
  // Column 4 is therefore 3, 7, 11.
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k);
  EXPECT_EQ(mx_row(t, "a", 1, "r"), 1);
  EXPECT_EQ(elements("r"), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(mx_col(t, "a", 4, "c"), 1);
  EXPECT_EQ(elements("c"), (std::vector<double>{3, 7, 11}));
  EXPECT_EQ(mx_row(t, "a", 0, "r"), 0);
  EXPECT_EQ(mx_col(t, "a", 5, "c"), 0);
  vector("v", {1});
  // A vector is refused even for an index that exists in it, and this message does not name the
  // routine.
  EXPECT_EQ(mx_row(t, "v", 0, "r"), 0);
  EXPECT_EQ(output(),
            "Row index out of range in MXROW\nColumn index out of range in MXCOL\n"
            "Invalid numeric matrix\n");
  // Naming the operand as destination gives the extracted line.
  EXPECT_EQ(mx_row(t, "a", 2, "a"), 1);
  EXPECT_EQ(shape("a"), (std::vector<int64_t>{4, 1, 1}));
  EXPECT_EQ(elements("a"), (std::vector<double>{4, 5, 6, 7}));
}

TEST_F(MatrixTest, DiagonalBothWaysAndItsDestinationMessage) {
  vector("v", {1, 2});
  EXPECT_EQ(mx_diag(t, "v", "d"), 1);
  EXPECT_EQ(elements("d"), (std::vector<double>{1, 0, 0, 2}));
  matrix("m", {{1, 2, 3}, {4, 5, 6}});
  // A matrix gives its diagonal as a vector with min(rows, columns) elements, here min(2, 3) = 2,
  // even when written over itself.
  EXPECT_EQ(mx_diag(t, "m", "m"), 1);
  EXPECT_EQ(shape("m"), (std::vector<int64_t>{2, 1, 1}));
  EXPECT_EQ(elements("m"), (std::vector<double>{1, 5}));
  vector("e", {});
  // An empty source vector is reported with the destination message, although the name d is
  // acceptable.
  EXPECT_EQ(mx_diag(t, "e", "d"), 0);
  EXPECT_EQ(mx_diag(t, "v", "d$"), 0);
  ASSERT_TRUE(dim_array(t, "s$", 1, 0, 1));
  EXPECT_EQ(mx_diag(t, "s$", "d"), 0);
  EXPECT_EQ(output(),
            "Type mismatch in MXDIAG destination\nType mismatch in MXDIAG destination\n"
            "Type mismatch: MXDIAG requires numeric array/matrix\n");
  EXPECT_EQ(find_array(t, "d$"), nullptr);
}

TEST_F(MatrixTest, TransposeMayOverwriteItsOperand) {
  matrix("a", {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(mx_trans(t, "a", "a"), 1);
  EXPECT_EQ(shape("a"), (std::vector<int64_t>{3, 2, 2}));
  // The 2 by 3 operand becomes the rows 1 4, 2 5 and 3 6, so its elements must be read before the
  // new shape replaces them.
  EXPECT_EQ(elements("a"), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  vector("v", {1});
  EXPECT_EQ(mx_trans(t, "v", "x"), 0);
  EXPECT_EQ(output(), "Invalid 2D numeric matrix in MXTRANS\n");
}

TEST_F(MatrixTest, TextDestinationsAreRefusedBeforeAnythingIsCreated) {
  matrix("a", {{1}});
  EXPECT_EQ(mx_id(t, "m$", 2), 0);
  EXPECT_EQ(mx_copy(t, "a", " c$ "), 0);
  EXPECT_EQ(mx_trans(t, "a", "c$"), 0);
  EXPECT_EQ(output(),
            "Type mismatch in MXID destination\nType mismatch in MXCOPY destination\n"
            "Type mismatch in MXTRANS destination\n");
  // Only the operand remains in the table, so the refused calls did not leave m$ or c$ behind.
  EXPECT_EQ(t.entries().size(), 1u);
}

}  // namespace
}  // namespace tarvel
