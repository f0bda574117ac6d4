// Random user sessions on the real program against the model, and every
// divergence kept from earlier runs replayed.
//
// CI runs a fixed set of seeds (fewer under the sanitizers); QF_MODEL_SEED
// runs one seed, QF_MODEL_SEQUENCES that many seeds (from QF_MODEL_SEED, or
// 1); QF_MODEL_REPLAY replays the sequences of a folder. A divergence is shrunk and written to fixtures/ beside this file (or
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
  // QF_MODEL_REPLAY names a folder of sequences to replay instead.
  const char* other = std::getenv("QF_MODEL_REPLAY");
  const std::string dir = other ? other : std::string(QF_SOURCE_DIR) + "/tests/model/fixtures";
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

}  // namespace
