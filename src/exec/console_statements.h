#pragma once
// Console and system statements: the screen, colours, the speaker, delays,
// ALERT, external players, SYSTEM and CLEAR. Each returns `jumped` (false;
// SYSTEM does not return). In batch mode CLS, INVERSE, NORMAL and SLEEP do
// nothing and ALERT prints one line without waiting.

#include <string>
#include <string_view>
#include <vector>

#include "ast/stmt.h"

namespace tarvel {

bool exec_cls();
bool exec_locate(const ConsoleStmt& s);
bool exec_color(const ConsoleStmt& s);
bool exec_inverse();
bool exec_normal();
bool exec_beep();
bool exec_sound(const ConsoleStmt& s);
bool exec_sleep(const ArgumentStmt& s);
bool exec_alert(const ArgumentStmt& s);
bool exec_playsound(const ConsoleStmt& s);
[[noreturn]] void exec_system(const ArgumentStmt& s);
bool exec_clear();

// The player PLAYSOUND starts for a file (already trimmed, not empty):
// "mpxplay" for a name ending in ".mp3" (any letter case), else "wavplay";
// the file name is the one argument, with "./" before a name that begins
// with "-". No argv at all (empty) for a name with a NUL byte.
[[nodiscard]] std::vector<std::string> playsound_argv(std::string_view file);

}  // namespace tarvel
