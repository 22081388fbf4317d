// Assignments, calls and collection statements: LET, compound operators,
// ++/--, INC/DEC, LEFT$/MID$/RIGHT$ assignment, CALL and the implicit SUB
// call, SWAP, the array statements, SPLIT, the dictionary statements and
// MAT PRINT.

#include <gtest/gtest.h>

#include "stmt_test_support.h"

namespace tarvel {
namespace {

using test::parse_text;
using test::show;

TEST(StmtAssign, AssignmentTargets) {
  // The expected op is empty for a plain "=", and show() writes "null" for an absent expression
  // and prefix form for an operator, so i + 1 reads "(+ i 1)". A field joins the target name while
  // the index stays apart: pts(1).Y gives target "pts.Y" and index1 "1".
  struct Case { const char* text; const char* target; const char* op; const char* index1; const char* value; };
  const Case cases[] = {
      {"x = 1", "x", "", "null", "1"},
      {"LET x = 1", "x", "", "null", "1"},
      {"let X = 1", "X", "", "null", "1"},
      {"total += 5", "total", "+=", "null", "5"},
      {"s$ &= \"!\"", "s$", "&=", "null", "\"!\""},
      {"n \\= 2", "n", "\\=", "null", "2"},
      {"a(i + 1) = 2", "a", "", "(+ i 1)", "2"},
      {"p.x = 3", "p.x", "", "null", "3"},
      {"pts(1).Y = 2", "pts.Y", "", "1", "2"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(std::string(c.text) + "\n");
    ASSERT_EQ(r.errors, 0) << c.text << ": " << r.messages;
    // The kind must be settled before as<LetStmt> reads the node, so a mismatch ends the test
    // here.
    ASSERT_EQ(r.at(0).kind, StmtKind::LET) << c.text;
    const auto& n = r.as<LetStmt>(0);
    EXPECT_EQ(n.target, c.target) << c.text;
    EXPECT_EQ(assign_op_text(n.op), c.op) << c.text;
    EXPECT_EQ(show(n.index1), c.index1) << c.text;
    EXPECT_EQ(show(n.value), c.value) << c.text;
  }
  auto two = parse_text("m(1, 2) = 0\n");
  EXPECT_EQ(show(two.as<LetStmt>(0).index2), "2");
}

TEST(StmtAssign, IncDec) {
  auto r = parse_text("count++\na(2)--\nINC n, 5\ndec m(1, 2)\np.hits++\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "inc_dec inc_dec inc_dec inc_dec inc_dec");
  EXPECT_FALSE(r.as<IncDecStmt>(0).is_dec);
  EXPECT_TRUE(r.as<IncDecStmt>(1).is_dec);
  EXPECT_EQ(show(r.as<IncDecStmt>(1).index1), "2");
  EXPECT_EQ(show(r.as<IncDecStmt>(2).amount), "5");
  EXPECT_FALSE(r.as<IncDecStmt>(2).is_dec);
  const auto& d = r.as<IncDecStmt>(3);
  EXPECT_TRUE(d.is_dec);
  // With no amount written, the node holds null rather than a literal 1, so code that uses the
  // node has to supply the default step.
  EXPECT_EQ(d.var_name + " " + show(d.index1) + " " + show(d.index2) + " " + show(d.amount), "m 1 2 null");
  EXPECT_EQ(r.as<IncDecStmt>(4).var_name, "p.hits");
}

TEST(StmtAssign, SubstringAssignment) {
  auto r = parse_text("MID$(s$, 2, 3) = \"abc\"\nleft$(t$, 2) = u$\nRIGHT$(v$, n) = \"z\"\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  const auto& m = r.as<SubstrAssignStmt>(0);
  EXPECT_EQ(m.which, SubstrWhich::MID);
  EXPECT_EQ(m.var_name + " " + show(m.arg1) + " " + show(m.arg2) + " " + show(m.value), "s$ 2 3 \"abc\"");
  EXPECT_EQ(r.as<SubstrAssignStmt>(1).which, SubstrWhich::LEFT);
  EXPECT_FALSE(r.as<SubstrAssignStmt>(1).arg2);
  EXPECT_EQ(r.as<SubstrAssignStmt>(2).which, SubstrWhich::RIGHT);
  // Without a parenthesis LEFT$ is an ordinary variable name.
  EXPECT_EQ(parse_text("left$ = 1\n").as<LetStmt>(0).target, "left$");
}

TEST(StmtAssign, Calls) {
  // Procedure names are stored in lower case, whatever the source spelling. Empty parentheses are
  // enough to make Show() a call, but Show(1, 2) also looks like an array element, so its row
  // defines the SUB first. The Errors test below has the reverse order, where the same form is
  // taken for an assignment and fails.
  struct Case { const char* text; const char* name; size_t args; };
  const Case cases[] = {
      {"greet", "greet", 0},
      {"greet \"Bob\", 3", "greet", 2},
      {"CALL Greet(\"Bob\")", "greet", 1},
      {"call Greet", "greet", 0},
      {"CALL g()", "g", 0},
      {"Show()", "show", 0},
      {"SUB show(a, b)\nEND SUB\nShow(1, 2)", "show", 2},
  };
  for (const auto& c : cases) {
    auto r = parse_text(std::string(c.text) + "\n");
    ASSERT_EQ(r.errors, 0) << c.text << ": " << r.messages;
    // Taking the last statement lets the row that begins with a SUB definition share these checks
    // with the one-line rows.
    const StmtNode& last = r.at(r.count() - 1);
    ASSERT_EQ(last.kind, StmtKind::CALL) << c.text;
    EXPECT_EQ(last.as<CallStmt>().proc_name, c.name) << c.text;
    EXPECT_EQ(last.as<CallStmt>().args.size(), c.args) << c.text;
  }
  // Sixteen arguments are kept; the seventeenth stands where the ')' should.
  std::string many = "CALL f(0";
  // The values run from 0 to 16, which makes seventeen. The statement survives the error with the
  // first sixteen, and the leftover ')' then causes the second message.
  for (int i = 1; i < 17; ++i) many += ", " + std::to_string(i);
  auto r = parse_text(many + ")\n");
  EXPECT_EQ(r.as<CallStmt>(0).args.size(), 16u);
  EXPECT_EQ(r.messages, "Expected token:  5 (got '16')\nSyntax error: unexpected token ')'\n");
}

TEST(StmtAssign, CollectionStatements) {
  auto r = parse_text(
      "SWAP a(), b()\nSWAP x, y(2)\n"
      "PUSH st, 5\nAPPEND st(), 6\nPOP st, top\nPOP st\nINSERT q, 1, \"v\"\nDELETE q(), 2\n"
      "SORT a\nSORT a, 1, 0, 2\nREVERSE a()\n"
      "SPLIT words(), line$, \" \"\nSPLIT line$, \" \", words\n"
      "DICT d\nDSET d, \"k\", 1\nDDEL d, \"k\"\nKEYREMOVE d, \"k\"\nDCLEAR d\nDKEYS d, ks()\n"
      "MAT PRINT m(), \"#.##\"\nmat print m\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program),
            "swap swap array_op array_op array_op array_op array_op array_op array_op array_op array_op "
            "split split dict_op dict_op dict_op dict_op dict_op dict_op mat_print mat_print");
  const auto& s0 = r.as<SwapStmt>(0);
  EXPECT_EQ(s0.name_a + " " + show(s0.index_a) + " " + s0.name_b + " " + show(s0.index_b), "a null b null");
  EXPECT_EQ(show(r.as<SwapStmt>(1).index_b), "2");

  // A shape lists the array name, the destination, three arguments and the sort flag. An empty
  // destination leaves two spaces in a row, as in "st  5 null null 0". APPEND yields the same
  // operation as PUSH, and the flag is 1 only for the SORT that was given arguments.
  struct Want { ArrayOp op; const char* shape; };
  const Want ops[] = {
      {ArrayOp::PUSH, "st  5 null null 0"},      {ArrayOp::PUSH, "st  6 null null 0"},
      {ArrayOp::POP, "st top null null null 0"}, {ArrayOp::POP, "st  null null null 0"},
      {ArrayOp::INSERT, "q  1 \"v\" null 0"},    {ArrayOp::DELETE, "q  2 null null 0"},
      {ArrayOp::SORT, "a  null null null 0"},    {ArrayOp::SORT, "a  1 0 2 1"},
      {ArrayOp::REVERSE, "a  null null null 0"},
  };
  // The two SWAP statements take positions 0 and 1, so the nine array statements fill 2 to 10.
  for (int i = 0; i < 9; ++i) {
    const auto& n = r.as<ArrayOpStmt>(2 + i);
    EXPECT_EQ(n.op, ops[i].op) << i;
    EXPECT_EQ(n.array_name.str() + " " + n.dest_name.str() + " " + show(n.arg1) + " " + show(n.arg2) + " " + show(n.arg3) +
                  " " + (n.sort_has_args ? "1" : "0"),
              ops[i].shape)
        << i;
  }
  // SPLIT accepts its destination first, written with parentheses, or last. Both spellings must
  // end up as the same node, so one expectation serves the two positions.
  for (int i : {11, 12}) {
    const auto& n = r.as<SplitStmt>(i);
    EXPECT_EQ(n.dest_array + " " + show(n.text) + " " + show(n.separator), "words line$ \" \"") << i;
  }
  // DDEL appears twice because KEYREMOVE is another spelling of it; this is also why the error for
  // KEYREMOVE 1 names DDEL.
  const DictOp dict_ops[] = {DictOp::DICT, DictOp::DSET, DictOp::DDEL, DictOp::DDEL, DictOp::DCLEAR, DictOp::DKEYS};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.as<DictOpStmt>(13 + i).op, dict_ops[i]) << i;
    EXPECT_EQ(r.as<DictOpStmt>(13 + i).dict_name, "d") << i;
  }
  EXPECT_EQ(show(r.as<DictOpStmt>(14).key) + " " + show(r.as<DictOpStmt>(14).value), "\"k\" 1");
  EXPECT_EQ(r.as<DictOpStmt>(18).dest_array, "ks");
  EXPECT_EQ(r.as<MatPrintStmt>(19).matrix_name, "m");
  EXPECT_EQ(show(r.as<MatPrintStmt>(19).format), "\"#.##\"");
  EXPECT_FALSE(r.as<MatPrintStmt>(20).format);
}

TEST(StmtAssign, Errors) {
  struct Case { const char* text; const char* messages; };
  // A statement that fails prints its specific message and then a "Syntax error near" line quoting
  // its first token as spelled in the source, so 'mid$' stays in lower case while the specific
  // message says MID$. MAT m = 1 has only the second line. The DSET row has only the first,
  // because parsing carries on after the mismatch instead of giving up the statement.
  const Case cases[] = {
      {"step = 1", "Cannot use reserved word as variable: step\nSyntax error near: 'step'\n"},
      {"LET 5 = 1", "Expected variable after LET\nSyntax error near: 'LET'\n"},
      {"p. = 3", "Expected field name after 'p.'\nSyntax error near: 'p'\n"},
      {"a(1). = 3", "Expected field name after array element\nSyntax error near: 'a'\n"},
      {"show(1)\nSUB show(a)\nEND SUB", "Expected = in assignment\nSyntax error near: 'show'\n"},
      {"LEFT$(s$, 2) \"ab\"", "Expected '=' after LEFT$(...)\nSyntax error near: 'LEFT$'\n"},
      {"mid$(5, 1) = \"x\"", "Expected string variable in MID$ assignment\nSyntax error near: 'mid$'\n"},
      {"CALL 5", "Expected SUB name\nSyntax error near: 'CALL'\n"},
      {"INC 3", "Expected variable after INC/DEC\nSyntax error near: 'INC'\n"},
      {"SWAP 1, 2", "Expected first variable/array in SWAP\nSyntax error near: 'SWAP'\n"},
      {"SWAP a b", "Expected comma in SWAP\nSyntax error near: 'SWAP'\n"},
      {"SWAP a, 2", "Expected second variable/array in SWAP\nSyntax error near: 'SWAP'\n"},
      {"PUSH 1, 2", "Expected array name\nSyntax error near: 'PUSH'\n"},
      {"SPLIT s$, \",\", 5", "Expected destination string array in SPLIT\nSyntax error near: 'SPLIT'\n"},
      {"KEYREMOVE 1", "Expected dictionary name after DDEL\nSyntax error near: 'KEYREMOVE'\n"},
      {"DKEYS d, 1", "Expected destination string array in DKEYS\nSyntax error near: 'DKEYS'\n"},
      {"MAT PRINT 1", "Expected matrix/array name after MAT PRINT\nSyntax error near: 'MAT'\n"},
      {"MAT m = 1", "Syntax error near: 'MAT'\n"},
      // The line end is taken, so the value is read from the next line.
      {"DSET d, \"k\"\nv", "Expected token:  6 (got '\\n')\n"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(std::string(c.text) + "\n");
    EXPECT_EQ(r.messages, c.messages) << c.text;
    // The message text is compared exactly, but the count is only required to be nonzero, as one
    // error can print two lines.
    EXPECT_GE(r.errors, 1) << c.text;
  }
}

}  // namespace
}  // namespace tarvel
