// Error locations on standard error, --trace, and the new command-line
// options. The console output of every run here is exactly what it is
// without locations; standard error is recorded apart.
#include "base/report.h"

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace tarvel {
namespace {

// Console and error text stay in separate fields, so a test can require that a location shows up
// in the one and not in the other.
struct Recorded {
  std::string console;
  std::string errors;
};

// Runs the driver with both streams recorded. The result of the first take is dropped, so error
// text recorded before the run is not counted; both texts are taken before recording stops. The
// exit status is ignored.
Recorded recorded_run(const CommandLine& command_line) {
  platform::recording_console_start();
  platform::recording_errors_take();
  run_driver(command_line);
  Recorded out{platform::recording_console_take(), platform::recording_errors_take()};
  platform::recording_console_stop();
  return out;
}

// Fills the fields directly instead of parsing arguments. Batch mode leaves out the banner and the
// completion message, so a test can compare the whole console text.
CommandLine batch_run(const std::string& path, bool trace = false) {
  CommandLine c;
  c.script_path = path;
  c.batch_mode = true;
  c.trace = trace;
  return c;
}

TEST(ErrorLocation, RuntimeErrorsOfEveryPathNameTheFileAndLineWritten) {
  testing::TempFolder folder;
  folder.write("lib/tools.tvs",
               "' tools\n"
               "SUB clash(n)\n"
               "  PRINT \"a\" + n\n"
               "END SUB\n");
  const std::string main = folder.write("main.tvs",
                                        "import \"lib/tools.tvs\"\n"
                                        "PRINT SQR(-1);\n"
                                        "x = 1\n"
                                        "clash x\n");
  const Recorded run = recorded_run(batch_run(main));
  EXPECT_NE(run.console.find("{colours 7,0}Domain error in SQR/SQRT (negative argument)\n"),
            std::string::npos);
  EXPECT_EQ(run.console.find(".tvs"), std::string::npos);
  EXPECT_EQ(run.errors, main + ":2: Domain error in SQR/SQRT (negative argument)\n" + folder.path() +
                            "lib/tools.tvs:3: Type mismatch: cannot mix number and string with '+'\n");
}

TEST(ErrorLocation, SyntaxErrorsAtTheTokenTheStatementOrTheBlockHead) {
  testing::TempFolder folder;
  const std::string main = folder.write("s.tvs",
                                        "PRINT 1\n"
                                        "FOR i = 1 TO 3\n"
                                        "x = 2 +\n"
                                        ") oops\n"
                                        "GOTO nowhere\n");
  const Recorded run = recorded_run(batch_run(main));
  EXPECT_EQ(run.errors, main + ":3: Unexpected token in expression: '\\n'\n" +
                            main + ":4: Syntax error: unexpected token ')'\n" +
                            main + ":5: Undefined label in GOTO: nowhere\n" +
                            main + ":2: FOR without NEXT\n");
  EXPECT_EQ(run.console.find(".tvs"), std::string::npos);
}

// The location is the import statement in the importing script, while the message names the file
// looked for, in that script's own folder.
TEST(ErrorLocation, MissingImportAtTheImportLine) {
  testing::TempFolder folder;
  const std::string main = folder.write("m.tvs", "PRINT 1\nimport \"gone.tvs\"\n");
  const Recorded run = recorded_run(batch_run(main));
  EXPECT_EQ(run.errors,
            main + ":2: Import error: Could not read file \"" + folder.path() + "gone.tvs\"\n");
}

TEST(Trace, EachExecutedStatementInOrder) {
  testing::TempFolder folder;
  const std::string main = folder.write("t.tvs",
                                        "FOR i = 1 TO 2\n"
                                        "  PRINT i;\n"
                                        "NEXT\n");
  const Recorded run = recorded_run(batch_run(main, true));
  EXPECT_EQ(run.console, "{colours 7,0}{fg 14}1{colours 7,0}{fg 14}2{colours 7,0}");
  const std::string at = main + ":";
  EXPECT_EQ(run.errors, at + "1\n" + at + "2\n" + at + "3\n" + at + "2\n" + at + "3\n");
  // Without the trace flag the same script leaves standard error empty.
  EXPECT_EQ(recorded_run(batch_run(main)).errors, "");
}

// The unknown option -z is skipped and does not replace the script path.
TEST(CommandLine, NewOptionsInAnyLetterCase) {
  CommandLine c = parse_command_line({"--CHECK", "--Trace", "-H", "--version", "x.tvs", "-z"});
  EXPECT_TRUE(c.check_only);
  EXPECT_TRUE(c.trace);
  EXPECT_TRUE(c.show_help);
  EXPECT_TRUE(c.show_version);
  EXPECT_FALSE(c.batch_mode);
  EXPECT_EQ(c.script_path, "x.tvs");
}

TEST(Driver, HelpAndVersionRunNothing) {
  CommandLine version;
  version.show_version = true;
  // A run that tried to open this file would add a read error to the console, and the exact
  // comparison below would fail.
  version.script_path = "missing.tvs";
  EXPECT_EQ(recorded_run(version).console, "Tarvel v0.8.3\n");
  CommandLine help;
  help.show_help = true;
  const std::string text = recorded_run(help).console;
  // rfind with position 0 matches only at the start of the text, so the usage line must come first
  // while the rest of the help may change.
  EXPECT_EQ(text.rfind("{fg 11}Usage: Tarvel [--batch] <script>\n", 0), 0u);
  for (const char* option : {"--batch", "--check", "--trace", "--help", "--version"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tarvel
