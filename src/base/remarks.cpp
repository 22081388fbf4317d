/*
 * Turns a remark's number and its arguments into the sentence a learner reads. One constant table
 * holds a kind and a template for each Remark, and compile-time checks tie the table's order to
 * the enum so that a lookup is plain indexing. write_remark takes the kind and the filled template
 * from the table and passes both to write_remark_text, which applies the --quiet switch and adds
 * the prefix. Notes found during a run take only remark_text from here: report_note adds its own
 * prefix and does its own writing. The one state that can change is remarks_off, which note_wanted
 * reads as well.
 */
#include "base/remarks.h"

#include <array>

#include "base/report.h"

namespace tarvel {
namespace {

struct RemarkRow {
  // Not used to find a row, since row_of goes by position; it is there so that rows_in_order can
  // prove the position right.
  Remark id;
  // Picks the prefix in write_remark. The compile-time checks do not cover it, so a wrong kind
  // here compiles and prints the wrong prefix.
  RemarkKind kind;
  // A slot is one digit from 1 to 9 between braces, so a template has at most nine arguments; {10}
  // would be printed as it stands. A slot may occur several times and in any order. The view
  // points at a string literal, which lives as long as the program.
  std::string_view text;  // {1}, {2}, ... stand for the arguments
};

using enum RemarkKind;

// The length comes from the number of rows. A new remark needs an enumerator before COUNT_ and a
// row at the same position here. Pieces of a split literal join without a blank, so the space that
// ends a piece is part of the sentence. For a NOTE, the opening words matter too: when one line
// has told several notes, finish_notes quotes the first five words to say which of them was
// repeated.
constexpr std::array kRemarks = {
    RemarkRow{Remark::HIDDEN_BY_BUILTIN, WARNING,
              "{1} {2} is hidden by the built-in function {3}: calls reach the built-in; "
              "choose another name"},
    RemarkRow{Remark::CASE_TWINS, WARNING,
              "{1} and {2} are two different variables (variable names are case-sensitive)"},
    RemarkRow{Remark::SHARED_VARIABLE, WARNING,
              "{1} assigns {2}, the variable of a FOR loop in {3} that calls it: variables are "
              "shared, so the loop's count changes; write LOCAL {2} in the procedure"},
    RemarkRow{Remark::FOR_RUNS_ONCE, WARNING,
              "FOR {1} starts at {2}, already past its limit {3}, yet the body runs once: the "
              "test is at NEXT"},
    RemarkRow{Remark::DIVIDE_BY_ZERO, NOTE,
              "division by zero gives 0 and the run goes on; test the divisor first "
              "(IF d <> 0 THEN ...)"},
    RemarkRow{Remark::WHOLE_DIVIDE_BY_ZERO, NOTE,
              "the divisor of {1} rounds to 0, so the result is 0 and the run goes on; test the "
              "divisor first (IF d <> 0 THEN ...)"},
    RemarkRow{Remark::WHOLE_DIVIDE_RANGE, NOTE,
              "\\ and MOD work on whole numbers from -2147483648 to 2147483647: {1} is outside "
              "them and counts as -2147483648; for larger numbers use INT(a / b) and "
              "a - b * INT(a / b)"},
    RemarkRow{Remark::WHOLE_DIVIDE_WRAPS, NOTE,
              "-2147483648 \\ -1 is 2147483648, one past the largest 32-bit whole number, so it "
              "wraps to -2147483648; use INT(a / b) for such numbers"},
    RemarkRow{Remark::FRACTION_INTO_ARRAY, NOTE,
              "the numeric array {1} keeps plain numbers only: the fraction {2} is stored as {3}; "
              "keep exact fractions in variables"},
    RemarkRow{Remark::COMPLEX_INTO_ARRAY, NOTE,
              "the numeric array {1} keeps plain numbers only: the complex number {2} is stored "
              "as its real part {3}; keep complex numbers in variables"},
    RemarkRow{Remark::FOR_PAST_LIMIT, NOTE,
              "FOR {1} starts at {2}, already past its limit {3}, yet the body runs once: the "
              "test is at NEXT; put the loop inside an IF when the start can be past the limit"},
    RemarkRow{Remark::FRACTION_INTO_WHOLE, NOTE,
              "{1} is declared AS {2} but keeps the fraction of {3}: a declaration does not "
              "round; store INT(...) or ROUND(...) to keep a whole number"},
    RemarkRow{Remark::DATA_BARE_WORD, NOTE,
              "the DATA item {1} has no quotes, so it is the variable {1} (worth {2} before the "
              "run), not a text; write \"{1}\" in the DATA line to read it as a text"},
    RemarkRow{Remark::DATA_TEXT_INTO_NUMBER, NOTE,
              "{1} has no $ in its name, so it holds numbers: the DATA text \"{2}\" that READ "
              "stores in it reads back as {3}; to keep the text, name it {1}$, or write DIM {1} "
              "AS STRING before the READ"},
    RemarkRow{Remark::DATA_TEXT_INTO_ARRAY, NOTE,
              "the numeric array {1} keeps numbers only: READ stores the DATA text \"{2}\" in "
              "it as 0; {3}"},
    RemarkRow{Remark::BOTH_SIDES_EVALUATED, NOTE,
              "both sides of AND and OR are always evaluated, so an element of {1} was read out "
              "of range although the other side had already decided the result; test the "
              "subscript first, in its own IF or loop condition"},
    RemarkRow{Remark::TEXTS_ORDERED, WARNING,
              "texts compared with {1} count as 0, so this is always {2}: {1} orders numbers "
              "only; SORT and SELECT CASE with CASE IS {1} put texts in order"},
    RemarkRow{Remark::TEXT_ORDERED, WARNING,
              "a text compared with {1} counts as 0: {1} orders numbers only; VAL(text) gives "
              "the number a text holds, and SORT and CASE IS {1} put texts in order"},
    RemarkRow{Remark::TEXT_PLUS_NUMBER, WARNING,
              "{1} between a text and a number stops the run (type mismatch): STR$(number) "
              "makes the number a text, as in \"Score: \" {1} STR$(score)"},
    RemarkRow{Remark::CHAINED_COMPARISON, WARNING,
              "comparisons do not chain: {1} compares the 1 or 0 of the first comparison; "
              "write {2}"},
    RemarkRow{Remark::NOT_AFTER_OPERATOR, WARNING,
              "NOT right after {1} is read as a name, not as NOT, because {1} binds more "
              "tightly: NOT (...) there gives 0 (\"Unknown function or array: not\") and NOT x "
              "is a syntax error; put the NOT in brackets, as in x {1} (NOT y)"},
    RemarkRow{Remark::ESCAPES, WARNING,
              "backslashes in {1} make escapes: {2}; write \\\\ for a backslash: {3}"},
    RemarkRow{Remark::UNCLOSED_TEXT, WARNING,
              "the text that begins at column {1} is not closed on its line: {2}"},
    RemarkRow{Remark::RESERVED_AS_VARIABLE, WARNING,
              "{1} is a statement word of the language and cannot name a variable: choose "
              "another name, such as {2}"},
    RemarkRow{Remark::SUB_PARENS_BEFORE_DEFINITION, WARNING,
              "{1}(...) before SUB {1} is defined reads as an assignment (\"Expected = in "
              "assignment\"): write {1} followed by its arguments, or CALL {1}(...), which work "
              "anywhere"},
    RemarkRow{Remark::SUB_AS_VALUE, WARNING,
              "SUB {1} is used as a value, but a SUB returns nothing: make it a FUNCTION that "
              "ends with RETURN value, or call it as a statement"},
    RemarkRow{Remark::EMPTY_PARENS_IN_CALL, WARNING,
              "{1}() inside a call is the text \"{1}\", not a call of {1}: write {1} without "
              "the parentheses, or put its value in a variable first"},
    RemarkRow{Remark::UNDEFINED_SUB, WARNING,
              "{1} is neither a statement nor a SUB defined anywhere, so the run stops here "
              "(\"Undefined SUB\"){2}"},
    RemarkRow{Remark::UNDEFINED_FUNCTION, WARNING,
              "{1}(...) is no built-in function, FUNCTION or array defined anywhere: it gives "
              "0 (\"Unknown function or array\"){2}"},
    RemarkRow{Remark::UNDEFINED_LABEL, WARNING, "there is no label {1}; did you mean {2}?"},
    RemarkRow{Remark::UNDEFINED_VARIABLE, WARNING,
              "{1} is never given a value, so it reads as {2}; did you mean {3}?"},
    RemarkRow{Remark::BUILTIN_ARGUMENT_COUNT, WARNING,
              "{1} needs {2} but this call gives {3}: it gives {4} without a message"},
    RemarkRow{Remark::PROC_ARGUMENT_COUNT, WARNING,
              "{1} {2} has {3} but this call gives {4}: {5}"},
    RemarkRow{Remark::RECURSION_SHARES, WARNING,
              "{1} calls itself and assigns {2} without LOCAL: each call changes the {2} of "
              "the calls still running; write LOCAL {2} in the procedure"},
    RemarkRow{Remark::TEXT_FIELD_NAME, WARNING,
              "the field {1} is declared AS STRING, so its name is {1}$: write {2}"},
    RemarkRow{Remark::GOTO_OUT_OF_LOOP, WARNING,
              "GOTO {1} leaves the {2} loop, which stays active, so a later NEXT, WEND or LOOP "
              "may go back to it: leave a loop with EXIT FOR, EXIT WHILE or EXIT DO (or BREAK)"},
    RemarkRow{Remark::USING_RESTARTS, WARNING,
              "each item of PRINT USING starts the format again, so only the first of the {2} "
              "fields of {1} is used and the items do not fill them in turn: {3}"},
    RemarkRow{Remark::ARGUMENT_TWICE, WARNING,
              "{1} evaluates its first three arguments twice, so {2} runs twice here and {3}; "
              "store its value in a variable first (v = {2}) and pass v"},
    RemarkRow{Remark::ARGUMENT_RECURSION, WARNING,
              "FUNCTION {1} evaluates its first three arguments twice, so {2} in its own "
              "arguments runs twice at every level and the time doubles with each; store it in "
              "a LOCAL variable first (LOCAL v: v = {2}) and pass v"},
    RemarkRow{Remark::TEXT_EQUALS_NUMBER, WARNING,
              "{1} between a text and a number compares texts, and a number's text is empty, "
              "so this is always {2}{3}: compare VAL(text) with the "
              "number, or the text with a text in quotes (\"5\")"},
    RemarkRow{Remark::NUMBER_FOR_TEXT, WARNING,
              "{1} takes a text, and the number {2} reads as the empty text, so this gives {3}: "
              "STR$ makes a number a text, as in {1}(STR$({2}){4})"},
    RemarkRow{Remark::FRACTION_IN_FOR, NOTE,
              "the variable {1} of a FOR loop keeps plain numbers: the fraction {2} counts as "
              "{3}, so the count is not exact; count with whole numbers and compute the "
              "fraction in the body ({1} = i * {2}r)"},
    RemarkRow{Remark::BUILTIN_TOO_MANY_ARGUMENTS, WARNING,
              "{1} takes {2} but this call gives {3}: {4} ignored without a message{5}"},
    RemarkRow{Remark::TEXT_STORED_AS_NUMBER, WARNING,
              "{1} has no $ in its name, so it holds numbers: the text that {2} stores in it "
              "reads back as a number (0 for a word), so {3}; to keep a text, name it {1}${4}"},
    RemarkRow{Remark::INPUT_INTO_DECLARED_TEXT, WARNING,
              "{1} is declared AS STRING, yet {2} reads a number into it: {2} gives a text only "
              "to a name that ends in $, so a word gives 0; name it {1}$"},
    RemarkRow{Remark::COMPLEX_IN_FOR, NOTE,
              "the variable {1} of a FOR loop keeps plain numbers: the complex {2} {3} counts as "
              "its real part {4} and the imaginary part is dropped; count with a plain number and "
              "make the complex number in the body{5}"},
};
// Catches what the order check cannot: with the last row left out, every remaining row would still
// sit at its own index, and looking up the last remark would read past the end of the array.
static_assert(kRemarks.size() == static_cast<size_t>(Remark::COUNT_), "one row per remark");

// Runs in the compiler, for the assertion below. If the first two rows were swapped, i = 0 would
// meet CASE_TWINS, whose value is 1, and the result would be false.
constexpr bool rows_in_order() {
  for (size_t i = 0; i < kRemarks.size(); ++i)
    if (static_cast<size_t>(kRemarks[i].id) != i) return false;
  return true;
}
// Without this, a row inserted at the wrong place would keep the count right and yet give other
// remarks the wrong text.
static_assert(rows_in_order(), "rows are in the order of Remark");

// No range check: the two assertions cover every real remark, but COUNT_ is one past the last row
// and must not be passed.
const RemarkRow& row_of(Remark id) { return kRemarks[static_cast<size_t>(id)]; }

}  // namespace

// Starts as false, so remarks are told unless something sets it. It silences the writing only;
// remark_text and remark_kind answer regardless.
bool remarks_off = false;

RemarkKind remark_kind(Remark id) { return row_of(id).kind; }

// Fills the template in one pass from left to right. For UNDEFINED_LABEL with "Lop" and "Loop" it
// gives "there is no label Lop; did you mean Loop?". Inserted arguments are not scanned again, so
// script text that happens to contain {2} comes out unchanged.
std::string remark_text(Remark id, std::initializer_list<std::string_view> args) {
  const std::string_view text = row_of(id).text;
  std::string out;
  // The 32 bytes are a guess at the room the arguments take; longer ones just make the string
  // grow.
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test comes before text[i + 2] is read, so a brace near the end of the template is
    // not read past. A brace that does not open a full slot counts as ordinary text.
    const bool slot = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
                      text[i + 1] >= '1' && text[i + 1] <= '9';
    if (!slot) {
      out += text[i];
      continue;
    }
    // Slots count from 1 and arguments from 0: '2' - '1' gives 1, the second argument.
    const size_t n = static_cast<size_t>(text[i + 1] - '1');
    // A slot without an argument leaves nothing behind, neither text nor braces, and no error is
    // raised. A caller can therefore leave out trailing arguments, but a forgotten one shows only
    // as a gap in the sentence.
    if (n < args.size()) out += *(args.begin() + n);
    // Skips the digit and the closing brace; the loop's own ++i steps past the opening one.
    i += 2;
  }
  return out;
}

// Takes the kind separately because a finished text no longer tells which remark it came from.
void write_remark_text(int32_t expanded_line, RemarkKind kind, std::string_view text) {
  // Tested here rather than in write_remark, so that callers who bring a finished text are
  // silenced too.
  if (remarks_off) return;
  std::string line(kind == RemarkKind::WARNING ? "warning: " : "note: ");
  line += text;
  write_located_note(expanded_line, line);
}

// The text is built even while remarks are off and then dropped. The argument views need to last
// only for this call, as remark_text copies them into its own string.
void write_remark(int32_t expanded_line, Remark id, std::initializer_list<std::string_view> args) {
  write_remark_text(expanded_line, remark_kind(id), remark_text(id, args));
}

}  // namespace tarvel
