/*
 * Turns the argument list into a CommandLine and builds the option part of the help text, both
 * from the one table kOptions. Parsing sends each trimmed argument to take_word, by way of
 * take_option_words when it begins with "-"; a word is tried as an option, then as the script
 * path, and is otherwise kept as unknown. Nothing is printed while parsing: the caller reports the
 * unknown options afterwards and asks whether one of them is fatal.
 */
#include "driver/command_line.h"

#include <string_view>

#include "base/ascii.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// The options: long name, short name (may be empty), the switch each sets,
// and its --help text (a line feed starts a further line of it).
struct OptionRow {
  std::string_view long_name;
  std::string_view short_name;
  // A pointer to member, so one loop can set whichever switch the matching row names.
  bool CommandLine::*flag;
  std::string_view help;
};
constexpr OptionRow kOptions[] = {
    {"--batch", "-b", &CommandLine::batch_mode,
     "run unattended: no banner, no waits, INPUT gets \"1\" or \"test\""},
    {"--check", "", &CommandLine::check_only,
     "check the script without running it: syntax errors, and\n"
     "warnings about common traps on standard error; the exit\n"
     "status is 1 when there are syntax errors"},
    {"--trace", "", &CommandLine::trace, "run, writing each statement's FILE:LINE to standard error"},
    {"--quiet", "-q", &CommandLine::quiet,
     "no warnings and no notes (notes explain surprises found\n"
     "while running, such as a division by zero giving 0)"},
    {"--interactive", "-i", &CommandLine::interactive,
     "a prompt where each line runs at once and what it defines\n"
     "stays (after running the script, when one is given)"},
    {"--help", "-h", &CommandLine::show_help, "show this help"},
    {"--version", "", &CommandLine::show_version, "show the version"},
};

// Where the help text of an option starts; longer names put it on the
// next line.
constexpr size_t kHelpColumn = 16;

// What --help shows after the options.
constexpr std::string_view kHelpTrailer[] = {
    "",
    "Use - as <script> to read the script from standard input.",
    "",
    "Standard output is the console: what the script prints and the language's",
    "own messages (syntax and runtime errors, the banner). Standard error tells",
    "where each error happened as FILE:LINE: MESSAGE, and carries --check",
    "warnings and --trace lines.",
    "",
    "Exit status: 0 when the run ends normally (also by END or STOP), 1 when an",
    "error was reported, 2 when the command line is wrong or the script cannot",
    "be read; SYSTEM n ends with n, Ctrl+C with 130.",
    "",
};

// Switches are only ever turned on, so repeating an option changes nothing and the order of
// options does not matter.
bool set_option(CommandLine& command_line, std::string_view arg) {
  for (const OptionRow& row : kOptions) {
    if (equal_ignoring_case(arg, row.long_name) ||
        (!row.short_name.empty() && equal_ignoring_case(arg, row.short_name))) {
      command_line.*row.flag = true;
      return true;
    }
  }
  return false;
}

// One word of the command line: an option, the script path or an extra.
void take_word(CommandLine& result, std::string_view arg) {
  // An argument made only of blanks is trimmed to nothing and ends here, without stopping the
  // scan.
  if (arg.empty()) return;
  if (set_option(result, arg)) return;
  // A lone "-" starts like an option but names standard input, so it must count as a path.
  const bool is_path = arg.front() != '-' || arg == kStandardInputPath;
  if (is_path) {
    if (result.script_path.empty()) result.script_path = std::string(arg);
    return;
  }
  result.unknown_options.emplace_back(arg);
}

// "-b --trace" as one argument: its blank-separated words.
void take_option_words(CommandLine& result, std::string_view arg) {
  // For "-b game.tvs" given as one argument, "-b" sets batch_mode and "game.tvs" becomes the
  // script path.
  while (!arg.empty()) {
    const size_t end = arg.find_first_of(" \t");
    take_word(result, arg.substr(0, end));
    if (end == std::string_view::npos) break;
    arg = trim_spaces_and_tabs(arg.substr(end));
  }
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  result.has_arguments = !args.empty();
  for (const std::string& raw : args) {
    // Tested before trimming: "" ends the scan, while " " is merely skipped.
    if (raw.empty()) break;
    std::string_view arg = trim_spaces_and_tabs(raw);
    // Only arguments beginning with "-" are split, so a path such as "my game.tvs" keeps its
    // blank.
    if (!arg.empty() && arg.front() == '-')
      take_option_words(result, arg);
    else
      take_word(result, arg);
  }
  return result;
}

bool has_fatal_unknown_option(const CommandLine& command_line) {
  for (const std::string& option : command_line.unknown_options) {
    // Matches at position 0 only: "--foo" is fatal, "-x" is reported and the run goes on.
    if (option.rfind("--", 0) == 0) return true;
  }
  return false;
}

void report_unknown_options(const CommandLine& command_line) {
  for (const std::string& option : command_line.unknown_options) {
    platform::error_write("tarvel: unknown option '" + option + "' (see tarvel --help)\n");
  }
}

std::vector<std::string> option_help_lines(const std::string& docs_folder) {
  std::vector<std::string> lines{"", "Options:"};
  for (const OptionRow& row : kOptions) {
    std::string names = "  ";
    if (!row.short_name.empty()) names += std::string(row.short_name) + ", ";
    names += row.long_name;
    std::string_view help = row.help;
    // The 1 keeps at least one blank before the help text: "  -b, --batch" has 13 characters and
    // shares its line, "  -i, --interactive" has 19 and gets its own.
    if (names.size() + 1 > kHelpColumn) {
      lines.push_back(names);
      names.clear();
    }
    while (true) {
      const size_t end = help.find('\n');
      names.resize(kHelpColumn, ' ');
      lines.push_back(names + std::string(help.substr(0, end)));
      // Emptied so that the next resize yields 16 blanks, which lines further help lines up under
      // the first.
      names.clear();
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
    }
  }
  for (std::string_view line : kHelpTrailer) lines.emplace_back(line);
  if (docs_folder.empty()) {
    lines.emplace_back("Examples and a guide to the language: examples/ and docs/language.md.");
  } else {
    lines.push_back("Examples and a guide to the language: " + docs_folder + "/examples/ and");
    lines.push_back(docs_folder + "/language.md; the manual: man tarvel.");
  }
  return lines;
}

}  // namespace tarvel
