// The model's own check, built into a program with one deliberate fault
// (QF_MODEL_MUTANT names it): within the budget of random sessions the
// model finds a divergence, and shrinking brings it below ten steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/model/model_budget.h"
#include "tests/model/model_run.h"
#include "tests/model/session_runner.h"

namespace {

using namespace model;

TEST(ModelMutant, IsFoundAndShrunkBelowTenSteps) {
  const std::string mutant = QF_MODEL_MUTANT;
  // The Esc mutant shows only where the sessions press Esc.
  const Options options{kYesNoBoxesIgnoreEscape || mutant == "escape_answers_no"};
  const Budget budget = BudgetFromEnvironment();
  for (long i = 0; i < budget.sequences; ++i) {
    const std::uint64_t seed = budget.firstSeed + static_cast<std::uint64_t>(i);
    Sequence sequence;
    const Divergence d = RunGenerated(seed, options, &sequence);
    if (!d.found) continue;
    int runs = 0;
    const Sequence shrunk = Shrink(sequence, options, &runs);
    const Divergence again = Replay(shrunk, options);
    EXPECT_TRUE(again.found);
    EXPECT_LT(shrunk.steps.size(), 10u) << ToText(shrunk);
    std::printf("mutant %s: found by seed %llu (sequence %ld), shrunk in %d runs to %zu steps:\n%s%s\n", mutant.c_str(),
                static_cast<unsigned long long>(seed), i + 1, runs, shrunk.steps.size(), ToText(shrunk).c_str(),
                again.message.c_str());
    return;
  }
  FAIL() << "mutant " << mutant << " not found in " << budget.sequences << " sequences";
}

}  // namespace
