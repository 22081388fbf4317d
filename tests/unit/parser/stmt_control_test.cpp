// Control-flow statements: the IF forms, loops, SELECT CASE, jumps, EXIT,
// BREAK/CONTINUE, END/STOP/SYSTEM.

#include <gtest/gtest.h>

#include "stmt_test_support.h"

namespace tarvel {
namespace {

using test::parse_text;
using test::show;

// Uses EXPECT because the ASSERT macros work only in functions returning void. A wrong kind is
// therefore recorded as a failure but does not stop the cast below. The node must not be null, and
// the returned reference points into the parsed program, so the parse result has to outlive it.
const BlockStmt& block_of(const StmtPtr& node) {
  EXPECT_EQ(node->kind, StmtKind::BLOCK);
  return node->as<BlockStmt>();
}

TEST(StmtControl, SingleLineIfForms) {
  // The closing lines define 100, 200, done and other, all needed for zero errors, since an
  // undefined jump target counts as one. A bare label after THEN is stored in then_label with no
  // statement node, whereas one after ELSE becomes a GOTO node in else_part. The colon after THEN
  // in statement 3 does not turn it into a block IF.
  auto r = parse_text(
      "IF a > 1 THEN PRINT \"x\": PRINT \"y\" ELSE PRINT \"z\"\n"  // 0
      "IF a THEN 100 ELSE 200\n"                                   // 1
      "IF a THEN done\n"                                           // 2
      "IF a THEN : PRINT 1\n"                                      // 3
      "IF a THEN done ELSE PRINT 2\n"                              // 4
      "IF a THEN x = 1 ELSE other\n"                               // 5
      "100 200\ndone:\nother: END\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  const auto& i0 = r.as<IfStmt>(0);
  EXPECT_EQ(show(i0.condition), "(> a 1)");
  EXPECT_FALSE(i0.is_block());
  EXPECT_EQ(test::kinds(*r.program), "if if if if if if end");
  EXPECT_EQ(block_of(i0.then_block).stmts.size(), 2u);
  EXPECT_EQ(block_of(i0.else_part).stmts.size(), 1u);
  EXPECT_EQ(i0.then_block->line, 1);

  const auto& i1 = r.as<IfStmt>(1);
  EXPECT_EQ(i1.then_label, "100");
  ASSERT_EQ(i1.else_part->kind, StmtKind::GOTO);
  EXPECT_EQ(i1.else_part->as<JumpStmt>().label, "200");

  EXPECT_EQ(r.as<IfStmt>(2).then_label, "done");
  const auto& i3 = r.as<IfStmt>(3);
  ASSERT_EQ(block_of(i3.then_block).stmts.size(), 1u);
  EXPECT_EQ(i3.then_block->as<BlockStmt>().stmts[0]->kind, StmtKind::PRINT);
  EXPECT_EQ(r.as<IfStmt>(4).then_label, "done");
  EXPECT_EQ(r.as<IfStmt>(4).else_part->kind, StmtKind::BLOCK);
  EXPECT_EQ(r.as<IfStmt>(5).else_part->as<JumpStmt>().label, "other");
}

TEST(StmtControl, KnownProcedureAfterThenIsACall) {
  // The same text with no SUB named done is a jump, as in the test above. Here the procedure is
  // already known when the IF is read, so the name becomes a call. The SUB itself takes position
  // 0, which puts the IF at 1.
  auto r = parse_text("SUB done\nEND SUB\nIF a THEN done\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  const auto& n = r.as<IfStmt>(1);
  EXPECT_TRUE(n.then_label.empty());
  const auto& stmts = block_of(n.then_block).stmts;
  ASSERT_EQ(stmts.size(), 1u);
  EXPECT_EQ(stmts[0]->as<CallStmt>().proc_name, "done");
}

TEST(StmtControl, BlockIfChainIsLinked) {
  // PRINT 2 shares a line with ELSEIF but is still a statement of its own at 3, so the branches
  // stand at 0, 2 and 4 and the first END IF at 6. ENDIF is the same statement in one word; coming
  // second, it has no IF left to close.
  auto r = parse_text("IF a THEN\nPRINT 1\nELSEIF b THEN PRINT 2\nELSE\nPRINT 3\nEND IF\nENDIF\n");
  EXPECT_EQ(test::kinds(*r.program), "if print elseif print else print endif endif");
  const auto& n = r.as<IfStmt>(0);
  EXPECT_TRUE(n.is_block());
  EXPECT_EQ(n.next_branch, 2);
  EXPECT_EQ(n.end_if, 6);
  EXPECT_EQ(show(r.as<ElseIfStmt>(2).condition), "b");
  EXPECT_EQ(r.as<ElseIfStmt>(2).end_if, 6);
  EXPECT_EQ(r.as<ElseStmt>(4).end_if, 6);
  EXPECT_EQ(r.messages, "END IF without IF\n");
}

TEST(StmtControl, IfInsideBlockIsParsedButNotMatched) {
  // The WHILE is held inside the THEN block and not in the flat list that matching walks. It gets
  // no link, and its missing WEND is not an error.
  auto r = parse_text("IF a THEN WHILE x: PRINT 1\n");
  const auto& stmts = block_of(r.as<IfStmt>(0).then_block).stmts;
  ASSERT_EQ(stmts.size(), 2u);
  EXPECT_EQ(stmts[0]->as<WhileStmt>().wend_index, 0);
  EXPECT_EQ(r.errors, 0);
}

TEST(StmtControl, BlockKeepsAtMost32Statements) {
  std::string text = "IF a THEN PRINT 0";
  // The THEN part has forty statements, 0 to 39. The last eight are still read, then dropped
  // without an error; otherwise the parser would not reach the ELSE.
  for (int i = 1; i < 40; ++i) text += ": PRINT " + std::to_string(i);
  auto r = parse_text(text + " ELSE PRINT 99\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(block_of(r.as<IfStmt>(0).then_block).stmts.size(), 32u);
  EXPECT_EQ(block_of(r.as<IfStmt>(0).else_part).stmts.size(), 1u);
}

TEST(StmtControl, DeeplyNestedSingleLineIfsAreRejectedNotCrashing) {
  std::string text;
  // Each IF sits inside the THEN part of the one before, so parsing has to go one level deeper
  // every time. The depth limit must end this with a message before the stack runs out. Only the
  // presence of that message is checked, as others may accompany it.
  for (int i = 0; i < 5000; ++i) text += "IF a THEN ";
  auto r = parse_text(text + "PRINT 1\n");
  EXPECT_NE(r.messages.find("Statements nested too deeply\n"), std::string::npos);
  EXPECT_GT(r.errors, 0);
}

TEST(StmtControl, Loops) {
  auto r = parse_text(
      "FOR i = 1 TO n * 2 STEP -1\nNEXT i\n"
      "FOR k = a TO b\nNEXT\n"
      "FOR EACH_ IN arr()\nNEXT\n"
      "WHILE x < 3\nWEND\n"
      "DO WHILE a\nLOOP UNTIL b\nDO\nLOOP\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "for next for next for_in next while wend do loop do loop");
  const auto& f = r.as<ForStmt>(0);
  EXPECT_EQ(f.var_name, "i");
  // A negative step is stored as a subtraction from zero, so -1 reads "(- 0 1)". A FOR without
  // STEP gets a literal 1 instead of null, as the check on statement 2 shows.
  EXPECT_EQ(show(f.start) + " " + show(f.limit) + " " + show(f.step), "1 (* n 2) (- 0 1)");
  EXPECT_EQ(f.next_index, 1);
  EXPECT_EQ(show(r.as<ForStmt>(2).step), "1");
  EXPECT_EQ(r.as<ForInStmt>(4).var_name, "EACH_");
  EXPECT_EQ(r.as<ForInStmt>(4).array_name, "arr");
  EXPECT_EQ(r.as<ForInStmt>(4).next_index, 5);
  EXPECT_EQ(show(r.as<WhileStmt>(6).condition), "(< x 3)");
  const auto& d = r.as<DoStmt>(8);
  // DO and LOOP each keep their own condition, so a pair may carry one at both ends.
  EXPECT_EQ(d.cond_kind, LoopCond::WHILE);
  EXPECT_EQ(r.as<LoopStmt>(9).cond_kind, LoopCond::UNTIL);
  EXPECT_EQ(show(r.as<LoopStmt>(9).condition), "b");
  EXPECT_EQ(r.as<DoStmt>(10).cond_kind, LoopCond::NONE);
  EXPECT_FALSE(r.as<DoStmt>(10).condition);
}

TEST(StmtControl, NextSkipsOnlyAnUnreservedName) {
  // The reserved word is not taken as the loop variable, so it starts a new statement and fails
  // there. Its message comes first because NEXT is matched only after the whole text has been
  // parsed.
  auto r = parse_text("NEXT step\n");
  EXPECT_EQ(test::kinds(*r.program), "next");
  EXPECT_EQ(r.messages, "Syntax error near: 'step'\nNEXT without FOR\n");
}

TEST(StmtControl, SelectCase) {
  auto r = parse_text(
      "SELECT CASE x\nCASE IS >= 10, 1 TO 3, 7\nCASE IS = 5\nCASE ELSE\nEND SELECT\n"
      "SELECT CASE y\nENDSEL\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "select case case case end_select select end_select");
  // The three items show the three forms: IS with an operator and one expression, a range using
  // expr1 and expr2, and a plain value.
  const auto& items = r.as<CaseStmt>(1).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].item_kind, CaseItemKind::IS);
  EXPECT_EQ(std::string(binop_text(items[0].op)) + " " + show(items[0].expr1), ">= 10");
  EXPECT_EQ(items[1].item_kind, CaseItemKind::RANGE);
  EXPECT_EQ(show(items[1].expr1) + " " + show(items[1].expr2), "1 3");
  EXPECT_EQ(items[2].item_kind, CaseItemKind::VALUE);
  EXPECT_EQ(binop_text(r.as<CaseStmt>(2).items[0].op), "=");
  EXPECT_TRUE(r.as<CaseStmt>(3).is_else);
  EXPECT_EQ(r.as<SelectStmt>(0).first_case, 1);
  EXPECT_EQ(r.as<SelectStmt>(5).first_case, 6);
}

TEST(StmtControl, CaseKeepsAtMost16Items) {
  std::string text = "SELECT CASE x\nCASE 0";
  // CASE 0 and the values 1 to 16 make seventeen, one more than is kept.
  for (int i = 1; i < 17; ++i) text += ", " + std::to_string(i);
  auto r = parse_text(text + "\nEND SELECT\n");
  EXPECT_EQ(r.as<CaseStmt>(1).items.size(), 16u);
  // The seventeenth value is left for the parse loop, which reads it as a line number.
  EXPECT_EQ(r.errors, 0) << r.messages;
  EXPECT_TRUE(r.labels.find("16"));
}

TEST(StmtControl, JumpsExitAndLoopControl) {
  // EXIT FOR and EXIT DO produce the same kind as BREAK, and CYCLE the same as CONTINUE. An
  // optional argument must stand on the same line, so the bare BREAK at 8 does not take anything
  // from the line after it.
  auto r = parse_text(
      "top: GOTO top\nGOSUB 100\n100 RETURN\nRETURN x + 1\n"
      "EXIT SUB\nexit function\nEXIT FOR\nEXIT DO\n"
      "BREAK\nBREAK 2\nCONTINUE\nCYCLE 3\nEND\nSTOP\nSYSTEM\nSYSTEM 4\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program),
            "goto gosub return return exit_sub exit_sub break break break break continue continue "
            "end stop system system");
  EXPECT_EQ(r.as<JumpStmt>(0).label, "top");
  EXPECT_EQ(r.as<JumpStmt>(1).label, "100");
  EXPECT_FALSE(r.as<ReturnStmt>(2).value);
  EXPECT_EQ(show(r.as<ReturnStmt>(3).value), "(+ x 1)");
  EXPECT_FALSE(r.as<ExitSubStmt>(4).is_function);
  EXPECT_TRUE(r.as<ExitSubStmt>(5).is_function);
  EXPECT_FALSE(r.as<ArgumentStmt>(6).argument);
  EXPECT_EQ(show(r.as<ArgumentStmt>(9).argument), "2");
  EXPECT_EQ(show(r.as<ArgumentStmt>(11).argument), "3");
  EXPECT_FALSE(r.as<ArgumentStmt>(14).argument);
  EXPECT_EQ(show(r.as<ArgumentStmt>(15).argument), "4");
  EXPECT_EQ(r.at(4).line, 5);
}

TEST(StmtControl, Errors) {
  struct Case { const char* text; const char* messages; };
  // A failed opener leaves no node behind, so the NEXT in the FOR rows is reported as unmatched
  // too. The row with the missing "=" prints one message more, since parsing continues past the
  // first mismatch and fails again at TO.
  const Case cases[] = {
      {"IF a PRINT 1\n", "Expected THEN after IF\nSyntax error near: 'IF'\n"},
      {"ELSEIF b\n", "Expected THEN after ELSEIF\nSyntax error near: 'ELSEIF'\n"},
      {"FOR 1\n", "Expected variable after FOR\nSyntax error near: 'FOR'\n"},
      {"FOR i IN 3\n", "Expected array name after IN\nSyntax error near: 'FOR'\n"},
      {"FOR i = 1 10\nNEXT\n", "Expected TO\nSyntax error near: 'FOR'\nNEXT without FOR\n"},
      {"FOR i 1 TO 3\nNEXT\n", "Expected token:  9 (got '1')\nExpected TO\nSyntax error near: 'FOR'\nNEXT without FOR\n"},
      {"GOTO\n", "Expected label or line number after GOTO\nSyntax error near: 'GOTO'\n"},
      {"gosub \"x\"\n", "Expected label or line number after GOSUB\nSyntax error near: 'gosub'\n"},
      {"SELECT CASE x\nCASE IS LIKE 3\nEND SELECT\n",
       "Expected relational operator after CASE IS\nSyntax error near: 'CASE'\n"},
      {"EXIT LOOP\n", "Syntax error near: 'EXIT'\n"},
      {"SELECT x\n", "Syntax error near: 'SELECT'\n"},
      // A failed statement inside a THEN block prints its message only.
      {"IF a THEN DIM\n", "Expected array name after DIM\n"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(c.text);
    EXPECT_EQ(r.messages, c.messages) << c.text;
  }
  // The message is printed but not counted, so a zero count does not prove that nothing was
  // reported.
  EXPECT_EQ(parse_text("IF a THEN DIM\n").errors, 0);
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

// Random soup of statement words and punctuation: parsing must never crash
// or hang, whatever the order (run under the sanitizers to catch misuse).
TEST(StmtRobustness, RandomStatementSoupParses) {
  const char* const vocabulary[] = {
      "IF", "THEN", "ELSE", "ELSEIF", "END", "SUB", "FUNCTION", "TYPE", "DIM", "AS", "FOR", "TO",
      "NEXT", "IN", "SELECT", "CASE", "IS", "PRINT", "INPUT", "LINE", "OPEN", "CLOSE", "DATA", "READ",
      "LET", "CALL", "SWAP", "POP", "SORT", "SPLIT", "DSET", "MAT", "MID$", "EXIT", "x", "a", "(",
      ")", ",", ";", ":", "=", "+=", "++", ".", "#", "{", "}", "1", "\"s\"", "\n", "Lbl:",
  };
  constexpr int vocabulary_size = sizeof(vocabulary) / sizeof(vocabulary[0]);
  // The fixed seed gives the same texts on every run, so a failure can be repeated. It carries
  // over from round to round, which makes the rounds differ.
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 60; ++i) {
      // Unsigned arithmetic wraps around by definition, so the overflow is intended. The shift
      // drops the lowest bits, which repeat after very few steps in a generator of this type.
      seed = seed * 1664525u + 1013904223u;
      text += vocabulary[(seed >> 8) % vocabulary_size];
      // The space keeps neighbouring words from merging into one name.
      text += ' ';
    }
    auto r = test::parse_text(text);
    // Syntax errors are expected here; the one requirement is that a program object comes back.
    ASSERT_TRUE(r.program) << text;
  }
}

}  // namespace
}  // namespace tarvel
