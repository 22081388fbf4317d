#pragma once
// Source loading and import expansion: a script pulls other script files
// into itself with lines of the form  import "file". Before anything is
// tokenised every import line is replaced by the expanded text of the named
// file, depth-first, and no file is spliced in twice.

#include <array>
#include <string>
#include <string_view>

#include "base/source_map.h"

namespace tarvel {

// Files that can be recorded as spliced in. Once the list is full further
// imports are refused, which also ends any cycle of imports.
constexpr int kMaxIncludedFiles = 128;

// The files already spliced in, as lower-cased paths.
struct IncludedFiles {
  std::array<std::string, kMaxIncludedFiles> paths;
  int count = 0;
};

// The whole file as bytes; the empty text when the file cannot be opened or
// is empty (callers cannot tell the two apart).
std::string load_text_file(const std::string& path);
// Why load_text_file gave the empty text, for the message before the path:
// "Script too large (over 256 MB)", or "Could not read file" (missing,
// unreadable or empty).
[[nodiscard]] std::string read_failure_text(const std::string& path);

// The path up to and including its last "/" or "\"; empty when it has none.
std::string directory_part(std::string_view path);

// Replaces each import line of text by the expanded text of its file
// (resolved against base_directory) followed by a line feed; every other
// line is kept, without a carriage return before its line feed, and ends
// with a line feed. A first line beginning "#!" is kept empty. The lines of the result are recorded in map, this
// text's own lines under file_index.
std::string expand_imports(std::string_view text, const std::string& base_directory,
                           IncludedFiles& included, SourceMap& map, int file_index);

struct ExpandedScript {
  std::string text;
  SourceMap map;
};

// Expands the main script read from path: the list of spliced files starts
// with the path in lower case, imports resolve against its folder.
// Messages name the script shown_name when it is given (standard input),
// else by its path.
ExpandedScript expand_script(const std::string& path, std::string_view text,
                             const std::string& shown_name = {});

}  // namespace tarvel
