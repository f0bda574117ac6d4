#include "cli/matching.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <cstring>
#include <memory>

#include "cli/entry_year.h"
#include "cli/payee_similarity.h"
#include "cli/text.h"

namespace {

constexpr long kUnknownDistance = 1L << 30;

struct Pair {
  long Distance;
  double Similarity;
  bool Cancelled;
  std::size_t Line;
  std::size_t Entry;
};

bool PairFirst(const Pair& a, const Pair& b) {
  return std::tie(a.Distance, b.Similarity, a.Cancelled, a.Line, a.Entry) <
         std::tie(b.Distance, a.Similarity, b.Cancelled, b.Line, b.Entry);
}

class Matcher {
 public:
  Matcher(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options)
      : statement_(statement), entries_(entries), options_(options), lineTaken_(statement.Lines.size()),
        entryTaken_(entries.size()), dateState_(entries.size(), kNotRead), dates_(entries.size()) {
    // Only entries of an amount the statement holds can match.
    for (const StatementLine& l : statement.Lines) byCents_[l.Cents < 0 ? -l.Cents : l.Cents];
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const auto found = byCents_.find(entries[e].Cents);
      if (found != byCents_.end()) found->second.push_back(e);
    }
  }

  Matching Run() {
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l)
      if (statement_.Lines[l].RepeatOf != 0) {
        lineTaken_[l] = true;
        result_.RepeatedLines.push_back(l);
      }
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l) MatchByNumber(l);
    MatchByAmountAndDate();
    std::sort(result_.Matches.begin(), result_.Matches.end(), [](const Match& a, const Match& b) { return a.Line < b.Line; });
    CollectUnmatched();
    return result_;
  }

 private:
  static constexpr signed char kNotRead = 0, kRead = 1, kUnreadable = 2;

  // The entry's date, read when first asked for.
  const Day* DateOf(std::size_t entry) {
    if (dateState_[entry] == kNotRead)
      dateState_[entry] =
          ReadYearEntryDate(entries_[entry], options_.EntryDates, options_.Year, dates_[entry]) ? kRead : kUnreadable;
    return dateState_[entry] == kRead ? &dates_[entry] : nullptr;
  }

  long Distance(std::size_t line, std::size_t entry) {
    const Day* date = DateOf(entry);
    return date ? DaysBetween(*date, statement_.Lines[line].Date) : kUnknownDistance;
  }

  const std::vector<std::size_t>& EntriesOf(std::int32_t cents) const { return byCents_.at(cents); }

  void Take(std::size_t line, std::size_t entry, MatchRule rule) {
    lineTaken_[line] = entryTaken_[entry] = true;
    result_.Matches.push_back({line, entry, rule});
  }

  void MatchByNumber(std::size_t line) {
    const StatementLine& l = statement_.Lines[line];
    const std::string key = CheckNumberKey(l.CheckNumber);
    if (lineTaken_[line] || key.empty() || l.Cents >= 0) return;
    std::optional<std::size_t> best;
    for (std::size_t e : EntriesOf(-l.Cents)) {
      if (entryTaken_[e] || entries_[e].Deposit || CheckNumberKey(entries_[e].Number()) != key) continue;
      if (!best || Nearer(line, e, *best)) best = e;
    }
    if (best) Take(line, *best, MatchRule::CheckNumber);
  }

  // Nearer by date, or as near and not yet cancelled where the other is.
  bool Nearer(std::size_t line, std::size_t entry, std::size_t than) {
    const long a = std::labs(Distance(line, entry)), b = std::labs(Distance(line, than));
    return a < b || (a == b && !entries_[entry].Cancelled && entries_[than].Cancelled);
  }

  static bool SameKind(const StatementLine& l, const YearEntry& e) { return l.Cents == 0 || (l.Cents > 0) == e.Deposit; }

  // A line and a check that both carry numbers, different ones.
  bool NumbersConflict(const std::string& lineKey, std::size_t entry) const {
    if (lineKey.empty() || entries_[entry].Deposit) return false;
    const std::string entryKey = CheckNumberKey(entries_[entry].Number());
    return !entryKey.empty() && entryKey != lineKey;
  }

  void MatchByAmountAndDate() {
    std::vector<Pair> pairs;
    for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
      if (lineTaken_[line]) continue;
      const StatementLine& l = statement_.Lines[line];
      const std::string key = CheckNumberKey(l.CheckNumber);
      for (std::size_t e : EntriesOf(l.Cents < 0 ? -l.Cents : l.Cents)) {
        if (entryTaken_[e] || !SameKind(l, entries_[e]) || !DateOf(e) || NumbersConflict(key, e)) continue;
        const long apart = Distance(line, e);
        if (apart > options_.DaysAfter || apart < -options_.DaysBefore) continue;
        pairs.push_back(
            {std::labs(apart), PayeeSimilarity(l.Payee, Utf8FromAnsi(entries_[e].Payee())), entries_[e].Cancelled, line, e});
      }
    }
    std::sort(pairs.begin(), pairs.end(), PairFirst);
    for (const Pair& p : pairs)
      if (!lineTaken_[p.Line] && !entryTaken_[p.Entry]) Take(p.Line, p.Entry, MatchRule::AmountAndDate);
  }

  void CollectUnmatched() {
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l)
      if (!lineTaken_[l]) result_.UnmatchedLines.push_back(l);
    const std::optional<Day> first = statement_.FirstDay(), last = statement_.LastDay();
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      if (entryTaken_[e] || entries_[e].Cancelled) continue;
      const Day* date = DateOf(e);
      if (!date || !first || (*date >= *first && *date <= *last)) result_.UnmatchedEntries.push_back(e);
    }
  }

  const Statement& statement_;
  const std::vector<YearEntry>& entries_;
  const MatchOptions& options_;
  std::vector<bool> lineTaken_, entryTaken_;
  std::vector<signed char> dateState_;
  std::vector<Day> dates_;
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

namespace {

// The amounts of a statement's lines, without their signs, to be asked for
// every entry of the year: a bit per low sixteen bits of the cents answers
// most entries before the sorted list is searched.
class AmountSet {
 public:
  explicit AmountSet(const Statement& statement) {
    for (const StatementLine& l : statement.Lines) {
      const std::int32_t cents = l.Cents < 0 ? -l.Cents : l.Cents;
      amounts_.push_back(cents);
      seen_[Low(cents) / 64] |= std::uint64_t{1} << (Low(cents) % 64);
    }
    std::sort(amounts_.begin(), amounts_.end());
  }
  bool Holds(std::int32_t cents) const {
    return (seen_[Low(cents) / 64] >> (Low(cents) % 64) & 1) != 0 &&
           std::binary_search(amounts_.begin(), amounts_.end(), cents);
  }

 private:
  static unsigned Low(std::int32_t cents) { return static_cast<std::uint32_t>(cents) & 0xFFFFu; }
  std::vector<std::int32_t> amounts_;
  std::vector<std::uint64_t> seen_ = std::vector<std::uint64_t>(0x10000 / 64);
};

// Whether entry dates fall within the statement's days, each date text read
// once: a year's entries are dated on few days. An entry date is at most 8
// characters (DateLimit), so its text is its own key.
class DaysWithin {
 public:
  DaysWithin(std::optional<Day> first, std::optional<Day> last, const MatchOptions& options)
      : first_(first), last_(last), order_(options.EntryDates) {}
  // True for a date within the days, one typed without a year, one that
  // cannot be read, or any date when the statement has no days.
  // The date of an entry as it stands in its texts, where the lines after it
  // take more than a word: a word is read from its first character.
  bool Holds(std::string_view date) {
    static_assert(DateLimit <= sizeof(std::uint64_t));
    if (!first_) return true;
    std::uint64_t key = 0;
    std::memcpy(&key, date.data(), sizeof key);
    if (date.size() < sizeof key) key &= (std::uint64_t{1} << (8 * date.size())) - 1;
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> 54];
    if (!slot.Used || slot.Key != key) slot = {key, true, Read(date)};
    return slot.Within;
  }

 private:
  struct Slot {
    std::uint64_t Key = 0;
    bool Used = false;
    bool Within = false;
  };
  bool Read(std::string_view date) const {
    Day day{};
    const std::string_view typed = Trim(date);
    if (!EntryDateNamesYear(typed) || !ReadEntryDate(typed, order_, 0, day)) return true;
    return day >= *first_ && day <= *last_;
  }
  std::optional<Day> first_, last_;
  DayOrder order_;
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
};

}  // namespace

EntryFilter EntriesThatCanMatch(const Statement& statement, const MatchOptions& options) {
  auto amounts = std::make_shared<AmountSet>(statement);
  auto days = std::make_shared<DaysWithin>(statement.FirstDay(), statement.LastDay(), options);
  return [amounts, days](const YearEntry& e) {
    return amounts->Holds(e.Cents) || (!e.Cancelled && days->Holds(e.Date()));  // the date has 14 bytes after it
  };
}
