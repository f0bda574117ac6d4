// Sequences run under a reporter that keeps the scripted user's failures as
// the sequence's divergence, and the shrinking loop.
#include "tests/model/model_run.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/model/session_runner.h"

namespace model {

// Runs a session step by step against the model, stops at the first divergence, and can cut a
// diverging sequence down to a smaller one that still diverges. RunGenerated asks the generator
// for each step and records it, Replay takes the steps from a sequence, and both go through Run.
// Shrink keeps a candidate only when its Replay diverges. Everything follows from the seed, the
// length included: 50 to 200 steps, 167 for seed 1.
int LengthOf(std::uint64_t seed) { return 50 + static_cast<int>((seed * 2654435761u) % 151); }

namespace {

// Runs the steps given, or (next set) steps generated one by one.
Divergence Run(const Account& start, const Options& options, std::size_t count,
               const std::function<Step(const State&, std::size_t)>& next, std::vector<Step>* done) {
  Divergence d;
  testing::TestPartResultArray failures;
  {
    // The runner is declared after the reporter and so destroyed before it, which means failures
    // raised while it shuts down are still collected. The block ends before the list is read.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    Runner runner(start, options);
    for (std::size_t i = 0; i < count; ++i) {
      const Step step = next(runner.Model(), i);
      // Recorded before it runs, so the diverging step is in the sequence too.
      if (done) done->push_back(step);
      const std::string problem = runner.Do(step);
      if (!problem.empty() || failures.size() > 0) {
        // Counted from 1, so the number is also how many steps a replay needs to get there.
        d = {true, i + 1, problem};
        break;
      }
    }
  }
  if (failures.size() > 0) {
    // No step was blamed, so the failure came after the loop, and the whole run is needed to show
    // it.
    if (!d.found) d = {true, count, ""};
    for (int i = 0; i < failures.size() && i < 3; ++i) d.message += "\n  " + std::string(failures.GetTestPartResult(i).message());
  }
  if (d.found) {
    d.message = "step " + std::to_string(d.step) + ": " + d.message;
  }
  return d;
}

}  // namespace

Divergence RunGenerated(std::uint64_t seed, const Options& options, Sequence* out) {
  Generator generator(seed, options);
  out->seed = seed;
  // The start account is drawn before the first step, from the same generator.
  out->start = generator.StartAccount();
  out->steps.clear();
  return Run(out->start, options, static_cast<std::size_t>(LengthOf(seed)),
             [&](const State& state, std::size_t) { return generator.Next(state); }, &out->steps);
}

Divergence Replay(const Sequence& s, const Options& options) {
  return Run(s.start, options, s.steps.size(), [&](const State&, std::size_t i) { return s.steps[i]; }, nullptr);
}

bool PressesEscape(const Sequence& s) {
  // An Escape that answers StartNewYear does not count.
  for (const Step& step : s.steps)
    if (step.answer == Escape && step.op != Op::StartNewYear) return true;
  return false;
}

namespace {

// The plainer forms of one step tried in turn: no fault, fewer entries and
// rows, plain texts, no refused press.
std::vector<Step> Plainer(const Step& s) {
  std::vector<Step> out;
  // Each form is a fresh copy of s with one change, so Shrink can tell which single change keeps
  // the divergence. An already plain step gives no forms.
  auto with = [&](auto change) {
    Step t = s;
    change(t);
    out.push_back(t);
  };
  if (s.fault.kind != Fault::None) with([](Step& t) { t.fault = {}; });
  if (s.entries.size() > 1) {
    with([](Step& t) { t.entries.resize(1); });
    // For entries a, b, c the two forms are a alone, then b, c.
    with([](Step& t) { t.entries.erase(t.entries.begin()); });
  }
  if (s.rows.size() > 1) with([](Step& t) { t.rows.resize(1); });
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const TypedEntry& e = s.entries[i];
    if (e.refuse) with([i](Step& t) { t.entries[i].refuse = 0; });
    if (e.payee != "A") with([i](Step& t) { t.entries[i].payee = "A"; });
    if (!e.memo.empty()) with([i](Step& t) { t.entries[i].memo = ""; });
    if (e.date != "1/1/26") with([i](Step& t) { t.entries[i].date = "1/1/26"; });
    // "9999" stays, because another number would turn the deposit into a check.
    if (e.number != "1" && e.number != "9999") with([i](Step& t) { t.entries[i].number = "1"; });
    if (e.amount != "1") with([i](Step& t) { t.entries[i].amount = "1"; });
    if (e.cancelled) with([i](Step& t) { t.entries[i].cancelled = false; });
  }
  if (s.mask != 0) {
    for (int bit = 0; bit < 6; ++bit)
      if (s.mask & (1 << bit)) with([bit](Step& t) { t.mask &= ~(1 << bit); });
  }
  // New Account's file name stays: it names the one account of the model.
  for (std::size_t i = 0; i < s.texts.size() && (s.op != Op::NewAccount || i < 6); ++i)
    if (s.texts[i].size() > 1) with([i](Step& t) { t.texts[i] = t.texts[i].substr(0, 1); });
  if (s.ending != 0) with([](Step& t) { t.ending = 0; });
  return out;
}

}  // namespace

// Any divergence counts, even one with another message than the first. A sequence that does not
// diverge comes back unchanged. The caller sets the start of runs, which is only added to here.
Sequence Shrink(const Sequence& original, const Options& options, int* runs) {
  Sequence best = original;
  auto diverges = [&](const Sequence& candidate) {
    ++*runs;
    return Replay(candidate, options).found;
  };
  const Divergence first = Replay(best, options);
  ++*runs;
  if (!first.found) return best;
  best.steps.resize(first.step);
  // One removal can make another possible, so the passes repeat until a round changes nothing.
  for (bool changed = true; changed;) {
    changed = false;
    // Drop runs of steps, long ones first.
    for (std::size_t chunk = std::max<std::size_t>(1, best.steps.size() / 2); chunk >= 1; chunk /= 2) {
      for (std::size_t i = 0; i + chunk <= best.steps.size();) {
        Sequence candidate = best;
        candidate.steps.erase(candidate.steps.begin() + static_cast<long>(i),
                              candidate.steps.begin() + static_cast<long>(i + chunk));
        // After a removal i stays, since the following steps have moved into its place.
        if (diverges(candidate)) {
          best = candidate;
          changed = true;
        } else {
          i += chunk;
        }
      }
      if (chunk == 1) break;
    }
    // Plainer steps.
    for (std::size_t i = 0; i < best.steps.size(); ++i) {
      for (bool plainer = true; plainer;) {
        plainer = false;
        for (const Step& form : Plainer(best.steps[i])) {
          Sequence candidate = best;
          candidate.steps[i] = form;
          if (diverges(candidate)) {
            best = candidate;
            plainer = changed = true;
            // The remaining forms were made from the step before this change and would undo it, so
            // new ones are built.
            break;
          }
        }
      }
    }
    // A plainer account to start from.
    for (int m = 0; m <= 12; ++m) {
      // Clearing an empty month would diverge again each round and keep the loop going forever.
      if (best.start.months[m].empty()) continue;
      Sequence candidate = best;
      candidate.start.months[m].clear();
      if (diverges(candidate)) {
        best = candidate;
        changed = true;
      }
    }
    if (best.start.name != "A") {
      Sequence candidate = best;
      candidate.start.name = "A";
      if (diverges(candidate)) best = candidate;
    }
  }
  return best;
}

}  // namespace model
