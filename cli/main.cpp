// quillfen-cli: the companion command of Quillfen (see cli_app.h).
#include <iostream>

#include "cli/cli_app.h"
#include "cli/ofx_statement.h"
#include "platform/file_diagnostics.h"

// libofx keeps, and never frees, the containers it builds for elements it
// does not know (a bank's <VALUEDATE>): the library's leak, which the leak
// checker of a sanitized build is told to leave be (unused otherwise).
extern "C" const char* __lsan_default_suppressions() { return "leak:libofx.so\n"; }

int main(int argc, char** argv) {
  PrepareLibofxEnvironment();
  platform::SetDiagnosticName("quillfen-cli");  // the file layer's lines carry the command's name
  return RunCli(argc, argv, std::cout, std::cerr);
}
