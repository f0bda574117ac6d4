// The installed program as a person runs it: --help on each command, the
// exit codes, and no window system among the libraries it loads.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// Runs the built program through the shell and judges it by its exit status and printed text.
// RunProgram gives both back as a ProgramRun, and the table tests pair argument strings with what
// they should yield. In the exit code table 2 answers a command line that is wrong in itself, 1 a
// named file that is not there, and 0 a run that worked. The library test asks ldd about the
// program instead of running it.
struct ProgramRun {
  int Code = -1;
  std::string Out;  // standard output and standard error
};

ProgramRun RunProgram(const std::string& arguments) {
  ProgramRun run;
  FILE* pipe = ::popen((std::string(QF_CLI_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.Out += buffer;
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code; a program ended by a signal has no exit code and
  // gets -1, which no row expects.
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Program, HelpOnEveryCommand) {
  const struct {
    const char* arguments;
    const char* shows;
  } cases[] = {{"--help", "Subcommands:"},
               {"import --help", "--dry-run"},
               {"import --help", "--decimal-comma"},
               {"import --help", "us-signed"},
               {"export --help", "--format"},
               {"gaps --help", "ACCOUNT"},
               {"--version", "quillfen-cli "}};
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.Code, 0) << c.arguments;
    EXPECT_NE(run.Out.find(c.shows), std::string::npos) << c.arguments << ":\n" << run.Out;
  }
}

TEST(Program, ExitCodes) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
  const std::string account = dir.File("HOME.QFN");
  const struct {
    std::string arguments;
    int code;
  } cases[] = {
      {"", 2},
      {"balance " + account, 2},
      {"export " + account, 2},                                 // --format is required
      {"export " + account + " --format pdf", 2},
      {"export " + account + " --format csv --month 13", 2},
      {"import " + account, 2},                                 // no statement
      {"import " + account + " " + Fixture("january.ofx") + " --days-after -1", 2},
      {"gaps " + account, 0},
      {"export " + account + " --format csv", 0},
      {"import " + account + " " + Fixture("january.ofx") + " --dry-run", 0},
      {"gaps " + dir.File("NONE.QFN"), 1},
      {"import " + account + " " + dir.File("missing.ofx"), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(RunProgram(c.arguments).Code, c.code) << c.arguments;
  const ProgramRun missing = RunProgram("gaps " + dir.File("NONE.QFN"));
  // Standard error is merged into Out, so equality here also shows that nothing else was printed.
  EXPECT_EQ(missing.Out, "quillfen-cli: " + dir.File("NONE.QFN") + ": no such file\n");
}

TEST(Program, LoadsNoQtLibrary) {
  FILE* pipe = ::popen((std::string("ldd ") + QF_CLI_PROGRAM).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string libraries;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe)) libraries += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << libraries;
  // libofx is expected, so finding it shows that the list is real and that the absence of libQt
  // below means something.
  EXPECT_NE(libraries.find("libofx"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

}  // namespace
