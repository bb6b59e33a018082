#pragma once

// BREVIK_FRONT_WINDOW=<file>: tells a test which window the program shows
// first. Once a window is up (a dialog of the start-up, else the main
// window) the program writes into the file, as UTF-8 lines, "class=" and
// the window's class, "caption=" and its caption, then one "text=" line for
// each label it shows; then it ends as the screenshot mode does, cancelling
// the start-up's dialogs as they come, with its own exit code. Typed texts
// are never written.

// Arms the report when the variable names a file; does nothing otherwise.
void ScheduleFrontWindowReport();

// Asks the program to end and cancels the start-up's dialogs as they come:
// their loops run before the program's.
void EndCancellingDialogs();
