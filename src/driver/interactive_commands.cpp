// The commands of the interactive prompt (.help, .vars, .load, .save,
// .clear, .quit) and the words Tab completes.

#include <algorithm>
#include <string_view>

#include "base/ascii.h"
#include "driver/imports.h"
#include "driver/interactive.h"
#include "eval/builtins.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// Runs a prompt line that begins with a dot: its first word is looked up in a table of handlers,
// and the handler gets the rest of the line. The handlers share the Session, where entries that
// ran to their end gather in kept. Loading goes through run_session_entry and so can add to that
// list, saving writes it out, and clearing empties it. The definitions themselves live in the
// interpreter's own tables, which both the listing and the word completion read afresh on each
// call.
constexpr std::string_view kHelp[] = {
    "Type a statement and it runs at once; what it defines stays for the next ones.",
    "  x = 2                  a variable (an assignment prints nothing)",
    "  x * 21                 an expression alone prints its value: 42",
    "  LEFT$(\"hello\", 2)      he",
    "  FOR i = 1 TO 3         a block goes on (  ...> ) until it is closed;",
    "    PRINT i;             an empty line or Ctrl+C drops it",
    "  NEXT                   123",
    "  FUNCTION sq(n)         SUBs, FUNCTIONs and TYPEs stay defined too",
    "    sq = n * n",
    "  END FUNCTION",
    "  sq(12)                 144",
    "Ctrl+C stops an entry that runs too long; Up and Down recall earlier lines",
    "(also of earlier sessions); Tab completes keywords, functions and names.",
    "tarvel -i FILE runs the script FILE first and keeps what it defined.",
    "Commands:",
    "  .help          this text",
    "  .vars          the variables, arrays, dictionaries, TYPEs and procedures",
    "  .load FILE     run a script here; what it defines stays",
    "  .save FILE     write the entries that ran to their end as a script",
    "  .clear         start afresh: forget everything defined",
    "  .quit          leave (so does Ctrl+D)",
};

void print_line(std::string_view text) {
  platform::console_write(text);
  platform::console_newline();
}

// The file name after a command, without blanks or surrounding quotes.
std::string file_argument(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Blanks inside the name survive, so a name with spaces works without quotes. For an argument of
  // one space, "a b.tvs" in quotes and another space, first is 1 and the last kept index 9, giving
  // 9 characters.
  text = text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return std::string(text);
}

std::string quoted_value(VarSlot slot) {
  Value value;
  read_variable(slot, value);
  const std::string shown = value_to_display_text(value);
  // The quotes tell the text "2" from the number 2 in the listing.
  return var_is_text(slot) ? "\"" + shown + "\"" : shown;
}

std::string bounds_text(const ScriptArray& a) {
  std::string text = a.name + "(" + std::to_string(a.lb1) + " TO " + std::to_string(a.ub1);
  // A two-dimensional array shows as a(0 TO 5, 1 TO 3), any other with its first pair of bounds
  // alone.
  if (a.dims == 2) text += ", " + std::to_string(a.lb2) + " TO " + std::to_string(a.ub2);
  return text + ")";
}

std::string procedure_text(const ProcDef& proc) {
  std::string text = std::string(proc.is_function ? "FUNCTION " : "SUB ") + proc.display_name;
  if (proc.params.empty()) return text;
  text += "(";
  for (const ProcParam& param : proc.params) {
    // Comparing addresses finds the first parameter, which works only because param is a reference
    // into the vector, not a copy.
    if (&param != &proc.params.front()) text += ", ";
    text += param.param_name;
  }
  return text + ")";
}

std::string type_text(const TypeDef& type) {
  std::string text = "TYPE " + type.name + ":";
  for (const TypeField& field : type.fields) text += " " + field.field_name;
  return text;
}

// .vars: variables with their values, arrays with their bounds and sizes,
// dictionaries with their sizes, TYPEs with their fields, procedures.
void list_definitions(Session&, std::string_view) {
  // Lines are gathered before printing so that one test at the end can tell whether every group
  // was empty.
  std::vector<std::string> lines;
  for (VarSlot slot = 0; slot < var_slot_count(); ++slot) {
    if (var_has_text(slot)) lines.push_back(var_name(slot) + " = " + quoted_value(slot));
  }
  const ExecState& st = exec_state();
  for (const auto& a : st.arrays.entries())
    lines.push_back(bounds_text(*a) + "  " + std::to_string(a->element_count()) + " elements");
  for (const auto& d : st.dictionaries.entries())
    lines.push_back("DICT " + d->name + "  " + std::to_string(d->store.count()) + " keys");
  for (int32_t i = 0; i < type_table().count(); ++i) lines.push_back(type_text(type_table()[i]));
  for (int32_t i = 0; i < proc_table().count(); ++i)
    lines.push_back(procedure_text(proc_table()[i]));
  if (lines.empty()) lines.emplace_back("Nothing is defined yet.");
  for (const std::string& line : lines) print_line(line);
}

void show_help(Session&, std::string_view) {
  for (std::string_view line : kHelp) print_line(line);
}

// .load FILE: the script runs as one entry (its imports expanded).
void load_script(Session& session, std::string_view argument) {
  const std::string path = file_argument(argument);
  const std::string text = path.empty() ? std::string() : load_text_file(path);
  // Empty text stands for a missing name as well as for a file that is missing, unreadable, too
  // large or empty.
  if (text.empty()) return print_session_error(read_failure_text(path) + ": " + path);
  const ExpandedScript script = expand_script(path, text);
  // The map is only lent: run_session_entry resets the diagnostic map to null before it returns,
  // so script may end here. What it keeps is the expanded text, so a later .save writes the
  // imported lines in place of the import lines.
  run_session_entry(session, script.text, &script.map);
}

// .save FILE: the entries that ran to their end, one after the other.
void save_entries(Session& session, std::string_view argument) {
  const std::string path = file_argument(argument);
  std::string text;
  // No separator is needed, since typed entries and expanded scripts already end each line with a
  // line feed. A bare expression was kept with PRINT in front, so it is valid in a script too.
  for (const std::string& entry : session.kept) text += entry;
  if (path.empty() || !platform::write_whole_file(path, text)) {
    return print_session_error("Could not write file: " + path);
  }
  print_line("Saved " + std::to_string(session.kept.size()) + " entries to " + path);
}

void clear_session(Session& session, std::string_view) {
  // Passes the same batch setting that the session began with.
  start_session(session.batch);
  // Without this, .save would still write entries whose definitions are gone.
  session.kept.clear();
  print_line("Everything defined is forgotten.");
}

// Only sets the flag; the loop in run_interactive tests it before it reads the next entry.
void quit(Session& session, std::string_view) { session.ended = true; }

struct Command {
  std::string_view name;  // with its dot, lower-case
  // The argument is a view into the typed line, leading blanks included, so a handler must copy
  // what it wants to keep.
  void (*run)(Session&, std::string_view argument);
};

// Names must be lower-case here because the typed word is lowered before the comparison. A new row
// is found and completed by itself, but its help line has to be added to kHelp.
constexpr Command kCommands[] = {
    {".help", show_help},    {".vars", list_definitions}, {".load", load_script},
    {".save", save_entries}, {".clear", clear_session},   {".quit", quit},
};

}  // namespace

bool run_dot_command(Session& session, const std::string& line) {
  const size_t start = line.find('.');
  if (start == std::string::npos) return false;
  // For "  .LOAD a.tvs" start is 2 and end is 7, so the name is ".load" and the argument " a.tvs".
  size_t end = line.find_first_of(" \t", start);
  // A command without an argument gets an empty view; substr would throw if end stayed npos.
  if (end == std::string::npos) end = line.size();
  const std::string name = lower_case(std::string_view(line).substr(start, end - start));
  for (const Command& command : kCommands) {
    if (command.name == name) {
      command.run(session, std::string_view(line).substr(end));
      return true;
    }
  }
  print_session_error("Unknown command: " + name + " (.help lists the commands)");
  // An unknown command still counts as handled, though the reported error makes the session's exit
  // status 1.
  return true;
}

std::vector<std::string> completion_words() {
  std::vector<std::string> words;
  for (std::string_view word : reserved_words()) words.emplace_back(word);
  for (int32_t i = 0; i < builtin_count(); ++i) {
    for (std::string_view name : builtin_def(i).names) {
      if (!name.empty()) words.emplace_back(name);
    }
  }
  for (const Command& command : kCommands) words.emplace_back(command.name);
  for (VarSlot slot = 0; slot < var_slot_count(); ++slot) {
    if (var_has_text(slot)) words.push_back(var_name(slot));
  }
  const ExecState& st = exec_state();
  for (const auto& a : st.arrays.entries()) words.push_back(a->name);
  for (const auto& d : st.dictionaries.entries()) words.push_back(d->name);
  for (int32_t i = 0; i < proc_table().count(); ++i) words.push_back(proc_table()[i].display_name);
  std::sort(words.begin(), words.end());
  // unique drops only neighbouring duplicates, hence the sort first. The comparison is by exact
  // bytes, so spellings that differ in letter case both stay.
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

}  // namespace tarvel
