// The program's command line: `quillfen`, `quillfen ACCOUNT.QFN`,
// `quillfen STATEMENT.OFX` (or .QFX, .CSV: "Open With" on a bank file),
// `quillfen --help`, `quillfen --version`.
//
// Does: read the arguments into what the program is to do, give the texts
// it prints for help, version and a wrong command line, and the name the
// desktop knows it by (both names come from the build).
// Does not: print, exit, open files or touch the windows (main.cpp and
// account_at_start.h do). The toolkit sees none of the arguments: its
// settings come from its environment variables.
#pragma once

#include <string>

struct CommandLine {
  enum Action {
    Start,         // no argument: start as always
    StartAndOpen,  // one account path: start, then open it as Open would
    StartAndImport,  // one statement path: start, Open the account the user picks, import into it
    Help,          // print HelpText() on standard output, exit 0
    Version,       // print VersionText() on standard output, exit 0
    Wrong          // print Problem and UsageLine() on standard error, exit 2
  } action = Start;
  std::string path;     // StartAndOpen, StartAndImport: the path as given
  std::string problem;  // Wrong: what is wrong, one line
};

// "--" ends the options, so that a path may begin with '-'.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// The texts, each ending in a newline.
std::string HelpText();
std::string VersionText();
std::string UsageLine();

// The name of the program's desktop entry, its icon and its metadata.
const char* DesktopEntryName();

// Exit status of a wrong command line.
inline constexpr int WrongCommandLineStatus = 2;
