#pragma once

namespace tarvel {

// Runs the whole process: command line, banner, the run, completion message
// and final key wait. Returns the process exit code.
int driver_main(int argc, char** argv);

}  // namespace tarvel
