// Console and system statements: CLS, LOCATE, COLOR, INVERSE, NORMAL, BEEP,
// SOUND, SLEEP, ALERT, PLAYSOUND, SYSTEM and CLEAR.
#include "exec/console_statements.h"

#include <string>

#include "base/ascii.h"
#include "base/notes.h"
#include "eval/arg_rules.h"
#include "eval/colours.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/channels.h"
#include "exec/collection_statements.h"
#include "exec/runtime.h"
#include "exec/write_errors.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

// Colours of INVERSE and NORMAL (the current colours stay as they are).
constexpr int kInverseFg = 0;
constexpr int kInverseBg = 7;
constexpr int kNormalFg = 7;
constexpr int kNormalBg = 0;
// ALERT's message line: light grey on red.
constexpr int kAlertFg = 7;
constexpr int kAlertBg = 4;

// floor of the number of an expression as a 32-bit integer (0 for a text).
int32_t floor_of(const ExprNode* e) { return to_count(number_of(*evaluate(e))); }

// ALERT shows a number in its plain text form, anything else as its text.
std::string alert_text(const Value& v) { return v.is_number ? number_to_text(v.number) : v.text; }

void write_line(std::string_view text) {
  platform::console_write(text);
  platform::console_newline();
}

bool ends_with_mp3(std::string_view file) {
  if (file.size() < 4) return false;
  return lower_case(file.substr(file.size() - 4)) == ".mp3";
}

}  // namespace

// CLS: clears the screen (not in batch mode).
bool exec_cls() {
  if (!batch_mode) platform::console_clear();
  return false;
}

// LOCATE row, col (also AT): rows and columns from 1; smaller values are 1.
bool exec_locate(const ConsoleStmt& s) {
  int32_t row = floor_of(s.arg1.get());
  int32_t col = floor_of(s.arg2.get());
  platform::console_locate(row < 1 ? 1 : row, col < 1 ? 1 : col);
  return false;
}

// COLOR fg [, bg] (also COLOUR): colour names or numbers. Changes the
// current colours; without bg the background stays.
bool exec_color(const ConsoleStmt& s) {
  const int fg = colour_number(evaluate(s.arg1.get()));
  if (!s.arg2) {
    set_foreground(fg);
    return false;
  }
  const int bg = colour_number(evaluate(s.arg2.get()));
  current_fg = fg;
  current_bg = bg;
  platform::console_set_colours(fg, bg);
  return false;
}

// INVERSE: black on light grey until the next coloured output; the current
// colours are not changed, so the next PRINT item goes back to them.
bool exec_inverse() {
  if (!batch_mode) platform::console_set_colours(kInverseFg, kInverseBg);
  return false;
}

// NORMAL: light grey on black, the current colours unchanged.
bool exec_normal() {
  if (!batch_mode) platform::console_set_colours(kNormalFg, kNormalBg);
  return false;
}

// BEEP (also BELL): the bell character on standard output.
bool exec_beep() {
  platform::console_bell();
  return false;
}

// SOUND freq, dur: the frequency is evaluated but no tone is made; a
// duration of 1 ms or more beeps and waits that long.
bool exec_sound(const ConsoleStmt& s) {
  (void)evaluate(s.arg1.get());
  const int32_t duration = floor_of(s.arg2.get());
  if (duration >= 1) {
    platform::console_bell();
    platform::sleep_ms(duration);
  }
  return false;
}

// SLEEP [ms] (also WAIT, PAUSE): waits the milliseconds, keys do not cut it
// short; without an argument waits for one key. Nothing in batch mode.
bool exec_sleep(const ArgumentStmt& s) {
  if (!s.argument) {
    if (!batch_mode) (void)platform::keyboard_wait();
    return false;
  }
  const int32_t ms = floor_of(s.argument.get());
  if (!batch_mode && ms > 0) platform::sleep_ms(ms);
  return false;
}

// ALERT message: in batch mode one "[ALERTA] " line; otherwise a beep, the
// message on its own light grey on red line and a wait for a key. The
// console is left light grey on black.
bool exec_alert(const ArgumentStmt& s) {
  const std::string text = alert_text(*evaluate(s.argument.get()));
  if (batch_mode) {
    write_line("[ALERTA] " + text);
    return false;
  }
  platform::console_bell();
  platform::console_newline();
  platform::console_set_colours(kAlertFg, kAlertBg);
  write_line(" [!] ALERTA: " + text + " ");
  platform::console_set_colours(kNormalFg, kNormalBg);
  write_line(" (Pulsa una tecla para continuar...)");
  (void)platform::keyboard_wait();
  return false;
}

// The file is named as OPEN names it: a name with a NUL byte names no
// file (the system would cut it at the NUL), and one that begins with "-"
// is a file in the current folder, never an option of the player.
std::vector<std::string> playsound_argv(std::string_view file) {
  if (file.find('\0') != std::string_view::npos) return {};
  std::string path(file);
  if (path.front() == '-') path.insert(0, "./");
  return {ends_with_mp3(file) ? "mpxplay" : "wavplay", std::move(path)};
}

// PLAYSOUND file [, mode]: runs the player for the file and waits for it.
// The file name goes to the player as one argument, never through a shell;
// the mode is evaluated but has no effect, and a missing player or a name
// that names no file is silent.
bool exec_playsound(const ConsoleStmt& s) {
  const std::string file(trim_spaces(evaluate(s.arg1.get())->text));
  if (s.arg2) (void)evaluate(s.arg2.get());
  if (file.empty()) return false;
  const std::vector<std::string> argv = playsound_argv(file);
  if (!argv.empty()) (void)platform::run_program(argv);
  return false;
}

// SYSTEM [code]: closes every channel and ends the process with the code
// (0 without one), with no completion message and no key wait; the notes
// of the run are told first.
void exec_system(const ArgumentStmt& s) {
  const int32_t code = s.argument ? floor_of(s.argument.get()) : 0;
  close_all_channels();
  finish_notes();
  platform::exit_process(exit_status_after_writes(code));
}

// CLEAR: forgets every variable, record type, AS STRING flag, array and
// dictionary, and closes every channel. Labels, procedures, TYPEs, DATA and
// its read position, the control stacks, call frames and colours stay.
bool exec_clear() {
  clear_variables();
  exec_state().arrays.clear();
  clear_all_dictionaries();
  close_all_channels();
  return false;
}

}  // namespace tarvel
