// Notes of a run: counted per line, told at once or held to the end.
#include "base/notes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/report.h"
#include "platform/platform.h"

namespace tarvel {

namespace {

// Dim text, then back to normal intensity (the colours stay).
constexpr std::string_view kDimOn = "\x1b[2m";
constexpr std::string_view kDimOff = "\x1b[22m";

struct Note {
  int32_t line = 0;
  std::string text;  // told once, with its location
  int64_t count = 0;
};

struct NoteLog {
  std::vector<Note> shown;                            // at most kMaxNotesShown
  std::unordered_map<uint64_t, int32_t> seen;         // line and kind -> index in shown, or -1
  int64_t more = 0;                                   // different notes beyond the limit
  int32_t pending_line = 0;                           // the line note_wanted accepted
  int held = -1;                                      // -1 not decided yet, 1 held to the end, 0 told at once
};

NoteLog& log() {
  static NoteLog the_log;
  return the_log;
}

uint64_t key_of(int32_t line, Remark id) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(line)) << 8) | static_cast<uint8_t>(id);
}

bool held() {
  NoteLog& l = log();
  if (l.held < 0) l.held = platform::error_shares_console() ? 1 : 0;
  return l.held == 1;
}

std::string note_line(const Note& note) {
  std::string line = location_of_line(note.line);
  if (!line.empty()) line += ": ";
  line += note.text;
  return line;
}

// Names a note in its count line when its line has told others too: its
// first words ("that begins \"division by zero gives 0\" "); else nothing.
std::string which_note(const NoteLog& l, const Note& note) {
  int notes_of_line = 0;
  for (const Note& other : l.shown) notes_of_line += other.line == note.line;
  if (notes_of_line < 2) return {};
  constexpr std::string_view kPrefix = "note: ";
  std::string_view text = std::string_view(note.text).substr(kPrefix.size());
  size_t end = 0;
  for (int words = 0; words < 5 && end != std::string_view::npos; ++words)
    end = text.find(' ', end == 0 ? 0 : end + 1);
  if (end != std::string_view::npos) text = text.substr(0, end);
  return "that begins \"" + std::string(text) + "\" ";
}

}  // namespace

bool note_wanted(Remark id) {
  if (remarks_off) return false;
  NoteLog& l = log();
  const int32_t line = current_statement_line();
  const auto [it, added] = l.seen.try_emplace(key_of(line, id), -1);
  if (!added) {
    if (it->second >= 0) ++l.shown[static_cast<size_t>(it->second)].count;
    return false;
  }
  if (static_cast<int32_t>(l.shown.size()) >= kMaxNotesShown) {
    ++l.more;
    return false;
  }
  it->second = static_cast<int32_t>(l.shown.size());
  l.pending_line = line;
  return true;
}

void report_note(Remark id, std::initializer_list<std::string_view> args) {
  NoteLog& l = log();
  l.shown.push_back({l.pending_line, "note: " + remark_text(id, args), 1});
  if (!held()) platform::error_write(note_line(l.shown.back()) + "\n");
}

void note(Remark id) {
  if (note_wanted(id)) report_note(id);
}

void finish_notes() {
  NoteLog& l = log();
  const bool dim = !l.shown.empty() && held();
  std::string out;
  for (const Note& note : l.shown) {
    if (dim) {
      out += note_line(note);
      if (note.count > 1) out += " (" + std::to_string(note.count) + " times)";
      out += '\n';
    } else if (note.count > 1) {
      std::string where = location_of_line(note.line);
      if (!where.empty()) where += ": ";
      out += where + "note: the note " + which_note(l, note) + "for this line happened " +
             std::to_string(note.count) + " times\n";
    }
  }
  if (l.more > 0)
    out += "note: and " + std::to_string(l.more) + " more (only the first " + std::to_string(kMaxNotesShown) +
           " different notes are told)\n";
  if (dim) {
    // A held block starts on a line of its own, dimmed where colours are
    // shown (not with NO_COLOR or TERM=dumb).
    const std::string_view start = platform::console_column() != 0 ? "\n" : "";
    if (platform::console_shows_colours())
      out = std::string(start) + std::string(kDimOn) + out + std::string(kDimOff);
    else
      out = std::string(start) + out;
  }
  if (!out.empty()) platform::error_write(out);
  l = NoteLog{};
}

}  // namespace tarvel
