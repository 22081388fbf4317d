#pragma once
// The current console colours of a run: PRINT shows its text items in them
// and returns to them after each coloured item; COLOR changes them.

namespace tarvel {

// Colour numbers 0-15 of the 16-colour text palette.
extern int current_fg;
extern int current_bg;

// Makes colour the current foreground and sets the console foreground to
// it, leaving the console background as it is.
void set_foreground(int colour);

}  // namespace tarvel
