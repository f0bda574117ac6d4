// The program: the command line, the toolkit, the application object, the
// message loop.
#include <cstdio>
#include <memory>

#include "app/account_at_start.h"
#include "app/command_line.h"
#include "app/qf_app.h"
#include "app/qf_window.h"

int main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case CommandLine::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Wrong:
      std::fprintf(stderr, "%s\n%s", line.problem.c_str(), UsageLine().c_str());
      return WrongCommandLineStatus;
    case CommandLine::Start:
    case CommandLine::StartAndOpen:
    case CommandLine::StartAndImport:
      break;
  }
  // The toolkit gets the program's name only: an account path is never
  // taken for one of its options.
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {argv[0], nullptr};
  platform::InitPlatform(toolkitArgc, toolkitArgv, FrameScreenWidth, FrameScreenHeight);
  platform::SetDesktopEntryName(DesktopEntryName());
  std::unique_ptr<QFApp> app;
  if (line.action == CommandLine::StartAndOpen) app = std::make_unique<QFAppWithAccount>(line.path);
  else if (line.action == CommandLine::StartAndImport) app = std::make_unique<QFAppWithStatement>(line.path);
  else app = std::make_unique<QFApp>();
  TheApp = app.get();
  return app->Run();
}
