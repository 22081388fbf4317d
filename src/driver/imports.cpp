#include "driver/imports.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/report.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// The word that starts an import line.
constexpr std::string_view kImportWord = "import";

// An import line starts with the word import (any letter case) followed by
// the end of the line, a space, a tab or a double quote.
bool is_import_line(std::string_view trimmed) {
  if (trimmed.size() < kImportWord.size()) return false;
  if (!equal_ignoring_case(trimmed.substr(0, kImportWord.size()), kImportWord)) return false;
  if (trimmed.size() == kImportWord.size()) return true;
  char next = trimmed[kImportWord.size()];
  return next == ' ' || next == '\t' || next == '"';
}

// import "file": the file name between the quotes, with nothing after the
// closing quote; empty when the line does not have that form.
std::optional<std::string_view> quoted_file_name(std::string_view trimmed) {
  std::string_view rest = trim_spaces(trimmed.substr(kImportWord.size()));
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
  return rest.substr(1, rest.size() - 2);
}

// A name with a drive (":") or starting at a root is used as written;
// any other is relative to the importing file's folder.
std::string import_path(std::string_view name, const std::string& base_directory) {
  bool absolute = name.find(':') != std::string_view::npos ||
                  (!name.empty() && (name.front() == '/' || name.front() == '\\'));
  return absolute ? std::string(name) : base_directory + std::string(name);
}

// The message is located at the import line that named the file.
void print_import_error(std::string_view what, const std::string& path, const SourceMap& map,
                        SourceLine import_origin) {
  const std::string message = "Import error: " + std::string(what) + " \"" + path + "\"";
  const auto file = static_cast<size_t>(import_origin.file);
  std::string where;
  if (file < map.files.size()) where = map.files[file] + ":" + std::to_string(import_origin.line);
  report_error_where(where, message);
}

// The form in which paths are recorded and compared: lower case, and
// without "." folders inside the path, so that a file that imports itself
// as "./x.tvs" from the folder "./" meets its own entry instead of growing
// "././x.tvs", "./././x.tvs", ... A leading "./" stays: the main script
// written as "x.tvs" and imported as "./x.tvs" are told apart.
std::string recorded_form(std::string_view path) {
  std::string key = lower_case(path);
  size_t pos;
  while ((pos = key.find("/./")) != std::string::npos) key.erase(pos, 2);
  while (key.rfind("././", 0) == 0) key.erase(0, 2);
  return key;
}

bool already_included(const IncludedFiles& included, const std::string& lowered) {
  auto end = included.paths.begin() + included.count;
  return std::find(included.paths.begin(), end, lowered) != end;
}

// Splices the file of one valid import line into result.
void splice_import(std::string_view name, const std::string& base_directory,
                   IncludedFiles& included, SourceMap& map, SourceLine import_origin,
                   std::string& result) {
  std::string path = import_path(name, base_directory);
  std::string lowered = recorded_form(path);
  if (already_included(included, lowered)) return;
  if (included.count >= kMaxIncludedFiles) {
    print_import_error("Too many imported files", path, map, import_origin);
    return;
  }
  included.paths[static_cast<size_t>(included.count++)] = lowered;
  std::string text = load_text_file(path);
  if (text.empty()) {
    print_import_error(read_failure_text(path), path, map, import_origin);
    return;
  }
  int file_index = map.add_file(path);
  result += expand_imports(text, directory_part(path), included, map, file_index);
  result += '\n';
  map.lines.push_back(import_origin);  // the line feed stands where the import line was
}

}  // namespace

std::string load_text_file(const std::string& path) { return platform::read_whole_file(path); }

std::string read_failure_text(const std::string& path) {
  if (!platform::file_too_large_to_read(path)) return std::string(msg::kCouldNotReadFile);
  return "Script too large (over " + std::to_string(platform::MAX_WHOLE_FILE_BYTES >> 20) + " MB)";
}

std::string directory_part(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

std::string expand_imports(std::string_view text, const std::string& base_directory,
                           IncludedFiles& included, SourceMap& map, int file_index) {
  std::string result;
  int line_number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SourceLine origin{file_index, ++line_number};

    // "#!/usr/bin/env tarvel" lets the file run as a program; its line
    // stays counted.
    if (line_number == 1 && line.starts_with("#!")) line = {};

    std::string_view trimmed = trim_spaces(line);
    if (is_import_line(trimmed)) {
      if (auto name = quoted_file_name(trimmed)) {
        splice_import(*name, base_directory, included, map, origin, result);
        continue;
      }
    }
    result.append(line);
    result += '\n';
    map.lines.push_back(origin);
  }
  return result;
}

ExpandedScript expand_script(const std::string& path, std::string_view text,
                             const std::string& shown_name) {
  ExpandedScript script;
  IncludedFiles included;
  included.paths[0] = recorded_form(path);
  included.count = 1;
  int file_index = script.map.add_file(shown_name.empty() ? path : shown_name);
  script.text = expand_imports(text, directory_part(path), included, script.map, file_index);
  return script;
}

}  // namespace tarvel
