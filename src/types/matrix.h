#pragma once
// The MX matrix library over script arrays. A matrix is a two-dimensional
// numeric ScriptArray, a vector a one-dimensional one; operands and
// destinations are named by texts and looked up like any array (trimmed,
// case-insensitive). Destinations are created 0-based and zero-filled,
// replacing an existing array of that name.
//
// Every function prints its own message (then a line end) and gives 0 on
// failure; otherwise 1, or the computed value for queries and reductions.
// Missing arguments are the caller's concern: a call with too few
// arguments gives 0 without calling these, except MXID, MXONES and MXRND,
// which are called with -1 for a missing size.
//
// A destination named with "$" (a text array) is refused with
// "Type mismatch in <FUNCTION> destination" before anything is created.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "types/array_table.h"

namespace tarvel {

// Below this absolute value a pivot, diagonal element or column norm is 0.
inline constexpr double MX_TOLERANCE = 1e-12;
// Tolerance of MXEQUAL when none is given.
inline constexpr double MX_EQUAL_DEFAULT_TOLERANCE = 1e-9;

// ---- Construction and shape (matrix_build.cpp) --------------------------

double mx_dim(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols);
double mx_id(ArrayTable& t, std::string_view m, int32_t n);
double mx_ones(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols);
// Elements are successive draws in storage order; the caller passes the
// run's generator (MXRND draws what RND(1) would).
double mx_rnd(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols, double (*draw)());
double mx_rows(const ArrayTable& t, std::string_view a);
double mx_cols(const ArrayTable& t, std::string_view a);  // MXCOLS and MXCOLUMNS
double mx_order(const ArrayTable& t, std::string_view a);

// ---- Copying and extraction (matrix_build.cpp) --------------------------

double mx_copy(ArrayTable& t, std::string_view a, std::string_view d);
// MXDIAG, MXROW and MXCOL read their operand before creating d, so d may
// name the operand even though its shape changes.
double mx_diag(ArrayTable& t, std::string_view a, std::string_view d);
double mx_row(ArrayTable& t, std::string_view a, int32_t i, std::string_view d);
double mx_col(ArrayTable& t, std::string_view a, int32_t j, std::string_view d);
double mx_trans(ArrayTable& t, std::string_view a, std::string_view d);

// ---- Element-wise (matrix_elementwise.cpp) ------------------------------
// These create d before reading the operands: an operand that d names
// reads as zeros.

double mx_add(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);
double mx_sub(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);
double mx_scale(ArrayTable& t, std::string_view a, double x, std::string_view d);
double mx_hadamard(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);
double mx_divel(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);
double mx_powel(ArrayTable& t, std::string_view a, double x, std::string_view d);

// ---- Reductions and products (matrix_elementwise.cpp) -------------------

double mx_isum(const ArrayTable& t, std::string_view a);
double mx_iprod(const ArrayTable& t, std::string_view a);
double mx_mean(const ArrayTable& t, std::string_view a);
double mx_min(const ArrayTable& t, std::string_view a);  // 0 for no elements
double mx_max(const ArrayTable& t, std::string_view a);  // 0 for no elements
double mx_norm(const ArrayTable& t, std::string_view a);
double mx_trace(const ArrayTable& t, std::string_view a);
double mx_equal(const ArrayTable& t, std::string_view a, std::string_view b,
                double tol = MX_EQUAL_DEFAULT_TOLERANCE);
double mx_dot(const ArrayTable& t, std::string_view a, std::string_view b);
double mx_cross(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);
double mx_prod(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d);

// ---- Linear algebra (matrix_algebra.cpp) --------------------------------
// All compute on working copies and create destinations at the end, so a
// destination may name an operand.

double mx_det(const ArrayTable& t, std::string_view a);
double mx_inv(ArrayTable& t, std::string_view a, std::string_view d);
double mx_solve(ArrayTable& t, std::string_view a, std::string_view b, std::string_view x);
// l and u must name different arrays ("Destinations must differ in MXLU").
double mx_lu(ArrayTable& t, std::string_view a, std::string_view l, std::string_view u);
// q and r must name different arrays ("Destinations must differ in MXQR").
double mx_qr(ArrayTable& t, std::string_view a, std::string_view q, std::string_view r);
double mx_rank(const ArrayTable& t, std::string_view a);

// ---- MAT PRINT (mat_print.cpp) ------------------------------------------

// Turns one number into its printed text (PRINT USING with a format).
using NumberFormatter = std::function<std::string(double)>;
// MAT PRINT name [, format]: a vector on one line, each element followed by
// a blank; a matrix one line per row, each element followed by a tab.
// Numbers go through format when it is set, else number_to_text. A missing
// array prints "Array not dimensioned: " + name (the run goes on).
void mat_print(const ArrayTable& t, std::string_view name, const NumberFormatter& format = {});

}  // namespace tarvel
