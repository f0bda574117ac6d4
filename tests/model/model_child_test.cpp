// The copy of the program that a random session's crash step kills: it
// replays the steps since the program last started (QF_MODEL_CHILD names
// them) in the account's directory (QF_MODEL_CHILD_DIR), marks that it got
// there, and is killed in the last step before the nth file call. Linked
// into every program that runs the sessions; skipped when run as a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/driver.h"
#include "tests/model/session_runner.h"

namespace {

using namespace model;
using platform::test::WriteFileBytes;

TEST(ModelChild, RunsToTheKill) {
  const char* script = std::getenv("QF_MODEL_CHILD");
  const char* dir = std::getenv("QF_MODEL_CHILD_DIR");
  if (!script || !dir) GTEST_SKIP() << "started by the random sessions only";
  std::ifstream in(script, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Sequence sequence;
  ASSERT_TRUE(FromText(text.str(), sequence));
  ASSERT_FALSE(sequence.steps.empty());
  const char* escape = std::getenv("QF_MODEL_CHILD_ESCAPE");
  Runner runner(sequence.start, Options{escape && escape[0] == '1'}, dir);
  if (!runner.ProgramRunning()) std::_Exit(3);
  // The steps up to the killed one must come out as they did the first time.
  for (std::size_t i = 0; i + 1 < sequence.steps.size(); ++i)
    if (!runner.Do(sequence.steps[i]).empty() || runner.AnswersLeft()) std::_Exit(4);
  WriteFileBytes(std::string(script) + ".ran", "");
  runner.DoKilled(sequence.steps.back());
  std::_Exit(0);  // ran to the end: the account is as after the step
}

}  // namespace
