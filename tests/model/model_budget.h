// How many random sessions a run carries out: CI's fixed budget, fewer under
// the sanitizers, or what QF_MODEL_SEQUENCES and QF_MODEL_SEED ask for.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace model {

#ifdef QF_MODEL_SANITIZED
inline constexpr long kCiSequences = 25;
#else
inline constexpr long kCiSequences = 150;
#endif

struct Budget {
  long sequences = kCiSequences;
  std::uint64_t firstSeed = 1;
};

inline Budget BudgetFromEnvironment() {
  Budget b;
  const char* seed = std::getenv("QF_MODEL_SEED");
  const char* count = std::getenv("QF_MODEL_SEQUENCES");
  if (seed && *seed) {
    b.firstSeed = std::strtoull(seed, nullptr, 10);
    b.sequences = 1;
  }
  if (count && *count) b.sequences = std::strtol(count, nullptr, 10);
  return b;
}

}  // namespace model
