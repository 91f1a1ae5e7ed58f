#pragma once
// A program that starts this one (a benchmark, a script) may pass the write end of a pipe in
// OSTREL_READY_FD: one byte is written to it when the main window is first shown and idle, and
// the pipe is closed. Nothing else of the run changes.

namespace ready_report {

// Takes the pipe named by the environment, before the program opens files of its own: anything
// but an inherited pipe is ignored, so a stale value never writes into a file of the run. The
// variable is removed, so programs started later do not inherit it.
void Take();

// Writes the byte and closes the pipe; later calls do nothing.
void Send();

} // namespace ready_report
