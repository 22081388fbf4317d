/*
 * Runs short scripts through the tokenizer and parse_program, then checks the statement list, the
 * jump labels, the console messages and the error count that come back. parse() gathers these into
 * one Parsed, whose nodes the tests read by position. Links such as wend_index or end_if are
 * positions in that same flat list, so expected numbers come from counting statements from 0. DATA
 * labels and DATA expressions are not in Parsed: they sit in global tables that the next parse
 * clears, so they must be checked before parse() is called again.
 */
#include <gtest/gtest.h>

#include <string>

#include "ast/stmt.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

struct Parsed {
  std::unique_ptr<Program> program;
  LabelTable labels;
  std::string console;
  int errors = 0;

  // The kinds of the statements, space separated.
  std::string kinds() const {
    std::string out;
    for (int32_t i = 0; i < program->count(); ++i) {
      if (i) out += ' ';
      out += stmt_kind_name((*program)[i].kind);
    }
    return out;
  }
  StmtNode& operator[](int32_t i) { return (*program)[i]; }
};

Parsed parse(std::string_view source) {
  Parsed r;
  // Tokenizing comes before the recording starts, so r.console holds only what is printed while
  // parse_program runs.
  TokenList tokens = tokenize(source);
  platform::recording_console_start();
  r.program = parse_program(tokens, r.labels);
  r.console = platform::recording_console_take();
  platform::recording_console_stop();
  // The count is shared parser state rather than part of the program, so it is copied here before
  // another parse can change it.
  r.errors = syntax_error_count();
  return r;
}

TEST(ProgramParse, EmptyAndCommentOnlyScripts) {
  for (const char* source : {"", "\n\n", "' only a comment\nREM another\n/' block\n'/\n", ":::"}) {
    Parsed r = parse(source);
    EXPECT_EQ(r.program->count(), 0) << source;
    EXPECT_EQ(r.console, "") << source;
    EXPECT_EQ(r.errors, 0) << source;
  }
}

TEST(ProgramParse, StatementsNeedNoSeparator) {
  Parsed r = parse("x = 1 y = 2\nPRINT 1 2\nEND");
  EXPECT_EQ(r.kinds(), "let let print end");
  EXPECT_EQ(r.labels.find("2"), 3);  // "2" after PRINT 1 is a line label
  EXPECT_EQ(r.errors, 0);
}

TEST(ProgramParse, LabelsAndLineNumbers) {
  Parsed r = parse("10 PRINT \"a\"\nStart: x = 1\nStart2:\nGOTO 10\nEnd1:");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.labels.find("10"), 0);
  EXPECT_EQ(r.labels.find("Start"), 1);
  EXPECT_EQ(r.labels.find("Start2"), 2);
  EXPECT_EQ(r.labels.find("End1"), 3);  // one past the last statement
  EXPECT_FALSE(r.labels.find("start"));  // jump labels are case-sensitive
  // The DATA table files the same label in lower case. The 0 is a real entry, meaning no DATA
  // expression comes before it, and differs from the empty result for an unknown name.
  EXPECT_EQ(data_label_table().find("start"), 0);

  Parsed later = parse("A: PRINT\nA: PRINT");  // a label defined twice keeps the later one
  EXPECT_EQ(later.labels.find("A"), 1);
}

TEST(ProgramParse, DataLabelsCountDataExpressionsBefore) {
  Parsed r = parse("DATA 1, 2\nMore: DATA 3\nLast:\n");
  EXPECT_EQ(data_label_table().find("more"), 2);
  EXPECT_EQ(data_label_table().find("last"), 3);
  EXPECT_FALSE(data_label_table().find("More"));
  // Every parse starts from empty tables.
  Parsed other = parse("PRINT");
  EXPECT_FALSE(data_label_table().find("more"));
  EXPECT_TRUE(data_expr_list().empty());
}

TEST(ProgramParse, NodesCarryTheLineOfTheirFirstToken) {
  Parsed r = parse("PRINT 1\n\n  x = 2 : y = 3\n/' a\nb '/ END");
  ASSERT_EQ(r.kinds(), "print let let end");
  EXPECT_EQ(r[0].line, 1);
  EXPECT_EQ(r[1].line, 3);
  EXPECT_EQ(r[2].line, 3);
  EXPECT_EQ(r[3].line, 5);
}

TEST(ProgramParse, ErrorsResynchroniseAtTheNextLine) {
  // A bad token drops the rest of its line, which is why PRINT 1 is missing from the kinds. The
  // FOR line prints two messages but counts as one error, giving four messages and a count of 3.
  Parsed r = parse("\"text\" PRINT 1\n) junk\nFOR i = 1 10\nPRINT 2");
  EXPECT_EQ(r.console,
            "Syntax error: unexpected token 'text'\n"
            "Syntax error: unexpected token ')'\n"
            "Expected TO\n"
            "Syntax error near: 'FOR'\n");
  EXPECT_EQ(r.errors, 3);
  EXPECT_EQ(r.kinds(), "print");
}

// The ')' lines drive the count up to SYNTAX_ERROR_CAP, where it stops. The unmatched NEXT is
// found by block matching and still adds its one.
TEST(ProgramParse, ErrorCountIsCappedButBlockErrorsAreNot) {
  std::string source;
  for (int i = 0; i < 65540; ++i) source += ")\n";
  Parsed r = parse(source + "NEXT\n");
  EXPECT_EQ(r.errors, SYNTAX_ERROR_CAP + 1);
}

TEST(ProgramParse, ErrorInsideSubBodyOnlyCounts) {
  Parsed r = parse("SUB s\n  10 PRINT 1\nEND SUB\n");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r.errors, 1);
}

TEST(BlockMatching, UndefinedLabels) {
  // Labels are compared as text, so 010 does not find 10 and start does not find Start. GOTO
  // elsewhere sits inside a single-line IF and goes unreported, while GOTO inside belongs to a
  // block IF, whose body is part of the flat statement list, and is checked.
  Parsed r = parse(
      "10 PRINT\nGOTO 010\nGOSUB nowhere\nIF x THEN missing\nStart:\nGOTO start\n"
      "IF a THEN GOTO elsewhere\nIF a THEN\nGOTO inside\nEND IF\nGOTO 10\n");
  EXPECT_EQ(r.console,
            "Undefined label in GOTO: 010\n"
            "Undefined label in GOSUB: nowhere\n"
            "Undefined label in IF...GOTO: missing\n"
            "Undefined label in GOTO: start\n"
            "Undefined label in GOTO: inside\n");
  EXPECT_EQ(r.errors, 5);
}

TEST(BlockMatching, LinksLoopsAndReportsMismatches) {
  Parsed ok = parse("WHILE a\nDO\nLOOP\nWEND\n");
  EXPECT_EQ(ok.console, "");
  EXPECT_EQ(ok[0].as<WhileStmt>().wend_index, 3);
  EXPECT_EQ(ok[3].as<WendStmt>().while_index, 0);
  EXPECT_EQ(ok[1].as<DoStmt>().loop_index, 2);
  EXPECT_EQ(ok[2].as<LoopStmt>().do_index, 1);

  // A mismatched closer still uses up the open loop. The first LOOP removes the WHILE, so the WEND
  // after it finds nothing to close, and only the last DO is left for the unclosed message.
  Parsed bad = parse("WHILE a\nLOOP\nWEND\nLOOP\nDO\nWEND\nDO\n");
  EXPECT_EQ(bad.console,
            "LOOP does not match WHILE\n"
            "WEND without WHILE\n"
            "LOOP without DO\n"
            "WEND does not match DO\n"
            "Unclosed WHILE or DO loop\n");
  EXPECT_EQ(bad.errors, 5);
}

TEST(BlockMatching, LinksIfBranches) {
  Parsed r = parse("IF a THEN\nx = 1\nELSEIF b THEN\nELSE\nIF c THEN PRINT\nELSE\nEND IF\n");
  ASSERT_EQ(r.kinds(), "if let elseif else if else endif");
  EXPECT_EQ(r.console, "");
  const IfStmt& head = r[0].as<IfStmt>();
  EXPECT_EQ(head.next_branch, 2);
  EXPECT_EQ(head.end_if, 6);
  EXPECT_EQ(r[2].as<ElseIfStmt>().next_branch, 3);
  EXPECT_EQ(r[2].as<ElseIfStmt>().end_if, 6);
  EXPECT_EQ(r[3].as<ElseStmt>().end_if, 6);
  EXPECT_EQ(r[5].as<ElseStmt>().end_if, 6);  // a second ELSE joins the group too
  EXPECT_EQ(r[4].as<IfStmt>().end_if, -1);   // single-line IFs take no part

  Parsed bad = parse("ELSE\nEND IF\nIF a THEN\n");
  EXPECT_EQ(bad.console, "ELSEIF/ELSE without IF\nEND IF without IF\nIF without END IF\n");
  EXPECT_EQ(bad.errors, 3);
}

TEST(BlockMatching, LinksForAndNext) {
  // The name after NEXT is not compared with the loop variable: NEXT j at 2 closes the inner FOR
  // v, and the bare NEXT at 3 closes FOR i.
  Parsed r = parse("FOR i = 1 TO 2\nFOR v IN arr\nNEXT j\nNEXT\n");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r[0].as<ForStmt>().next_index, 3);
  EXPECT_EQ(r[1].as<ForInStmt>().next_index, 2);

  Parsed bad = parse("NEXT\nFOR i = 1 TO 2\n");
  EXPECT_EQ(bad.console, "NEXT without FOR\nFOR without NEXT\n");
}

TEST(BlockMatching, LinksSelectAndCases) {
  Parsed r = parse("SELECT CASE x\nCASE 1\nPRINT\nCASE ELSE\nEND SELECT\nSELECT CASE y\nEND SELECT\n");
  EXPECT_EQ(r.console, "");
  EXPECT_EQ(r[0].as<SelectStmt>().first_case, 1);
  EXPECT_EQ(r[0].as<SelectStmt>().end_select, 4);
  EXPECT_EQ(r[1].as<CaseStmt>().next_case, 3);
  EXPECT_EQ(r[3].as<CaseStmt>().next_case, 4);
  EXPECT_EQ(r[1].as<CaseStmt>().end_select, 4);
  EXPECT_EQ(r[3].as<CaseStmt>().end_select, 4);
  EXPECT_EQ(r[5].as<SelectStmt>().first_case, 6);  // no CASE: straight to END SELECT
  EXPECT_EQ(r[5].as<SelectStmt>().end_select, 6);

  Parsed bad = parse("CASE 1\nEND SELECT\nSELECT CASE x\n");
  EXPECT_EQ(bad.console,
            "CASE without SELECT CASE\nEND SELECT without SELECT CASE\n"
            "SELECT CASE without END SELECT\n");
}

TEST(BlockMatching, PassesAreIndependentAndDeepNestingIsHandled) {
  // IF and WHILE are matched in separate passes, so blocks that overlap without nesting are
  // accepted.
  Parsed crossed = parse("IF a THEN\nWHILE b\nEND IF\nWEND\n");
  EXPECT_EQ(crossed.console, "");
  std::string deep;
  for (int i = 0; i < 1000; ++i) deep += "WHILE a\nIF b THEN\nFOR i = 1 TO 2\n";
  for (int i = 0; i < 1000; ++i) deep += "NEXT\nEND IF\nWEND\n";
  Parsed r = parse(deep);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r[0].as<WhileStmt>().wend_index, 5999);
}

TEST(BlockMatching, RunsOnProcedureBodies) {
  // A body is checked against its own labels, so the top: defined after END SUB does not satisfy
  // the GOTO. The label message comes first although FOR stands earlier in the source, because
  // labels are checked before FOR loops are matched.
  Parsed r = parse("SUB s\nFOR i = 1 TO 2\nGOTO top\nEND SUB\ntop:\n");
  EXPECT_EQ(r.console, "Undefined label in GOTO: top\nFOR without NEXT\n");
  EXPECT_EQ(r.errors, 2);
}

}  // namespace
}  // namespace tarvel
