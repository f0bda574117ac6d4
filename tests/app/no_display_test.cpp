// The program started where no display can be reached: one line on
// standard error saying why, and exit status 1, as the manual page says
// (the toolkit alone would abort with a page of advice).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "platform/testing/driver.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

Outcome Start(const std::string& environment) {
  Outcome run;
  // A program that waits for a display after all is stopped, not waited for.
  const std::string command =
      "env -u WAYLAND_DISPLAY -u DISPLAY " + environment + " timeout 60 '" QF_PROGRAM "' 2>&1 >/dev/null";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.err.append(buffer, n);
    const int rc = ::pclose(pipe);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
  }
  return run;
}

TEST(NoDisplay, OneLineSaysWhyAndTheExitStatusIsOne) {
  // A display whose socket is a path in the test's own folder, where
  // nothing listens: no server of the machine can answer for it.
  const platform::test::TempDir dir;
  const std::string none = dir.File("no-display") + ":0";
  struct Case {
    std::string environment;
    std::string says;
  };
  for (const Case& c : {Case{"QT_QPA_PLATFORM=xcb", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                        Case{"-u QT_QPA_PLATFORM", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                        Case{"QT_QPA_PLATFORM=xcb DISPLAY='" + none + "'", none}}) {
    SCOPED_TRACE(c.environment);
    const Outcome run = Start(c.environment);
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_EQ(run.err.rfind("quillfen: cannot open a window: no display can be reached", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
