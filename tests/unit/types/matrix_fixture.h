#pragma once
// Test fixture for the matrix library: arrays built from literal rows and
// console output recorded.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/platform.h"
#include "types/array_table.h"
#include "types/matrix.h"

namespace tarvel {

class MatrixTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::recording_console_start(); }
  void TearDown() override { platform::recording_console_stop(); }
  std::string output() { return platform::recording_console_take(); }

  // A 0-based matrix with the given rows.
  void matrix(std::string_view name, std::initializer_list<std::initializer_list<double>> rows) {
    const auto cols = static_cast<int32_t>(rows.begin()->size());
    ASSERT_TRUE(dim_array(t, name, 2, 0, static_cast<int32_t>(rows.size()) - 1, 0, cols - 1));
    std::vector<double>& v = find_array(t, name)->numbers;
    v.clear();
    for (auto& row : rows) v.insert(v.end(), row);
  }
  void vector(std::string_view name, std::vector<double> values, int32_t lb = 0) {
    ASSERT_TRUE(dim_array(t, name, 1, lb, lb + static_cast<int32_t>(values.size()) - 1));
    find_array(t, name)->numbers = values;
  }
  const std::vector<double>& elements(std::string_view name) { return find_array(t, name)->numbers; }
  // rows, columns and dims of an array.
  std::vector<int64_t> shape(std::string_view name) {
    const ScriptArray* a = find_array(t, name);
    return {a->rows(), a->columns(), a->dims};
  }

  ArrayTable t;
};

// Elementwise comparison within a small absolute tolerance.
inline void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << "element " << k;
}

}  // namespace tarvel
