// Carries a random session's steps out on the real program, as a person at
// the keyboard would (the scripted user answers every box and works every
// dialog), keeps the model in step, and compares: every file byte for byte
// and the register's painted lines after each command that writes or
// loads a month. A fault of a step fails one file call through the seam,
// or kills a forked copy of the program at a call; the account must then
// be as before the command or, for a kill, as before or as after it once
// the next start's recovery has run.
//
// Does: one sequence in a fresh directory, with its own program.
// Does not: choose the steps (sequence.h) or shrink (model_run.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/model/account_model.h"
#include "tests/model/sequence.h"

namespace model {

// Yes/No boxes ignore Esc and stay for the next answer, so the sequences
// press Esc in New Month's save question (and in Close's, which takes it as
// Cancel). Off, they never press it.
inline constexpr bool kYesNoBoxesIgnoreEscape = true;

// What this process's sessions did: steps, failed calls, kills.
std::string Tally();

class Runner {
 public:
  // In a fresh directory, or in inDir holding start's files.
  Runner(const Account& start, const Options& options, const std::string& inDir = "");
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Carries the step out; "" when the program agrees with the model,
  // else what differs. A step the state does not allow is skipped.
  std::string Do(const Step& step);
  const State& Model() const { return state_; }
  // The step with the program killed before its fault's nth file call.
  void DoKilled(const Step& step);
  // Answers queued for the step and left unused: the program did not show
  // what the model expected.
  bool AnswersLeft() const;
  bool ProgramRunning() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  State state_;
};

}  // namespace model
