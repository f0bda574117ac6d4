// The entries of a year that can figure in a statement's matching, asked
// of every entry as the year is read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cli/description_number.h"
#include "cli/matching.h"
#include "cli/short_text_memo.h"
#include "data/entry_date.h"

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

// Whether entry dates fall within some days, each date text read once: a
// year's entries are dated on few days.
class DaysWithin {
 public:
  DaysWithin(std::optional<Day> first, std::optional<Day> last, const MatchOptions& options)
      : first_(first), last_(last), order_(options.EntryDates) {}
  // True for a date within the days, one typed without a year, one that
  // cannot be read, or any date when the statement has no days.
  bool Holds(std::string_view date) {
    return !first_ || memo_.Get(date, false, [&] { return Read(date); });
  }

 private:
  bool Read(std::string_view date) const {
    const std::optional<Day> day = DayNamingItsYear(date, order_);
    return !day || (*day >= *first_ && *day <= *last_);
  }
  std::optional<Day> first_, last_;
  DayOrder order_;
  ShortTextMemo<bool, 10> memo_;
};

// The days the lines can reach an entry on by amount and date: from the
// first line's less DaysAfter to the last's and DaysBefore; none for none.
std::pair<std::optional<Day>, std::optional<Day>> Reach(const Statement& s, const MatchOptions& options) {
  if (s.Lines.empty()) return {};
  const auto [first, last] = std::minmax_element(s.Lines.begin(), s.Lines.end(),
                                                 [](const StatementLine& a, const StatementLine& b) { return a.Date < b.Date; });
  return {first->Date - std::chrono::days(options.DaysAfter), last->Date + std::chrono::days(options.DaysBefore)};
}

}  // namespace

NumberedChecks::NumberedChecks(const Statement& statement) {
  for (const StatementLine& l : statement.Lines) {
    const PackedNumberKey key = PackNumberKey(CheckNumberKey(CheckNumberOf(l)));
    if (l.Cents < 0 && !key.Empty() && key.Packed) keys_.insert(AmountAndNumberKey(-l.Cents, key));
  }
}

bool NumberedChecks::Holds(const YearEntry& e) const {
  if (e.Deposit || keys_.empty()) return false;
  const PackedNumberKey key = PackedKeyOfNumber(e.Number());
  return !key.Empty() && key.Packed && keys_.contains(AmountAndNumberKey(e.Cents, key));
}

EntryFilter EntriesThatCanMatch(const Statement& statement, const MatchOptions& options, LineNumbers numbers) {
  auto amounts = std::make_shared<AmountSet>(statement);
  auto days = std::make_shared<DaysWithin>(statement.FirstDay(), statement.LastDay(), options);
  if (numbers == LineNumbers::MayChange)
    return [amounts, days](const YearEntry& e) { return amounts->Holds(e.Cents) || (!e.Cancelled && days->Holds(e.Date())); };
  const auto [from, to] = Reach(statement, options);
  auto reach = std::make_shared<DaysWithin>(from, to, options);
  auto numbered = std::make_shared<NumberedChecks>(statement);
  return [amounts, reach, numbered, days](const YearEntry& e) {
    if (amounts->Holds(e.Cents) && (reach->Holds(e.Date()) || numbered->Holds(e))) return true;
    return !e.Cancelled && days->Holds(e.Date());
  };
}
