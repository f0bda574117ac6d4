// Running sequences to their first divergence, shrinking one that diverges,
// and keeping it as a fixture.
//
// Does: a generated or a replayed sequence on a fresh program, every test
// failure the scripted user raises counted as a divergence (and not as
// this test's failure, so that shrinking can run the sequence again);
// shrinking by dropping steps and making texts, entries and faults plainer.
// Does not: decide the budget (model_test.cpp does).
#pragma once

#include <cstdint>
#include <string>

#include "tests/model/sequence.h"

namespace model {

struct Divergence {
  bool found = false;
  std::size_t step = 0;  // 1-based; 0: none
  std::string message;
};

// The number of steps of the sequence made from seed: 50 to 200.
int LengthOf(std::uint64_t seed);
// Generates the sequence of seed step by step on the program; out receives
// it (cut after a divergence).
Divergence RunGenerated(std::uint64_t seed, const Options& options, Sequence* out);
Divergence Replay(const Sequence& sequence, const Options& options);
// The shortest form found that still diverges; runs counts the replays.
Sequence Shrink(const Sequence& sequence, const Options& options, int* runs);
// Whether a sequence presses Esc in a box.
bool PressesEscape(const Sequence& sequence);

}  // namespace model
