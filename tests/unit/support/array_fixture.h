#pragma once
// A fixture for tests of the script-array operations: an array table of
// their own, console output recorded for the length of a test, and
// one-dimensional arrays made from values.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "types/array_table.h"

namespace tarvel {

class ArrayFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::recording_console_start(); }
  void TearDown() override { platform::recording_console_stop(); }
  std::string output() { return platform::recording_console_take(); }

  // A numeric array name(lb TO lb + count - 1) holding values.
  ScriptArray& numbers(std::string_view name, std::vector<double> values, int32_t lb = 0) {
    ScriptArray& a = made(name, dim_array(table, name, 1, lb, lb + static_cast<int32_t>(values.size()) - 1));
    a.numbers = std::move(values);
    return a;
  }
  // A text array name(0 TO count - 1) holding values.
  ScriptArray& texts(std::string_view name, std::vector<std::string> values) {
    ScriptArray& a = made(name, dim_array(table, name, 1, 0, static_cast<int32_t>(values.size()) - 1));
    a.texts = std::move(values);
    return a;
  }

  ArrayTable table;

 private:
  // The array just made; a failed DIM is a test failure, and an empty
  // entry stands in so the test goes on without a null array.
  ScriptArray& made(std::string_view name, bool dimmed) {
    EXPECT_TRUE(dimmed) << "DIM " << name;
    ScriptArray* a = find_array(table, name);
    return a ? *a : table.append(name);
  }
};

}  // namespace tarvel
