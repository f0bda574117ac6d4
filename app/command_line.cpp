// Reading the command line and the texts of --help, --version and a wrong
// command line.
#include "app/command_line.h"

#include <string_view>

#if !defined(QF_VERSION) || !defined(QF_APP_ID)
#error "The build names the program's version (QF_VERSION) and desktop entry (QF_APP_ID)"
#endif

namespace {

// The problem carries no newline of its own: main prints one after it, then the usage line.
CommandLine Wrong(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Wrong;
  line.problem = std::move(problem);
  return line;
}

// A bank statement by its name's extension, whatever its case.
bool IsStatementName(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  // The dot and exactly three characters must remain: "bank.ofx" has its dot at 4 and size 8, and
  // 8 - 4 = 4 passes, while "bank.jpeg" gives 5 and fails.
  if (dot == std::string_view::npos || path.size() - dot != 4) return false;
  std::string extension;
  for (char c : path.substr(dot + 1)) extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "ofx" || extension == "qfx" || extension == "csv";
}

// Only the name decides between import and open; the file itself is not looked at, so a missing
// file is not noticed here.
CommandLine Open(std::string_view path) {
  if (path.empty()) return Wrong("quillfen: the account path is empty");
  CommandLine line;
  line.action = IsStatementName(path) ? CommandLine::StartAndImport : CommandLine::StartAndOpen;
  line.path = path;
  return line;
}

// A lone "-" is not an option by this test, so ReadCommandLine checks for it separately.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  // With argc 0 or 1 the count is 0, and the return below comes before args is read.
  const int count = argc > 1 ? argc - 1 : 0;
  const char* const* args = argv + 1;
  if (count == 0) return CommandLine{};
  const std::string_view first = args[0] ? args[0] : "";
  // Both "--" cases must come before the count and option tests, which would refuse them.
  // `quillfen -- -x.qfn` thus opens "-x.qfn", while `quillfen --help x` has too many arguments.
  if (count == 1 && first == "--") return CommandLine{};
  if (count == 2 && first == "--") return Open(args[1] ? args[1] : "");
  if (count > 1) return Wrong("quillfen: too many arguments");
  if (first == "--help" || first == "-h") return CommandLine{CommandLine::Help, {}, {}};
  if (first == "--version") return CommandLine{CommandLine::Version, {}, {}};
  if (first == "-" || IsOption(first)) return Wrong("quillfen: unknown option '" + std::string(first) + "'");
  return Open(first);
}

std::string HelpText() {
  return "Usage: quillfen [ACCOUNT.QFN | STATEMENT]\n"
         "A personal check register.\n"
         "\n"
         "With ACCOUNT.QFN, Quillfen starts with that account open as File Open\n"
         "would open it, and asks for the month to work on.\n"
         "With a bank statement (a file ending in .ofx, .qfx or .csv), Quillfen\n"
         "asks for the account to open and then imports the statement into it.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "      --         take what follows as the account path\n";
}

// The literals are joined at compile time, so QF_VERSION must be defined as a quoted string.
std::string VersionText() { return "Quillfen " QF_VERSION "\n"; }

std::string UsageLine() { return "Usage: quillfen [--help | --version | [--] ACCOUNT.QFN | [--] STATEMENT]\n"; }

const char* DesktopEntryName() { return QF_APP_ID; }
