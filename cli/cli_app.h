// The command line of quillfen-cli: its three commands and their options
// through CLI11, --help on each, and the exit codes 0 (done), 1 (a file or
// data error) and 2 (a usage error).
//
// Does not: do any command's work (commands.h does).
#pragma once

#include <iosfwd>

// Runs the command line argv[1..argc-1]; returns the exit code.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
