/*
 * Evaluates expressions parsed from text and checks the value, its kind, the messages printed and
 * whether the run halts. Most tests go through eval, which records the console around one
 * evaluation, or through shown, which reduces the result to a kind letter and display text.
 * Variables, arrays and the halt flag are shared state, so SetUp clears them, and let or dim_array
 * prepares what an expression reads. The last tests look at the rule for argument names, the pool
 * that results live in, and the truth of conditions.
 */
#include "eval/evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/builtins.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// A parsed expression with the value and console output of its evaluation.
struct Evaluated {
  ExprPtr tree;
  Value value;
  std::string printed;
  bool halted = false;
};

class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    clear_variables();
  }
  void TearDown() override { reset_run_state(); }

  static ExprPtr parse(const std::string& text) {
    // The token list ends with this function; the returned tree is used on its own afterwards.
    const TokenList tokens = tokenize(text);
    Parser p(tokens);
    return parse_expression(p);
  }

  static Evaluated eval(const std::string& text) {
    Evaluated e;
    e.tree = parse(text);
    platform::recording_console_start();
    // The pointer leads into the result pool, whose slots are reused, so the value is copied at
    // once.
    e.value = *evaluate(e.tree.get());
    e.printed = platform::recording_console_take();
    platform::recording_console_stop();
    e.halted = halted();
    return e;
  }

  // What PRINT would show, with a marker for the kind.
  static std::string shown(const std::string& text) {
    const Value v = eval(text).value;
    // The order matters: a value that is not a number is settled first, and the plain number kind
    // is what remains when no flag is set.
    std::string kind = !v.is_number ? "T:" : v.is_boolean ? "B:" : v.is_rational ? "Q:" : v.is_complex ? "Z:" : "N:";
    return kind + value_to_display_text(v);
  }

  // Stores the value straight into the slot without running an assignment statement, so a test can
  // also fill a variable whose name is a constant's.
  static void let(const std::string& name, const std::string& expr) {
    const ExprPtr tree = parse(expr);
    var_set_value(var_slot(name), *evaluate(tree.get()));
  }
};

TEST_F(EvaluatorTest, OperatorsFollowTheirNumberTextAndTruthRules) {
  const struct {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"\"a\" + \"b\"", "T:ab"},        {"\"a\" & \"b\"", "T:ab"},
      {"7 \\ 2", "N:3"},                {"-7 \\ 2", "N:-3"},
      {"7 MOD -2", "N:1"},              {"-7 MOD 2", "N:-1"},
      {"7.5 \\ 2", "N:4"},              {"2.5 \\ 1", "N:2"},
      {"5 / 0", "N:0"},                 {"1 = \"1\"", "B:false"},
      {"0 = \"\"", "B:true"},           {"\"abc\" < \"abd\"", "B:false"},
      {"\"abc\" <> \"abd\"", "B:true"}, {"NOT \"  \"", "B:true"},
      {"\" \" XOR 0", "B:true"},        {"\" \" AND 1", "B:false"},
      {"\"x\" - 2", "N:-2"},            {"2 ^ 10", "N:1024"},
      {"(-8) ^ (1/3)", "N:-nan"},       {"true + 1", "N:2"},
      {"3/4r + 1", "Q:7/4"},            {"3/4r = 0.75", "B:true"},
      {"1/3r < 1/2r", "B:true"},        {"(1/2r) ^ 2", "Q:1/4"},
      {"(1/4r) ^ 0.5", "N:0.5"},        {"(1+2i) = (1+2i)", "B:true"},
      {"2i * 2i", "Z:-4"},              {"(1+2i) < 5", "B:true"},
      {"-2147483648 \\ -1", "N:-2147483648"},
      {"nan \\ 2", "N:-1073741824"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.expr), c.expected) << c.expr;
}

TEST_F(EvaluatorTest, MessagesPrintAndOnlyTheTypeMismatchesHalt) {
  const struct {
    const char* expr;
    const char* printed;
    bool halts;
  } cases[] = {
      {"1 & 2", "Type mismatch: '&' operator requires string operands\n", true},
      {"\"a\" & 1", "Type mismatch: '&' operator requires string operands\n", true},
      {"\"a\" + 1", "Type mismatch: cannot mix number and string with '+'\n", true},
      {"5 \\ 0.4", "Division by zero in \\\n", false},
      {"5 MOD 0", "Division by zero in MOD\n", false},
      {"nosuch(1)", "Unknown function or array: nosuch\n", false},
  };
  for (const auto& c : cases) {
    // Clears the halt a previous case may have caused, which would otherwise show up in this one.
    reset_run_state();
    const Evaluated e = eval(c.expr);
    EXPECT_EQ(e.printed, c.printed) << c.expr;
    EXPECT_EQ(e.halted, c.halts) << c.expr;
    EXPECT_TRUE(e.value.is_number && e.value.number == 0.0 && e.value.text.empty()) << c.expr;
  }
}

TEST_F(EvaluatorTest, ArrayElementsCheckDimensionsAndBounds) {
  // The lower bound 2 puts a(3) at offset 1. For m$, with columns 0 to 2, (1, 2) lies at 1 * 3 + 2
  // = 5. Subscripts are cut, not rounded, so 3.9 reads element 3.
  ASSERT_TRUE(dim_array(exec_state().arrays, "a", 1, 2, 4));
  ASSERT_TRUE(dim_array(exec_state().arrays, "m$", 2, 0, 1, 0, 2));
  exec_state().arrays.find("a")->numbers[1] = 7.5;
  exec_state().arrays.find("m$")->texts[5] = "z";
  EXPECT_EQ(shown("A(3)"), "N:7.5");
  EXPECT_EQ(shown("m$(1, 2)"), "T:z");
  EXPECT_EQ(shown("a(3.9)"), "N:7.5");
  EXPECT_EQ(eval("a(1)").printed, "Subscript out of range: a\n");
  EXPECT_EQ(eval("a(2, 1)").printed, "Wrong number of dimensions for array: a\n");
  EXPECT_EQ(eval("m$(1)").printed, "Wrong number of dimensions for array: m$\n");
  EXPECT_EQ(eval("m$(1, 3)").printed, "Subscript out of range: m$\n");
  // Reading a bad element tells a message and goes on, whereas assigning to one halts the run.
  EXPECT_FALSE(halted());
}

TEST_F(EvaluatorTest, VariablesAreCaseSensitiveAndTypedByNameOrDeclaration) {
  let("Total", "5");
  EXPECT_EQ(shown("Total"), "N:5");
  EXPECT_EQ(shown("total"), "N:0");
  EXPECT_EQ(shown("never$"), "T:");
  let("s$", "\"x\"");
  EXPECT_EQ(shown("s"), "N:0");
  // The declaration ignores case although values do not: S2 is declared and s2 becomes a text. A
  // record variable reads as its own name, in the case in which it is written.
  set_string_flag("S2");
  EXPECT_EQ(shown("s2"), "T:");
  let("s2", "\"text\"");
  EXPECT_EQ(shown("s2"), "T:text");
  set_record_type("p", "point");
  EXPECT_EQ(shown("p"), "T:p");
  EXPECT_EQ(shown("P"), "T:P");
  // Clearing removes the record type as well as the values, so p is an ordinary number again.
  clear_variables();
  EXPECT_EQ(shown("Total"), "N:0");
  EXPECT_EQ(shown("p"), "N:0");
}

TEST_F(EvaluatorTest, StoredValuesReadBackAsTheirStorageText) {
  // The sum is 0.30000000000000004, but the stored text keeps fewer digits and reads back as 0.3.
  // The same sum compared without being stored stays different.
  let("x", "0.1 + 0.2");
  EXPECT_EQ(shown("x = 0.3"), "B:true");
  EXPECT_EQ(shown("0.1 + 0.2 = 0.3"), "B:false");
  let("b", "1 < 2");
  EXPECT_EQ(shown("b"), "B:true");
  EXPECT_EQ(var_storage_text(var_slot("b")), "true");
  let("q", "6/8r");
  EXPECT_EQ(var_storage_text(var_slot("q")), "RAT:3/4");
  let("z", "1/3 + 2i");
  EXPECT_EQ(var_storage_text(var_slot("z")), "CPLX:0.3333333333333333,2");
  // Text put into a slot is interpreted on reading: "TRUE" becomes a boolean in t, while the $ of
  // t$ keeps "5.0" as a text instead of the number 5.
  var_set_text(var_slot("t"), "TRUE");
  EXPECT_EQ(shown("t"), "B:true");
  var_set_text(var_slot("t$"), "5.0");
  EXPECT_EQ(shown("t$"), "T:5.0");
  var_set_text(var_slot("n"), "-0");
  EXPECT_EQ(var_storage_text(var_slot("n")), "-0");
  // INC/DEC and SWAP read numbers by the VAL rule: "true" gives 0.
  EXPECT_EQ(var_val(var_slot("b")), 0.0);
}

TEST_F(EvaluatorTest, SavedVariablesComeBackExactlyOrEmpty) {
  let("k", "1/3r");
  // Both states are saved before either slot is written. A variable that did not exist must end
  // without any text, not with 0, and the fraction must return as a fraction.
  SavedVariable had = save_variable(var_slot("k"));
  SavedVariable fresh = save_variable(var_slot("new"));
  EXPECT_TRUE(had.existed);
  EXPECT_FALSE(fresh.existed);
  var_set_number(var_slot("k"), 9);
  var_set_number(var_slot("new"), 9);
  restore_variable(fresh);
  restore_variable(had);
  EXPECT_EQ(var_storage_text(var_slot("k")), "RAT:1/3");
  EXPECT_FALSE(var_has_text(var_slot("new")));
}

TEST_F(EvaluatorTest, NamedConstantsWinOverVariables) {
  EXPECT_EQ(shown("PI"), "N:3.141592653589793");
  EXPECT_EQ(shown(" Pi"), "N:3.141592653589793");
  EXPECT_EQ(shown("tau"), "N:6.283185307179586");
  EXPECT_EQ(shown("null"), "N:0");
  EXPECT_EQ(shown("inf"), "N:inf");
  // The variable is stored but hidden by the constant. The clock gives seconds since 1970, far
  // above the 5 put here.
  let("timer", "5");
  EXPECT_GT(eval("timer").value.number, 1e9);
  const Value r = eval("RND").value;
  EXPECT_TRUE(r.number >= 0.0 && r.number < 1.0);
  EXPECT_EQ(eval("date$").value.text.size(), 10u);
  EXPECT_EQ(eval("time$").value.text.size(), 8u);
}

TEST_F(EvaluatorTest, BuiltinsComeBeforeArraysAndKeepTheirDefaults) {
  // An array of the same name does not take over the call: index 16 would be out of its range, yet
  // the result is the square root. Arguments left out give a default, as in atan2(1) and
  // left$("abc"), instead of a failure.
  ASSERT_TRUE(dim_array(exec_state().arrays, "sqr", 1, 0, 3));
  EXPECT_EQ(shown("SQR(16)"), "N:4");
  EXPECT_EQ(shown("sqrt(16)"), "N:4");
  EXPECT_EQ(shown("round(2.345, 2)"), "N:2.35");
  EXPECT_EQ(shown("log(8, 2)"), "N:3");
  EXPECT_EQ(shown("atan2(1)"), "N:0");
  EXPECT_EQ(shown("left$(\"abc\")"), "T:");
  EXPECT_EQ(shown("rat(0.75)"), "Q:3/4");
  EXPECT_EQ(shown("cabs(3+4i)"), "N:5");
  EXPECT_EQ(shown("complex(1, 2)"), "Z:1 + 2i");
  EXPECT_EQ(find_builtin("instrrev"), find_builtin("rinstr"));
  // These places are counted from the end of the table, so an entry added after mxqr shifts them
  // and this test has to follow.
  EXPECT_EQ(find_builtin("mxqr"), builtin_count() - 26);
  EXPECT_EQ(find_builtin("catan"), builtin_count() - 1);
  EXPECT_EQ(find_builtin("nosuch"), -1);
}

TEST_F(EvaluatorTest, TheNameRuleReadsAnIdentifiersWrittenName) {
  std::string seen;
  const ExprPtr ident = parse("f(Ar, 2)");
  const ExprPtr text = parse("f(\"b\" + \"c\")");
  const ExprPtr number = parse("f(1)");
  // An identifier gives its name as written, capital included, whatever the variable holds.
  // Another expression gives the text of its value, which is empty for a number.
  for (const ExprPtr* e : {&ident, &text, &number}) {
    Value result;
    const Value* a1 = evaluate((*e)->args[0].get());
    BuiltinCall call{**e, {a1, nullptr, nullptr}, result};
    seen += std::string(call.arg_name()) + "|";
  }
  EXPECT_EQ(seen, "Ar|bc||");
}

TEST_F(EvaluatorTest, ThePoolHandsOutEverySlotOnceBeforeReusingOne) {
  // Starting from a fresh pool, the first slot must not come back until RESULT_POOL_SIZE - 1
  // further results have been handed out. A result pointer kept longer than that may show another
  // value. A null expression yields the number 0 and takes a slot too.
  reset_result_pool();
  const Value* first = evaluate(nullptr);
  EXPECT_TRUE(first->is_number && first->number == 0.0 && first->text.empty());
  for (int i = 1; i < RESULT_POOL_SIZE; ++i) EXPECT_NE(evaluate(nullptr), first);
  EXPECT_EQ(evaluate(nullptr), first);
}

TEST_F(EvaluatorTest, TruthOfConditionsCountsBlanks) {
  // As a condition a blank text is true and just the empty one false, unlike under NOT and AND.
  // NaN is false although it is not equal to 0.
  const struct {
    const char* expr;
    bool truth;
  } cases[] = {{"\" \"", true}, {"\"\"", false}, {"0.0", false}, {"-0.5", true}, {"nan", false}, {"2i", false}};
  for (const auto& c : cases) {
    const ExprPtr e = parse(c.expr);
    EXPECT_EQ(is_true(e.get()), c.truth) << c.expr;
  }
}

}  // namespace
}  // namespace tarvel
