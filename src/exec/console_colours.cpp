/*
 * Holds the current colour pair and passes foreground changes on to the console.
 */
#include "exec/console_colours.h"

#include "platform/platform.h"

namespace tarvel {

int current_fg = 7;
int current_bg = 0;

void set_foreground(int colour) {
  current_fg = colour;
  platform::console_set_foreground(colour);
}

}  // namespace tarvel
