// The operators' rules are written once and reached by two evaluators: the
// number-only one (number literals, numeric variables and array elements)
// and the general one (booleans, texts, fractions, complex numbers, named
// constants, FUNCTION results). Every operator is applied to every pair of
// sample values, each value written in every form that gives it; all forms
// of one pair must print the same and tell the same messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/source_map.h"
#include "driver/run.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

enum class Kind { kNumber, kText, kOther };  // kOther: booleans, fractions, complex numbers

struct Sample {
  const char* literal;  // how a script writes the value
  Kind kind;
};

// Signs, fractions, whole numbers at and past the 32-bit edges (where \ and
// MOD round and wrap), infinities and NaN, booleans, texts that are blank,
// empty or look like numbers, fractions and complex numbers.
const Sample kSamples[] = {
    {"0", Kind::kNumber},           {"1", Kind::kNumber},
    {"-1", Kind::kNumber},          {"2.5", Kind::kNumber},
    {"-7", Kind::kNumber},          {"0.1", Kind::kNumber},
    {"2147483647", Kind::kNumber},  {"-2147483648", Kind::kNumber},
    {"2147483648", Kind::kNumber},  {"-2147483649", Kind::kNumber},
    {"1e300", Kind::kNumber},       {"inf", Kind::kNumber},
    {"-inf", Kind::kNumber},        {"nan", Kind::kNumber},
    {"true", Kind::kOther},         {"false", Kind::kOther},
    {"\"\"", Kind::kText},          {"\"abc\"", Kind::kText},
    {"\"  \"", Kind::kText},        {"\"12\"", Kind::kText},
    {"3/4r", Kind::kOther},         {"-1/2r", Kind::kOther},
    {"2i", Kind::kOther},           {"1 + 2i", Kind::kOther},
};
constexpr int kSampleCount = static_cast<int>(std::size(kSamples));

// The binary operators as scripts write them.
const char* const kOperators[] = {"^", "*", "/", "\\", "MOD", "+", "-", "&", "=",
                                  "<>", "<", ">", "<=", ">=", "AND", "XOR", "OR"};

// FUNCTIONs that give back their argument (a number or a text), every
// sample in a variable and (numbers and texts) in an array element, and
// the variable one holding 1 (a number times one is a product of variables).
std::string prologue() {
  std::string text = "FUNCTION id(x)\n  id = x\nEND FUNCTION\nFUNCTION id$(x$)\n  id$ = x$\nEND FUNCTION\n";
  text += "one = 1\n";
  text += "DIM e(" + std::to_string(kSampleCount) + ")\nDIM t$(" + std::to_string(kSampleCount) + ")\n";
  for (int k = 0; k < kSampleCount; ++k) {
    const Sample& s = kSamples[k];
    const std::string n = std::to_string(k);
    text += (s.kind == Kind::kText ? "v" + n + "$" : "v" + n) + " = " + s.literal + "\n";
    if (s.kind == Kind::kNumber) text += "e(" + n + ") = " + s.literal + "\ni" + n + " = " + n + "\n";
    if (s.kind == Kind::kText) text += "t$(" + n + ") = " + s.literal + "\n";
  }
  return text;
}

int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Each way of writing sample k: the literal, the variable, the array
// element, the FUNCTION result and (numbers) the element by a variable
// subscript and products of a variable with a variable and with a literal.
std::vector<std::string> forms_of(int k) {
  const Sample& s = kSamples[k];
  const std::string n = std::to_string(k);
  const std::string literal = std::string("(") + s.literal + ")";
  switch (s.kind) {
    case Kind::kNumber: return {literal, "v" + n, "e(" + n + ")", "id" + literal, "e(i" + n + ")",
                            "(v" + n + " * one)", "(1 * v" + n + ")"};
    case Kind::kText: return {literal, "v" + n + "$", "t$(" + n + ")", "id$" + literal};
    case Kind::kOther: break;
  }
  return {literal, "v" + n, "id" + literal};
}

// What one expression printed and the messages told for its line (their
// location taken off).
struct Outcome {
  std::string printed;
  std::string messages;
  bool operator==(const Outcome&) const = default;
};

// Runs the prologue followed by one line per expression, each line
// "PRINT "#": PRINT expr". Outcomes of the expressions that ran, in order
// (fewer when one stopped the run).
std::vector<Outcome> run_lines(const std::string& head, const std::vector<std::string>& exprs) {
  std::string text = head;
  for (const std::string& e : exprs) text += "PRINT \"#\": PRINT " + e + "\n";
  SourceMap map;
  map.add_file("d.tvs");
  for (int i = 1; i <= line_count(text); ++i) map.lines.push_back({0, i});
  start_session(true);
  clear_variables();
  platform::recording_console_start();
  (void)run_script(text, map, true);
  const std::string printed = platform::recording_console_take();
  const std::string errors = platform::recording_errors_take();
  platform::recording_console_stop();

  // Each expression's output runs from the line end after its "#" (the
  // recording marks colours around it) to the next "#", without the
  // colours set back before it.
  constexpr std::string_view kColoursReset = "{colours 7,0}";
  std::vector<Outcome> out;
  for (size_t at = printed.find('#'); at != std::string::npos;) {
    const size_t from = std::min(printed.find('\n', at), printed.size() - 1) + 1;
    const size_t next = printed.find('#', from);
    std::string part = printed.substr(from, next == std::string::npos ? std::string::npos : next - from);
    while (part.ends_with(kColoursReset)) part.resize(part.size() - kColoursReset.size());
    out.push_back({part, ""});
    at = next;
  }
  // Messages by the line they name: "d.tvs:LINE: message".
  const int first = line_count(head) + 1;
  size_t start = 0;
  while (start < errors.size()) {
    size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    const std::string line = errors.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':', 6);
    const int at = line.starts_with("d.tvs:") && colon != std::string::npos ? std::atoi(line.c_str() + 6) - first : -1;
    if (at >= 0 && at < static_cast<int>(out.size())) {
      out[static_cast<size_t>(at)].messages += line.substr(colon + 2) + "\n";
    } else {
      ADD_FAILURE() << "message of no expression line: " << line << " in a run of " << exprs.front() << " ... " << exprs.back();
    }
  }
  return out;
}

// The outcomes of exprs, run a few lines at a time (a run tells at most 20
// notes) and each alone when one of them stops the run.
std::vector<Outcome> outcomes(const std::string& head, const std::vector<std::string>& exprs) {
  constexpr size_t kLinesPerRun = 8;
  std::vector<Outcome> all;
  for (size_t i = 0; i < exprs.size(); i += kLinesPerRun) {
    const std::vector<std::string> part(exprs.begin() + static_cast<std::ptrdiff_t>(i),
                                        exprs.begin() + static_cast<std::ptrdiff_t>(std::min(exprs.size(), i + kLinesPerRun)));
    std::vector<Outcome> got = run_lines(head, part);
    if (got.size() < part.size()) {
      got.clear();
      for (const std::string& e : part) {
        std::vector<Outcome> one = run_lines(head, {e});
        got.push_back(one.empty() ? Outcome{"(did not run)", ""} : one[0]);
      }
    }
    all.insert(all.end(), got.begin(), got.end());
  }
  return all;
}

// Every form of the expressions must give what the first form gives.
void expect_same(const std::string& head, const std::vector<std::string>& exprs) {
  const std::vector<Outcome> got = outcomes(head, exprs);
  ASSERT_EQ(got.size(), exprs.size());
  for (size_t i = 1; i < got.size(); ++i) {
    EXPECT_TRUE(got[i] == got[0]) << exprs[i] << " printed \"" << got[i].printed << "\" and told \""
                              << got[i].messages << "\"\n"
                              << exprs[0] << " printed \"" << got[0].printed << "\" and told \""
                              << got[0].messages << "\"";
  }
}

// For every pair of sample operands: the lines that make(left, right)
// writes for every form of each, which must all print and tell the same.
template <typename Make>
void expect_every_form_alike(Make make) {
  const std::string head = prologue();
  for (int a = 0; a < kSampleCount; ++a) {
    for (int b = 0; b < kSampleCount; ++b) {
      std::vector<std::string> exprs;
      for (const std::string& l : forms_of(a))
        for (const std::string& r : forms_of(b)) exprs.push_back(make(l, r));
      expect_same(head, exprs);
    }
  }
}

class OperatorForms : public ::testing::TestWithParam<const char*> {};

TEST_P(OperatorForms, EveryFormOfTheOperandsGivesTheSameResultAndMessages) {
  const std::string op = GetParam();
  expect_every_form_alike([&](const std::string& l, const std::string& r) { return l + " " + op + " " + r; });
}

INSTANTIATE_TEST_SUITE_P(Operators, OperatorForms, ::testing::ValuesIn(kOperators),
                         [](const ::testing::TestParamInfo<const char*>& info) { return "op" + std::to_string(info.index); });

// The same operands as conditions of a single-line IF, which tests the
// comparisons and logical operators by functions of their own.
class ConditionForms : public ::testing::TestWithParam<const char*> {};

TEST_P(ConditionForms, EveryFormOfTheOperandsDecidesTheSameAndTellsTheSame) {
  const std::string op = GetParam();
  expect_every_form_alike([&](const std::string& l, const std::string& r) {
    return "\"\": IF " + l + " " + op + " " + r + " THEN PRINT \"yes\" ELSE PRINT \"no\"";
  });
}

const char* const kConditionOperators[] = {"=", "<>", "<", ">", "<=", ">=", "AND", "XOR", "OR"};

INSTANTIATE_TEST_SUITE_P(Conditions, ConditionForms, ::testing::ValuesIn(kConditionOperators),
                         [](const ::testing::TestParamInfo<const char*>& info) { return "op" + std::to_string(info.index); });

TEST(OperatorForms, NotGivesTheSameForEveryForm) {
  const std::string head = prologue();
  for (int a = 0; a < kSampleCount; ++a) {
    std::vector<std::string> exprs;
    for (const std::string& f : forms_of(a)) exprs.push_back("NOT " + f);
    expect_same(head, exprs);
  }
}

// A product of a variable with itself (read once by the number-only
// evaluator) gives what the product of two variables holding the same
// value gives, and what the general walk gives, as an operand on either
// side of + and -.
TEST(OperatorForms, SquaresGiveWhatProductsGive) {
  std::string head = prologue();
  for (int a = 0; a < kSampleCount; ++a) head += "w" + std::to_string(a) + " = v" + std::to_string(a) + "\n";
  for (int a = 0; a < kSampleCount; ++a) {
    if (kSamples[a].kind == Kind::kText) continue;
    const std::string n = std::to_string(a);
    const std::string general = std::string("id(") + kSamples[a].literal + ")";
    const std::string v = "v" + n, w = "w" + n;
    expect_same(head, {general + " * " + general + " + one", v + " * " + v + " + one", v + " * " + w + " + one"});
    expect_same(head, {"one - " + general + " * " + general, "one - " + v + " * " + v, "one - " + v + " * " + w});
  }
}

// Each form of each sample prints as its literal does: otherwise the
// comparisons above would compare different values.
TEST(OperatorForms, EveryFormGivesItsSample) {
  const std::string head = prologue();
  for (int a = 0; a < kSampleCount; ++a) expect_same(head, forms_of(a));
}

}  // namespace
}  // namespace tarvel
