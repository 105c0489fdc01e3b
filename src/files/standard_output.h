// The standard output as a file the program writes: what it printed must
// have reached it, as any other file's bytes.
#pragma once

#include <string>
#include <string_view>

// Prints text on the standard output; a write that fails there keeps its
// reason for closeStandardOutput, as a text longer than the output's buffer
// is written before the close.
void printToStandardOutput(std::string_view text);

// Writes out and closes the standard output: false, with "cannot write the
// standard output: REASON" in error, when what was printed could not be
// written (a full disk, a closed pipe). A standard output closed before the
// program started is no failure when nothing was printed.
bool closeStandardOutput(std::string& error);
