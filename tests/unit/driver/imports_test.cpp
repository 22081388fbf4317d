/*
 * Checks how a main script and its imports become one text. Each test writes small files to a
 * scratch folder, expands the main one through expand() and compares the whole result, so every
 * blank line counts. A spliced import leaves its file's lines followed by one empty line that
 * stands for the import statement; an import that is already known or cannot be read leaves no
 * line at all. Import errors are printed to the console, which is why expand() records it.
 */
#include "driver/imports.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

using testing::TempFolder;

// Expands the main script file and returns the text; the console output of
// the expansion (import errors) goes to *messages.
std::string expand(const std::string& main_path, std::string* messages = nullptr,
                   SourceMap* map = nullptr) {
  // Recording must cover the expansion itself, since import errors are printed during it and not
  // returned with the text.
  platform::recording_console_start();
  ExpandedScript script = expand_script(main_path, load_text_file(main_path));
  std::string printed = platform::recording_console_take();
  platform::recording_console_stop();
  if (messages != nullptr) *messages = printed;
  if (map != nullptr) *map = script.map;
  return script.text;
}

TEST(DirectoryPart, UpToTheLastSlashOrBackslash) {
  EXPECT_EQ(directory_part("lib/util.tvs"), "lib/");
  EXPECT_EQ(directory_part("a/b\\c.tvs"), "a/b\\");
  EXPECT_EQ(directory_part("a\\b/c.tvs"), "a\\b/");
  EXPECT_EQ(directory_part("/x.tvs"), "/");
  EXPECT_EQ(directory_part("x.tvs"), "");
}

TEST(LoadTextFile, RawBytesAndEmptyWhenMissing) {
  TempFolder folder;
  // The length is given because the text contains a zero byte: without it the string would end
  // after four bytes and the test would miss the rest.
  std::string bytes("a\r\nb\0c", 6);
  EXPECT_EQ(load_text_file(folder.write("raw.bin", bytes)), bytes);
  EXPECT_EQ(load_text_file(folder.path() + "missing.tvs"), "");
  EXPECT_EQ(load_text_file(folder.path()), "");  // a folder reads as nothing
}

// The file x.tvs exists, so a line wrongly taken as an import would show up as X in the result. A
// trailing comment, a tab after the word, or missing quotes each make the line ordinary text, kept
// with its spaces and reported by no message.
TEST(ExpandImports, LinesOtherThanValidImportsAreKept) {
  TempFolder folder;
  folder.write("x.tvs", "X\n");
  std::string main = folder.write("main.tvs",
                                  "imported = 1\n"
                                  "import \"x.tvs\" ' note\n"
                                  "import\t\"x.tvs\"\n"
                                  "import\n"
                                  "import x.tvs\n"
                                  "import \"\n"
                                  "  print 1  \n");
  std::string messages;
  EXPECT_EQ(expand(main, &messages),
            "imported = 1\n"
            "import \"x.tvs\" ' note\n"
            "import\t\"x.tvs\"\n"
            "import\n"
            "import x.tvs\n"
            "import \"\n"
            "  print 1  \n");
  EXPECT_EQ(messages, "");
}

// The keyword matches in any case, with spaces around the statement or none before the quote.
// Lib.tvs has no final line end, so one is added after L2 before the empty line. The second import
// differs just in case, counts as the same file and vanishes.
TEST(ExpandImports, SplicesEachFileOnceComparingLowerCasedPaths) {
  TempFolder folder;
  folder.write("Lib.tvs", "L1\nL2");
  std::string main = folder.write("main.tvs",
                                  "a\n"
                                  "  IMPORT \"Lib.tvs\"  \n"
                                  "import\"lib.tvs\"\n"
                                  "b\n");
  EXPECT_EQ(expand(main), "a\nL1\nL2\n\nb\n");
}

// Runs the test from inside a folder, as a user names a script relative
// to the current folder.
class InFolder {
 public:
  // The current folder belongs to the whole process, so the old one is saved before the change and
  // put back by the destructor.
  explicit InFolder(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(ExpandImports, TheMainScriptImportedAgainOnlyUnderAnotherName) {
  TempFolder folder;
  folder.write("main.tvs",
               "top\n"
               "import \"main.tvs\"\n"
               "import \"./main.tvs\"\n");
  // Declared after the scratch folder and so destroyed before it: the process leaves the folder
  // before it is deleted.
  InFolder inside(folder.path());
  // "./main.tvs" is spliced in once; inside it both imports are then known.
  EXPECT_EQ(expand("main.tvs"), "top\ntop\n\n");
}

// Here the main script is given by its full path, so "./main.tvs" is joined to that folder and the
// dot falls inside the path, where it is ignored. Both repeated imports therefore vanish. In the
// test above the script had no folder part, and the leading "./" made a different name.
TEST(ExpandImports, DotFoldersInsideAPathNameTheSameFile) {
  TempFolder folder;
  folder.write("lib/a.tvs", "A\n");
  std::string main = folder.write("main.tvs",
                                  "import \"./main.tvs\"\n"
                                  "import \"lib/a.tvs\"\n"
                                  "import \"lib/./a.tvs\"\n");
  EXPECT_EQ(expand(main), "A\n\n");
}

// The tools.tvs next to main.tvs is a decoy: WRONG in the result would mean that the nested import
// was looked up from the main script's folder. The absolute path is used as it stands.
TEST(ExpandImports, NestedImportsResolveAgainstTheImportingFilesFolder) {
  TempFolder folder;
  folder.write("lib/a.tvs", "A\r\nimport \"tools.tvs\"\r\nA2\r\n");
  folder.write("lib/tools.tvs", "T\n");
  folder.write("tools.tvs", "WRONG\n");
  std::string absolute = folder.write("abs/z.tvs", "Z");
  std::string main = folder.write("main.tvs",
                                  "import \"lib/a.tvs\"\n"
                                  "import \"" + absolute + "\"\n"
                                  "end");
  EXPECT_EQ(expand(main), "A\nT\n\nA2\n\nZ\n\nend\n");
}

// A missing final line end is added, and an existing one does not produce an extra empty line, so
// both files end in a single "c" line.
TEST(ExpandImports, CrLfAndLfLineEndsExpandAlike) {
  TempFolder folder;
  std::string lf = folder.write("lf.tvs", "a\nb\n\nc");
  std::string crlf = folder.write("crlf.tvs", "a\r\nb\r\n\r\nc\r\n");
  EXPECT_EQ(expand(lf), "a\nb\n\nc\n");
  EXPECT_EQ(expand(crlf), "a\nb\n\nc\n");
}

// A file that failed is remembered too, so MISSING.tvs, equal after lower-casing, gives no second
// message. An empty file counts as unreadable. The path "c:x.tvs" is treated as absolute, which is
// why no folder is put in front of it.
TEST(ExpandImports, UnreadableFilesAreReportedOnceAndSkipped) {
  TempFolder folder;
  folder.write("lib/empty.tvs", "");
  std::string main = folder.write("lib/main.tvs",
                                  "import \"missing.tvs\"\n"
                                  "import \"empty.tvs\"\n"
                                  "import \"MISSING.tvs\"\n"
                                  "import \"c:x.tvs\"\n"
                                  "x\n");
  std::string messages;
  EXPECT_EQ(expand(main, &messages), "x\n");
  std::string dir = folder.path() + "lib/";
  EXPECT_EQ(messages,
            "Import error: Could not read file \"" + dir + "missing.tvs\"\n"
            "Import error: Could not read file \"" + dir + "empty.tvs\"\n"
            "Import error: Could not read file \"c:x.tvs\"\n");
}

// The import of a.tvs inside b.tvs finds it already known and leaves nothing. The two empty lines
// stand for the two imports that were spliced, b.tvs within a.tvs and a.tvs within main.tvs.
TEST(ExpandImports, CyclesEnd) {
  TempFolder folder;
  folder.write("a.tvs", "A\nimport \"b.tvs\"\n");
  folder.write("b.tvs", "B\nimport \"a.tvs\"\n");
  std::string main = folder.write("main.tvs", "import \"a.tvs\"\n");
  EXPECT_EQ(expand(main), "A\nB\n\n\n");
}

TEST(ExpandImports, RefusesFilesBeyondTheListsCapacity) {
  TempFolder folder;
  // A chain main -> f1 -> f2 -> ... with more files than the list records.
  for (int i = 1; i <= kMaxIncludedFiles + 1; ++i) {
    // Files are written one past the limit, so the refused file does exist and the error cannot
    // come from a failed read.
    folder.write("f" + std::to_string(i) + ".tvs",
                 std::to_string(i) + "\nimport \"f" + std::to_string(i + 1) + ".tvs\"\n");
  }
  std::string main = folder.write("main.tvs", "import \"f1.tvs\"\n");
  std::string messages;
  std::string text = expand(main, &messages);
  // One message is expected: the refused file is not opened, so the chain stops there. The two
  // searches below pin the limit as well, with 127 imports accepted and the 128th refused.
  // Changing kMaxIncludedFiles means changing those numbers.
  EXPECT_EQ(messages, "Import error: Too many imported files \"" + folder.path() + "f" +
                          std::to_string(kMaxIncludedFiles) + ".tvs\"\n");
  EXPECT_NE(text.find("\n127\n"), std::string::npos);
  EXPECT_EQ(text.find("\n128\n"), std::string::npos);
}

TEST(ExpandImports, SourceMapNamesTheFileAndLineOfEveryExpandedLine) {
  TempFolder folder;
  std::string lib = folder.write("lib.tvs", "l1\nl2\n");
  std::string main = folder.write("main.tvs", "m1\nimport \"lib.tvs\"\nm3\n");
  SourceMap map;
  std::string text = expand(main, nullptr, &map);
  ASSERT_EQ(text, "m1\nl1\nl2\n\nm3\n");
  EXPECT_EQ(map.location(1), main + ":1");
  EXPECT_EQ(map.location(2), lib + ":1");
  EXPECT_EQ(map.location(3), lib + ":2");
  EXPECT_EQ(map.location(4), main + ":2");  // the line that stands for the import
  EXPECT_EQ(map.location(5), main + ":3");
  EXPECT_EQ(map.location(6), "");
  EXPECT_EQ(map.location(0), "");
}

}  // namespace
}  // namespace tarvel
