// Declaration statements: TYPE, SUB/FUNCTION, LOCAL, DIM, REDIM, ERASE,
// DATA, READ, RESTORE.

#include <gtest/gtest.h>

#include "parser/parse_tables.h"
#include "stmt_test_support.h"

namespace tarvel {
namespace {

using test::parse_text;
using test::show;

// Fields may be separated by line ends or colons. A field declared AS STRING gets a '$' added to
// its name, so "name AS STRING" is stored as "name$"; "tag$" is a string by its suffix alone.
// Strings default to empty text and other fields to "0".
TEST(StmtDecl, TypeBlockRegistersFields) {
  auto r = parse_text(
      "TYPE Person\n name AS STRING\n age AS INTEGER : tag$\n score\nEND TYPE\n"
      "Type Pt: x: y: EndType\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  // A TYPE block leaves only a placeholder in the program. Its content goes to the type table.
  EXPECT_EQ(test::kinds(*r.program), "nop nop");
  // The table is reached without going through r, so it is shared between parses. The exact counts
  // in these tests hold only if each parse starts with an empty table.
  ASSERT_EQ(type_table().count(), 2);
  // The lookup ignores case and surrounding blanks. It returns -1 for an unknown name, so a result
  // that may be missing has to be checked before it is used as an index.
  const TypeDef& person = type_table()[find_type(" PERSON ")];
  EXPECT_EQ(person.name, "person");
  ASSERT_EQ(person.field_count(), 4);
  struct Want { const char* name; bool is_string; const char* def; };
  const Want want[] = {{"name$", true, ""}, {"age", false, "0"}, {"tag$", true, ""}, {"score", false, "0"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(person.fields[i].field_name, want[i].name);
    EXPECT_EQ(person.fields[i].is_string, want[i].is_string);
    EXPECT_EQ(person.fields[i].default_text, want[i].def);
  }
  EXPECT_EQ(type_table()[find_type("pt")].field_count(), 2);
  EXPECT_EQ(find_type("nothing"), -1);
}

TEST(StmtDecl, TypeKeepsAtMost32Fields) {
  std::string text = "TYPE Big\n";
  // Writes 33 fields, f0 to f32. The last one is dropped without an error, and the block must
  // still find its END TYPE.
  for (int i = 0; i < 33; ++i) text += "f" + std::to_string(i) + "\n";
  auto r = parse_text(text + "END TYPE\n");
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(type_table()[0].field_count(), 32);
}

TEST(StmtDecl, TypeErrors) {
  struct Case { const char* text; const char* messages; };
  const Case cases[] = {
      {"TYPE\n", "Expected type name after TYPE\nSyntax error near: 'TYPE'\n"},
      {"Type Pt\n x\n", "Unterminated TYPE block: pt\nSyntax error near: 'Type'\n"},
      {"TYPE Pt\n 5\nEND TYPE\n",
       // The body's rest is then read at top level: END, then a TYPE without a name.
       "Expected field name in TYPE pt\nSyntax error near: 'TYPE'\n"
       "Expected type name after TYPE\nSyntax error near: 'TYPE'\n"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(c.text);
    EXPECT_EQ(r.messages, c.messages) << c.text;
    // A TYPE block that fails must not leave a half-built entry behind.
    EXPECT_EQ(type_table().count(), 0) << c.text;
  }
}

// A definition leaves a placeholder in the program, while its statements and labels go to its
// entry in the procedure table. Lookup ignores case, but display_name keeps the source spelling.
TEST(StmtDecl, ProcedureDefinitionHasOwnBodyAndLabels) {
  auto r = parse_text(
      "PRINT 1\n"
      "FUNCTION Twice(BYREF a, BYVAL b AS INTEGER, c) AS DOUBLE\n"
      "  again: x = a\n  GOTO again\n  RETURN a * 2\nEND FUNCTION\n"
      "SUB Show\n PRINT 2\nENDSUB\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "print nop nop");
  ASSERT_EQ(proc_table().count(), 2);
  const ProcDef& f = proc_table()[find_proc("twice")];
  EXPECT_EQ(f.display_name, "Twice");
  EXPECT_TRUE(f.is_function);
  ASSERT_EQ(f.param_count(), 3);
  EXPECT_EQ(f.params[0].param_name, "a");
  EXPECT_TRUE(f.params[0].is_byref);
  EXPECT_FALSE(f.params[1].is_byref);
  EXPECT_EQ(test::kinds(*f.body), "let goto return");
  // Label positions count within the procedure's own body, so "again" is at 0 although the program
  // has a PRINT before the definition.
  EXPECT_EQ(f.labels->find("again"), 0);
  EXPECT_FALSE(r.labels.find("again"));  // the procedure's label stays its own
  const ProcDef& s = proc_table()[find_proc("SHOW")];
  EXPECT_FALSE(s.is_function);
  EXPECT_EQ(s.param_count(), 0);
  EXPECT_EQ(test::kinds(*s.body), "print");
}

// Both procedures end up side by side in one table. The inner definition leaves a placeholder in
// the outer body, just as a definition does in the main program.
TEST(StmtDecl, NestedDefinitionGetsItsOwnEntry) {
  auto r = parse_text("SUB outer\n SUB inner\n PRINT 1\n END SUB\n PRINT 2\nEND SUB\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  ASSERT_EQ(proc_table().count(), 2);
  EXPECT_EQ(test::kinds(*proc_table()[find_proc("inner")].body), "print");
  EXPECT_EQ(test::kinds(*proc_table()[find_proc("outer")].body), "nop print");
}

// In the "SUB s(1)" row the definition is given up at the parameter, so its END SUB is read at top
// level and SUB without a name gives the second error. In the last row the line number and the
// EXIT LOOP count one error each, with no message.
TEST(StmtDecl, ProcedureErrors) {
  struct Case { const char* text; const char* messages; int errors; };
  const Case cases[] = {
      {"SUB\n", "Expected procedure name after SUB\nSyntax error near: 'SUB'\n", 1},
      {"function (x)\n", "Expected procedure name after FUNCTION\nSyntax error near: 'function'\n", 1},
      {"SUB s(1)\nEND SUB\n",
       "Expected parameter name in s\nSyntax error near: 'SUB'\n"
       "Expected procedure name after SUB\nSyntax error near: 'SUB'\n", 2},
      {"Sub Go\n PRINT 1\n", "Unterminated SUB: Go\nSyntax error near: 'Sub'\n", 1},
      // Inside a body a failed statement or a line number only counts.
      {"SUB s\n 10 PRINT 1\n EXIT LOOP\nEND SUB\n", "", 2},
  };
  for (const auto& c : cases) {
    auto r = parse_text(c.text);
    EXPECT_EQ(r.messages, c.messages) << c.text;
    EXPECT_EQ(r.errors, c.errors) << c.text;
  }
}

TEST(StmtDecl, ProcedureKeepsAtMost16Params) {
  std::string text = "SUB many(";
  // Writes p0 to p16, with a comma before each but the first. The seventeenth parameter is dropped
  // without an error.
  for (int i = 0; i < 17; ++i) text += (i ? ", p" : "p") + std::to_string(i);
  auto r = parse_text(text + ")\nEND SUB\n");
  EXPECT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(proc_table()[0].param_count(), 16);
}

TEST(StmtDecl, Local) {
  auto r = parse_text("LOCAL a, b$ AS STRING, C\nLOCAL 5\n");
  EXPECT_EQ(r.messages, "Expected variable name after LOCAL\nSyntax error near: 'LOCAL'\n");
  // The failed second LOCAL leaves no statement, so only the first one is in the list.
  ASSERT_EQ(r.count(), 1);
  // The AS clause is accepted but leaves no mark on the stored names, which keep their source
  // case.
  EXPECT_EQ(r.as<LocalStmt>(0).names, (std::vector<std::string>{"a", "b$", "C"}));
}

// The TYPE comes first so that Point is known when the DIMs name it; an unknown name is an error,
// as DimErrors shows. It also takes position 0, so the numbers beside the source lines start at 1.
TEST(StmtDecl, DimForms) {
  auto r = parse_text(
      "TYPE Point: x: END TYPE\n"
      "DIM x AS INTEGER\n"           // 1
      "DIM p AS Point\n"             // 2
      "DIM a(10), b(1 TO 10, 0 TO 3), c()\n"  // 3
      "DIM v(3) = {1, 2, 3}, w(2) = {}\n"     // 4
      "DIM q(5), pts(1 TO 9) AS Point\n");    // 5
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "nop dim_as dim_as dim dim dim_as");
  EXPECT_EQ(r.as<DimAsStmt>(1).var_name, "x");
  // Built-in types are stored with a "__prim_" prefix, which tells them apart from a user type
  // such as "point", stored under its lower-case name.
  EXPECT_EQ(r.as<DimAsStmt>(1).type_name, "__prim_integer");
  EXPECT_FALSE(r.as<DimAsStmt>(1).is_array);
  EXPECT_EQ(r.as<DimAsStmt>(2).type_name, "point");

  const auto& d = r.as<DimStmt>(3).decls;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].array_name, "a");
  // A single bound is the upper one. The lower bound stays null and is not filled with a default,
  // so code that uses the declaration has to supply one.
  EXPECT_EQ(show(d[0].lower1) + " " + show(d[0].upper1) + " " + show(d[0].upper2), "null 10 null");
  EXPECT_EQ(show(d[1].lower1) + " " + show(d[1].upper1) + " " + show(d[1].lower2) + " " + show(d[1].upper2),
            "1 10 0 3");
  EXPECT_FALSE(d[2].upper1);

  const auto& v = r.as<DimStmt>(4).decls;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].init_values.size(), 3u);
  EXPECT_EQ(show(v[0].init_values[2]), "3");
  // Empty braces are accepted and give no values, so w looks the same here as an array declared
  // without an initializer.
  EXPECT_TRUE(v[1].init_values.empty());

  // The AS clause turns the whole statement into the one user-TYPE array.
  const auto& pts = r.as<DimAsStmt>(5);
  EXPECT_EQ(pts.var_name, "pts");
  EXPECT_TRUE(pts.is_array);
  EXPECT_EQ(show(pts.lower1) + " " + show(pts.upper1), "1 9");
}

TEST(StmtDecl, DimErrors) {
  struct Case { const char* text; const char* first_message; };
  const Case cases[] = {
      {"DIM 5\n", "Expected array name after DIM"},
      {"DIM m(2, 2) = {1}\n", "Initializer list {...} only supported for 1D arrays"},
      {"DIM m(2) = 1\n", "Expected '{' after '=' in DIM"},
      {"DIM a(3) AS Nothing\n", "Unknown TYPE in DIM: nothing"},
      {"DIM x\n", "Expected token:  4 (got '\\n')"},
      {"REDIM PRESERVE\n", "Expected array name after REDIM"},
      {"ERASE\n", "Expected array name after ERASE"},
      {"ERASE a, 3\n", "Expected array name after ERASE"},
      {"READ\n", "Expected variable in READ"},
      {"READ p.\n", "Expected field name after '.' in READ"},
  };
  for (const auto& c : cases) {
    auto r = parse_text(c.text);
    // Only the first message is compared, because follow-up messages vary with what the rest of
    // the line is read as.
    EXPECT_EQ(r.messages.substr(0, r.messages.find('\n')), c.first_message) << c.text;
    EXPECT_GE(r.errors, 1) << c.text;
  }
}

// Going over these limits is an error, unlike surplus TYPE fields or parameters, which are dropped
// quietly.
TEST(StmtDecl, ManyDimDeclarationsAndErasedNamesStayBounded) {
  std::string dim = "DIM ", erase = "ERASE ";
  // Both lists are built with MAX_DIM_DECLS names, yet the ERASE is compared with MAX_ERASE_NAMES
  // below, so the test holds only while the two limits are equal.
  for (int i = 0; i < MAX_DIM_DECLS; ++i) {
    dim += (i ? ", a" : "a") + std::to_string(i) + "(1)";
    erase += (i ? ", a" : "a") + std::to_string(i);
  }
  auto ok = parse_text(dim + "\n" + erase + "\n");
  // The text is cut to 200 characters because a failure in lists this long could print a great
  // deal.
  ASSERT_EQ(ok.errors, 0) << ok.messages.substr(0, 200);
  EXPECT_EQ(ok.as<DimStmt>(0).decls.size(), static_cast<size_t>(MAX_DIM_DECLS));
  EXPECT_EQ(ok.as<EraseStmt>(1).array_names.size(), static_cast<size_t>(MAX_ERASE_NAMES));
  auto over = parse_text(dim + ", z(1)\n" + erase + ", z\n");
  EXPECT_EQ(over.messages,
            "Too many arrays in DIM\nSyntax error near: 'DIM'\nToo many arrays in ERASE\nSyntax error near: 'ERASE'\n");
}

// Positions: 0-1 REDIM, 2 ERASE, 3-4 DATA, 5 READ, 6-8 RESTORE.
TEST(StmtDecl, RedimEraseDataReadRestore) {
  auto r = parse_text(
      "REDIM PRESERVE a(5, n + 1)\nREDIM b(3)\nERASE a(), b\n"
      "DATA 1, \"two\", 1 + 2\nDATA x\n"
      "READ a, b(1, 2), p.X, pts(3).y\nRESTORE Start\nRESTORE : RESTORE 100\n");
  ASSERT_EQ(r.errors, 0) << r.messages;
  EXPECT_EQ(test::kinds(*r.program), "redim redim erase nop nop read restore restore restore");
  const auto& rd = r.as<RedimStmt>(0);
  EXPECT_TRUE(rd.preserve);
  EXPECT_EQ(rd.array_name, "a");
  EXPECT_EQ(show(rd.dim1) + " " + show(rd.dim2), "5 (+ n 1)");
  EXPECT_FALSE(r.as<RedimStmt>(1).preserve);
  EXPECT_FALSE(r.as<RedimStmt>(1).dim2);
  EXPECT_EQ(r.as<EraseStmt>(2).array_names, (std::vector<std::string>{"a", "b"}));

  // DATA statements leave placeholders and append their values to one shared list in source order.
  // "1 + 2" is a single expression, so the two statements give four entries, with x as the last.
  ASSERT_EQ(data_expr_list().size(), 4u);
  EXPECT_EQ(show(data_expr_list()[1]), "\"two\"");
  EXPECT_EQ(show(data_expr_list()[3]), "x");

  const auto& t = r.as<ReadStmt>(5).targets;
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].name, "a");
  EXPECT_EQ(t[1].name + " " + show(t[1].index1) + " " + show(t[1].index2), "b 1 2");
  EXPECT_EQ(t[2].name, "p.X");
  // As with assignments, the field is joined to the name and the index is kept apart: "pts(3).y"
  // becomes "pts.y" with index1 3.
  EXPECT_EQ(t[3].name + " " + show(t[3].index1), "pts.y 3");

  // The label is stored in lower case. An empty label means that RESTORE named none.
  EXPECT_EQ(r.as<RestoreStmt>(6).label, "start");
  EXPECT_EQ(r.as<RestoreStmt>(7).label, "");
  EXPECT_EQ(r.as<RestoreStmt>(8).label, "100");
}

}  // namespace
}  // namespace tarvel
