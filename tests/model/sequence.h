// A random user session: the account it starts from and its steps, each a
// user's command with the texts typed and the answers given, and now and
// then a fault of the disk under it. Made from a seed; written to and read
// from a text file, so that a shrunk divergence is kept and replayed.
//
// Does: the steps' data, their random choice (given the model, so that most
// steps can be carried out), simpler forms of a step for shrinking, and
// the text form.
// Does not: carry a step out (session_runner.h does).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/model/account_model.h"

namespace model {

enum class Op {
  Open, NewMonth, Enter, Edit, CancelMarks, Save, Close, Exit, Search, Reconcile, StartNewYear, NewAccount
};
const char* OpName(Op op);

// What one entry's fields get typed with (UTF-8, as a person types), and
// the field a first press gets refused for (0: none).
struct TypedEntry {
  std::string number, date, payee, amount, memo;
  bool cancelled = false;
  int refuse = 0;  // 1 empty payee, 2 amount with a comma, 3 empty date, 4 amount too long, 5 empty number
};

// A failed file call or a kill at one, during the step.
struct Fault {
  enum Kind { None, Fail, Crash } kind = None;
  int call = 0;      // Fail: which platform::calls::Kind; unused for Crash
  long nth = 0;      // the nth such call (Crash: of any kind)
  int error = 0;     // Fail: errno
};

// The answers to a message box a step meets.
enum Answer { Yes = 0, No = 1, Cancel = 2, Escape = 3 };

struct Step {
  Op op = Op::Save;
  int month = 1;         // Open, NewMonth: the month chosen
  int answer = Yes;      // the save question; Start New Year: 0 all yes, 1..4 the one declined
  int ending = 0;        // how a dialog ends: Enter 0 OK, 1 Next then Cancel; Edit 0 OK, 1 Cancel;
                         // Open, NewMonth 1: the month dialog cancelled; Reconcile 1: cancelled
  int mask = 0;          // Edit: bit i retypes field i (number, date, payee, amount, memo), bit 5 the box
  std::vector<int> rows;            // Edit: the row; CancelMarks: the rows double-clicked
  std::vector<TypedEntry> entries;  // Enter: one or more; Edit: one
  std::vector<std::string> texts;   // NewAccount: seven fields; Reconcile: the ending balance
  Fault fault;
};

struct Sequence {
  std::uint64_t seed = 0;
  Account start;
  std::vector<Step> steps;
};

// Whether the sequences press Esc in the save questions, and how often a
// step has a failing file call or a kill.
struct Options {
  bool escapeInQuestions = false;
  double failChance = 0.04;
  double crashChance = 0.04;
};

class Generator {
 public:
  Generator(std::uint64_t seed, Options options);
  Account StartAccount();
  // A step that suits the state (mostly); the runner skips one that does not.
  Step Next(const State& state);

 private:
  int Pick(int n);
  bool Chance(double p);
  std::string Text(int longest, bool wide);
  TypedEntry RandomEntry();
  std::mt19937_64 rng_;
  Options options_;
};

std::string ToText(const Sequence& s);
bool FromText(const std::string& text, Sequence& out);

}  // namespace model
