#pragma once
// Where each line of the expanded script text came from, so that messages
// can name the file and line a user wrote.

#include <string>
#include <vector>

namespace tarvel {

struct SourceLine {
  int file;  // index into SourceMap::files
  int line;  // line in that file, counted from 1
};

struct SourceMap {
  std::vector<std::string> files;  // file paths as opened, the main script first
  std::vector<SourceLine> lines;   // one entry per line of the expanded text

  // Records a file and returns its index.
  int add_file(const std::string& path);
  // "FILE:LINE" for a line of the expanded text counted from 1; the empty
  // text for a line the map does not know.
  [[nodiscard]] std::string location(int expanded_line) const;
};

}  // namespace tarvel
