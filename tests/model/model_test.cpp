// Random user sessions on the real program against the model, and every
// divergence kept from earlier runs replayed.
//
// CI runs a fixed set of seeds (fewer under the sanitizers); QF_MODEL_SEED
// runs one seed, QF_MODEL_SEQUENCES that many seeds (from QF_MODEL_SEED, or
// 1). A divergence is shrunk and written to fixtures/ beside this file (or
// to QF_MODEL_FIXTURE_DIR), which the suite replays from then on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/model/model_budget.h"
#include "tests/model/model_run.h"
#include "tests/model/session_runner.h"

namespace {

using namespace model;

std::string FixtureDir() {
  const char* dir = std::getenv("QF_MODEL_FIXTURE_DIR");
  return dir ? dir : std::string(QF_SOURCE_DIR) + "/tests/model/fixtures";
}

TEST(Model, RandomSessionsAgreeWithTheModel) {
  const Budget budget = BudgetFromEnvironment();
  const Options options{kYesNoBoxesIgnoreEscape};
  std::printf("model: %ld sequences from seed %llu\n", budget.sequences, static_cast<unsigned long long>(budget.firstSeed));
  long run = 0;
  for (long i = 0; i < budget.sequences; ++i) {
    const std::uint64_t seed = budget.firstSeed + static_cast<std::uint64_t>(i);
    Sequence sequence;
    const Divergence d = RunGenerated(seed, options, &sequence);
    ++run;
    if (!d.found) continue;
    int runs = 0;
    const Sequence shrunk = Shrink(sequence, options, &runs);
    const Divergence again = Replay(shrunk, options);
    const std::string path = FixtureDir() + "/seed-" + std::to_string(seed) + ".seq";
    std::filesystem::create_directories(FixtureDir());
    std::ofstream(path, std::ios::binary) << ToText(shrunk);
    ADD_FAILURE() << "seed " << seed << " diverges at " << d.message << "\nshrunk in " << runs << " runs to "
                  << shrunk.steps.size() << " steps, kept as " << path << ":\n"
                  << again.message << "\n" << ToText(shrunk);
    break;
  }
  std::printf("model: %ld sequences run: %s\n", run, Tally().c_str());
}

TEST(Model, KeptDivergencesStayMended) {
  const std::string dir = std::string(QF_SOURCE_DIR) + "/tests/model/fixtures";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no fixtures kept";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".seq") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Sequence sequence;
    ASSERT_TRUE(FromText(text.str(), sequence)) << entry.path();
    if (PressesEscape(sequence) && !kYesNoBoxesIgnoreEscape) continue;
    const Divergence d = Replay(sequence, Options{kYesNoBoxesIgnoreEscape});
    EXPECT_FALSE(d.found) << entry.path() << " diverges again at " << d.message;
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

// Not a test of its own: the copy of the program a crash step kills,
// started by the sessions above with QF_MODEL_CHILD naming the steps since
// the program last started and QF_MODEL_CHILD_DIR the account's directory.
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
  for (std::size_t i = 0; i + 1 < sequence.steps.size(); ++i) runner.Do(sequence.steps[i]);
  runner.DoKilled(sequence.steps.back());
  std::_Exit(0);  // ran to the end: the account is as after the step
}

}  // namespace
