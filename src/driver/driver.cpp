#include "driver/driver.h"

#include "platform/platform.h"

namespace tarvel {

int driver_main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    platform::console_write("Usage: Tarvel [--batch] <script>");
    platform::console_newline();
    platform::console_write("Where <script> is a relative path to a .tvs script to run.");
    platform::console_newline();
  }
  platform::console_flush();
  return 0;
}

}  // namespace tarvel
