/*
 * Stores file paths by index and resolves expanded lines through those indexes to "FILE:LINE".
 */
#include "base/source_map.h"

namespace tarvel {

int SourceMap::add_file(const std::string& path) {
  files.push_back(path);
  return static_cast<int>(files.size()) - 1;
}

std::string SourceMap::location(int expanded_line) const {
  // Callers pass 0 for an unknown line; it must return here, before the subtraction below wraps.
  if (expanded_line < 1 || static_cast<size_t>(expanded_line) > lines.size()) return {};
  const SourceLine& origin = lines[static_cast<size_t>(expanded_line) - 1];
  return files[static_cast<size_t>(origin.file)] + ":" + std::to_string(origin.line);
}

}  // namespace tarvel
