// Input/output and console statements: PRINT, INPUT, LINE INPUT, OPEN,
// CLOSE, SEEK, KILL, NAME and the console statements.

#include <gtest/gtest.h>

#include "stmt_test_support.h"

namespace tarvel {
namespace {

using test::parse_text;
using test::show;

// PRINT items as "expr/sep" with t/s/c marks for TAB, SPC and COLOR items,
// then "|" and the trailing-separator flag.
std::string print_shape(const PrintStmt& n) {
  std::string s;
  for (const auto& item : n.items) {
    if (!s.empty()) s += " ";
    if (item.is_tab) s += "t:";
    if (item.is_spc) s += "s:";
    if (item.is_color) s += "c:";
    s += show(item.expr);
    if (item.expr2) s += "," + show(item.expr2);
    // The separator is written as its number: 0 for none, 1 for ';' and 2 for ','. "PRINT a; b,"
    // therefore gives "a/1 b/2|1".
    s += "/" + std::to_string(static_cast<int>(item.separator));
  }
  return s + "|" + (n.trailing_separator ? "1" : "0");
}

// When separators follow each other the last one counts, so "a;, b" gives "a/2". A separator
// before the first item is skipped and leaves no item. TAB, SPC and COLOR are special only with a
// parenthesis; "PRINT tab" prints a variable.
TEST(StmtIo, PrintItemsAndSeparators) {
  struct Case { const char* text; const char* shape; };
  const Case cases[] = {
      {"PRINT", "|0"},
      {"PRINT a; b,", "a/1 b/2|1"},
      {"PRINT ;", "|1"},
      {"PRINT , x", "x/0|0"},
      {"PRINT a;, b", "a/2 b/0|0"},
      {"PRINT TAB(10); \"x\"", "t:10/1 \"x\"/0|0"},
      {"PRINT tab", "tab/0|0"},
      {"PRINT SPC(2) SPACE(3)", "s:2/0|0"},
      {"PRINT COLOR(14); \"warn\"; Colour(7, 1)", "c:14/1 \"warn\"/1 c:7,1/0|0"},
      {"PRINT SPACE$(3); TAB$", "space$[3]/1 TAB$/0|0"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(std::string(c.text) + "\n");
    // Only a minimum is checked, because "SPC(2) SPACE(3)" ends its PRINT after the first item and
    // leaves the rest for the parse loop.
    ASSERT_GE(r.count(), 1) << c.text;
    EXPECT_EQ(print_shape(r.as<PrintStmt>(0)), c.shape) << c.text;
  }
}

TEST(StmtIo, PrintChannelUsingAndElse) {
  auto r = parse_text("PRINT #1, USING \"##.#\"; v\nIF a THEN PRINT 1; ELSE PRINT 2\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  const auto& n = r.as<PrintStmt>(0);
  EXPECT_EQ(show(n.channel) + " " + show(n.using_format), "1 \"##.#\"");
  EXPECT_EQ(print_shape(n), "v/0|0");
  const auto& i = r.as<IfStmt>(1);
  // The ';' before ELSE counts as a trailing separator, and ELSE is not taken for the next item,
  // so the IF keeps its else part.
  EXPECT_EQ(print_shape(i.then_block->as<BlockStmt>().stmts[0]->as<PrintStmt>()), "1/1|1");
  EXPECT_TRUE(i.else_part);
}

TEST(StmtIo, PrintStopsAt64Items) {
  std::string text = "PRINT 0";
  // Writes 65 values, 0 to 64. The ';' after the 64th is still consumed, which is why the flag
  // below is set although another value follows.
  for (int i = 1; i < 65; ++i) text += "; " + std::to_string(i);
  auto r = parse_text(text + "\n");
  EXPECT_EQ(r.as<PrintStmt>(0).items.size(), 64u);
  EXPECT_TRUE(r.as<PrintStmt>(0).trailing_separator);
  EXPECT_TRUE(r.labels.find("64"));  // the 65th value is left for the parse loop
}

// add_question is set after "prompt;" and when there is no prompt, and cleared after "prompt," and
// for reads from a channel. keep_line comes from a ';' directly after INPUT.
TEST(StmtIo, InputForms) {
  auto r = parse_text(
      "INPUT \"Name\"; n$\nINPUT \"Age\", a\nINPUT; x, y$\nINPUT #2, p, q\n"
      "LINE INPUT l$, m$\nLINE INPUT #1, t$\n");
  EXPECT_EQ(test::kinds(*r.program), "input input input input input input");
  struct Want { const char* prompt; const char* vars; bool is_line, add_question, keep_line, channel; };
  const Want want[] = {
      {"Name", "n$", false, true, false, false}, {"Age", "a", false, false, false, false},
      {"", "x y$", false, true, true, false},    {"", "p q", false, false, false, true},
      {"", "l$", true, true, false, false},      {"", "t$", true, false, false, true},
  };
  for (int i = 0; i < 6; ++i) {
    const auto& n = r.as<InputStmt>(i);
    std::string vars;
    for (const auto& v : n.var_names) vars += (vars.empty() ? "" : " ") + v;
    EXPECT_EQ(n.prompt, want[i].prompt) << i;
    EXPECT_EQ(vars, want[i].vars) << i;
    EXPECT_EQ(n.is_line, want[i].is_line) << i;
    EXPECT_EQ(n.add_question, want[i].add_question) << i;
    EXPECT_EQ(n.keep_line, want[i].keep_line) << i;
    EXPECT_EQ(n.channel != nullptr, want[i].channel) << i;
  }
  // LINE INPUT takes one variable; ", m$" is left for the parse loop.
  EXPECT_EQ(r.messages, "Syntax error: unexpected token ','\n");
}

// Positions follow the kinds list below: files 0-6, cursor, colour and sound 7-12, statements
// without arguments 13-19, waiting 20-22, ALERT 23. Alternative spellings share a kind, such as
// BELL with beep and WAIT and PAUSE with sleep.
TEST(StmtIo, FileAndConsoleStatements) {
  auto r = parse_text(
      "OPEN \"f.txt\" FOR RANDOM AS #2\nopen f$ for Output as n\n"
      "CLOSE\nCLOSE #1, #2\nSEEK #1, 10\nKILL \"x\"\nNAME a$ AS b$\n"
      "LOCATE (5, 10)\nAT 5, 10\nCOLOR 14\nCOLOUR 1, 2\nSOUND 440, 100\nPLAYSOUND \"a.wav\"\n"
      "CLS : CLEAR: INVERSE: NORMAL: BEEP: BELL: NOP\nSLEEP : WAIT 2: PAUSE\nALERT \"hi\"\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program),
            "open open close close file_op file_op file_op locate locate color color sound playsound "
            "cls clear inverse normal beep beep nop sleep sleep sleep alert");
  EXPECT_EQ(r.as<OpenStmt>(0).mode, "random");
  EXPECT_EQ(show(r.as<OpenStmt>(0).file_name) + " " + show(r.as<OpenStmt>(0).channel), "\"f.txt\" 2");
  EXPECT_EQ(r.as<OpenStmt>(1).mode, "output");
  // An empty channel list stands for a CLOSE that names no channel.
  EXPECT_TRUE(r.as<CloseStmt>(2).channels.empty());
  EXPECT_EQ(r.as<CloseStmt>(3).channels.size(), 2u);
  EXPECT_EQ(r.as<FileOpStmt>(4).op, FileOp::SEEK);
  EXPECT_EQ(show(r.as<FileOpStmt>(4).arg1) + " " + show(r.as<FileOpStmt>(4).arg2), "1 10");
  EXPECT_EQ(r.as<FileOpStmt>(5).op, FileOp::KILL);
  EXPECT_EQ(r.as<FileOpStmt>(6).op, FileOp::NAME);
  EXPECT_EQ(show(r.as<FileOpStmt>(6).arg2), "b$");
  // LOCATE with parentheses around both values and AT without them must give the same arguments.
  for (int i : {7, 8}) EXPECT_EQ(show(r.as<ConsoleStmt>(i).arg1) + " " + show(r.as<ConsoleStmt>(i).arg2), "5 10");
  EXPECT_FALSE(r.as<ConsoleStmt>(9).arg2);
  EXPECT_EQ(show(r.as<ConsoleStmt>(10).arg2), "2");
  EXPECT_EQ(show(r.as<ConsoleStmt>(11).arg2), "100");
  EXPECT_FALSE(r.as<ConsoleStmt>(12).arg2);
  EXPECT_FALSE(r.as<ArgumentStmt>(20).argument);
  EXPECT_EQ(show(r.as<ArgumentStmt>(21).argument), "2");
  EXPECT_EQ(show(r.as<ArgumentStmt>(23).argument), "\"hi\"");
}

// "COLOR(14, 1)" fails because the parenthesis belongs to the first expression, which cannot
// contain a comma; LOCATE does allow one around both values. "INPUT a," fails because a comma
// promises another variable.
TEST(StmtIo, Errors) {
  struct Case { const char* text; const char* first_message; };
  const Case cases[] = {
      {"INPUT \"Name\" n$", "Expected ; or , after INPUT prompt"},
      {"INPUT", "Expected variable in INPUT"},
      {"INPUT a,", "Expected variable in INPUT"},
      {"INPUT #1, 5", "Expected variable in INPUT #"},
      {"LINE INPUT 5", "Expected string variable in LINE INPUT"},
      {"LINE x$", "Expected INPUT after LINE"},
      {"OPEN \"f\" AS 1", "Expected FOR in OPEN statement"},
      {"OPEN \"f\" FOR UPDATE AS 2", "Expected INPUT, OUTPUT or APPEND after FOR"},
      {"OPEN \"f\" FOR INPUT 2", "Expected AS in OPEN statement"},
      {"NAME a$ TO b$", "Expected AS in NAME statement"},
      {"COLOR(14, 1)", "Expected token:  5 (got ',')"},
      {"LOCATE 5 10", "Expected token:  6 (got '10')"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(std::string(c.text) + "\n");
    // Only the first message is compared; what follows depends on how the rest of the line is
    // read.
    EXPECT_EQ(r.messages.substr(0, r.messages.find('\n')), c.first_message) << c.text;
    EXPECT_GE(r.errors, 1) << c.text;
  }
}

}  // namespace
}  // namespace tarvel
