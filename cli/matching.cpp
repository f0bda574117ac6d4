#include "cli/matching.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "cli/payee_similarity.h"
#include "cli/text.h"

namespace {

constexpr long kUnknownDistance = 1L << 30;

struct Pair {
  long Distance;
  double Similarity;
  std::size_t Line;
  std::size_t Entry;
};

bool PairFirst(const Pair& a, const Pair& b) {
  return std::tie(a.Distance, b.Similarity, a.Line, a.Entry) < std::tie(b.Distance, a.Similarity, b.Line, b.Entry);
}

class Matcher {
 public:
  Matcher(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options)
      : statement_(statement), entries_(entries), options_(options), lineTaken_(statement.Lines.size()),
        entryTaken_(entries.size()) {
    for (std::size_t e = 0; e < entries.size(); ++e) {
      Day day{};
      dates_.push_back(ReadEntryDate(Trim(entries[e].Record.Date), options.EntryDates, options.DefaultYear, day)
                           ? std::optional<Day>(day)
                           : std::nullopt);
      numbers_.push_back(CheckNumberKey(entries[e].Record.Number));
      byCents_[entries[e].Cents].push_back(e);
    }
  }

  Matching Run() {
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l) MatchByNumber(l);
    MatchByAmountAndDate();
    std::sort(result_.Matches.begin(), result_.Matches.end(), [](const Match& a, const Match& b) { return a.Line < b.Line; });
    CollectUnmatched();
    return result_;
  }

 private:
  long Distance(std::size_t line, std::size_t entry) const {
    if (!dates_[entry]) return kUnknownDistance;
    return DaysBetween(*dates_[entry], statement_.Lines[line].Date);
  }

  const std::vector<std::size_t>& EntriesOf(std::int32_t cents) const {
    static const std::vector<std::size_t> none;
    const auto found = byCents_.find(cents);
    return found == byCents_.end() ? none : found->second;
  }

  void Take(std::size_t line, std::size_t entry, MatchRule rule) {
    lineTaken_[line] = entryTaken_[entry] = true;
    result_.Matches.push_back({line, entry, rule});
  }

  void MatchByNumber(std::size_t line) {
    const StatementLine& l = statement_.Lines[line];
    const std::string key = CheckNumberKey(l.CheckNumber);
    if (key.empty() || l.Cents >= 0) return;
    std::optional<std::size_t> best;
    for (std::size_t e : EntriesOf(-l.Cents)) {
      if (entryTaken_[e] || entries_[e].Deposit || numbers_[e] != key) continue;
      if (!best || std::labs(Distance(line, e)) < std::labs(Distance(line, *best))) best = e;
    }
    if (best) Take(line, *best, MatchRule::CheckNumber);
  }

  bool SameKind(const StatementLine& l, const YearEntry& e) const {
    return l.Cents == 0 || (l.Cents > 0) == e.Deposit;
  }

  bool NumbersConflict(const StatementLine& l, std::size_t entry) const {
    const std::string key = CheckNumberKey(l.CheckNumber);
    return !key.empty() && !entries_[entry].Deposit && !numbers_[entry].empty() && numbers_[entry] != key;
  }

  void MatchByAmountAndDate() {
    std::vector<Pair> pairs;
    for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
      if (lineTaken_[line]) continue;
      const StatementLine& l = statement_.Lines[line];
      for (std::size_t e : EntriesOf(l.Cents < 0 ? -l.Cents : l.Cents)) {
        if (entryTaken_[e] || !dates_[e] || !SameKind(l, entries_[e]) || NumbersConflict(l, e)) continue;
        const long apart = Distance(line, e);
        if (apart > options_.DaysAfter || apart < -options_.DaysBefore) continue;
        pairs.push_back({std::labs(apart), PayeeSimilarity(l.Payee, Utf8FromAnsi(entries_[e].Record.Payee)), line, e});
      }
    }
    std::sort(pairs.begin(), pairs.end(), PairFirst);
    for (const Pair& p : pairs)
      if (!lineTaken_[p.Line] && !entryTaken_[p.Entry]) Take(p.Line, p.Entry, MatchRule::AmountAndDate);
  }

  void CollectUnmatched() {
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l)
      if (!lineTaken_[l]) result_.UnmatchedLines.push_back(l);
    const std::optional<Day> last = statement_.LastDay();
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      if (entryTaken_[e] || entries_[e].Cancelled()) continue;
      if (!dates_[e] || !last || *dates_[e] <= *last) result_.UnmatchedEntries.push_back(e);
    }
  }

  const Statement& statement_;
  const std::vector<YearEntry>& entries_;
  const MatchOptions& options_;
  std::vector<bool> lineTaken_, entryTaken_;
  std::vector<std::optional<Day>> dates_;
  std::vector<std::string> numbers_;
  std::unordered_map<std::int32_t, std::vector<std::size_t>> byCents_;
  Matching result_;
};

}  // namespace

std::string CheckNumberKey(std::string_view number) {
  const std::string_view text = Trim(number);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return UpperAscii(text);
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

Matching MatchStatement(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options) {
  return Matcher(statement, entries, options).Run();
}
