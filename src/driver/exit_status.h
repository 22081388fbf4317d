#pragma once
// The exit status of the process, so that a shell, a Makefile or CI can
// tell a failed run from a good one. SYSTEM n ends with n and Ctrl+C with
// 130 elsewhere (exec/, platform/).

namespace tarvel {

enum ExitStatus : int {
  kExitNormal = 0,          // the run ended normally (end of script, END, STOP)
  kExitErrorsReported = 1,  // an error message was reported (error_was_reported)
  kExitUsage = 2,           // wrong command line, or the script cannot be read
};

}  // namespace tarvel
