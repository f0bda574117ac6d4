#include "cli/matching.h"

#include <algorithm>
#include <chrono>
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
  // Indexed: the entries of each amount by check number and by day, so that
  // a line looks only at those that can pair with it (a register of few
  // distinct amounts has tens of thousands of each); else every entry of
  // the amount is looked at, as the plain reference does.
  Matcher(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options, bool indexed)
      : statement_(statement), entries_(entries), options_(options), indexed_(indexed), lineTaken_(statement.Lines.size()),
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
    if (indexed_) IndexByNumber();
    for (std::size_t l = 0; l < statement_.Lines.size(); ++l) MatchByNumber(l);
    if (indexed_) MatchByAmountAndDateInLevels();
    else MatchByAmountAndDate();
    std::sort(result_.Matches.begin(), result_.Matches.end(), [](const Match& a, const Match& b) { return a.Line < b.Line; });
    CollectUnmatched();
    return result_;
  }

 private:
  static constexpr signed char kNotRead = 0, kRead = 1, kUnreadable = 2;

  // The entry's date, read when first asked for; a year's entries are
  // dated on few days, so each date text (of at most DateLimit, 8,
  // characters) is read once for month 0 and once for the others.
  const Day* DateOf(std::size_t entry) {
    if (dateState_[entry] == kNotRead) {
      const std::string_view text = entries_[entry].Date();
      std::uint64_t key = 0;
      std::memcpy(&key, text.data(), std::min(text.size(), sizeof key));
      const bool carried = entries_[entry].Month == 0;
      DateSlot& slot = dateSlots_[(key * 0x9E3779B97F4A7C15ull + carried) >> 52];
      if (!slot.Used || slot.Key != key || slot.Carried != carried || text.size() > sizeof key) {
        Day day{};
        const bool read = ReadYearEntryDate(entries_[entry], options_.EntryDates, options_.Year, day);
        slot = {key, text.size() <= sizeof key, carried, read, day};
      }
      dates_[entry] = slot.Date;
      dateState_[entry] = slot.Read ? kRead : kUnreadable;
    }
    return dateState_[entry] == kRead ? &dates_[entry] : nullptr;
  }

  struct DateSlot {
    std::uint64_t Key = 0;
    bool Used = false, Carried = false, Read = false;
    Day Date{};
  };
  std::vector<DateSlot> dateSlots_ = std::vector<DateSlot>(4096);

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
    const auto consider = [&](std::size_t e) {
      if (entryTaken_[e] || entries_[e].Deposit || CheckNumberKey(entries_[e].Number()) != key) return;
      if (!best || Nearer(line, e, *best)) best = e;
    };
    if (indexed_) {
      std::uint64_t packed = 0;
      const auto found = NumberIndexKey(-l.Cents, key, packed) ? byNumber_.find(packed) : byNumber_.end();
      if (found != byNumber_.end())
        for (std::size_t e : found->second) consider(e);
    } else {
      for (std::size_t e : EntriesOf(-l.Cents)) consider(e);
    }
    if (best) Take(line, *best, MatchRule::CheckNumber);
  }

  // The amount and the number's key in one word: an entry's number has at
  // most NumberLimit (4) characters, so a longer key is no entry's.
  static bool NumberIndexKey(std::int32_t cents, const std::string& key, std::uint64_t& packed) {
    static_assert(NumberLimit <= 4);
    if (key.size() > NumberLimit) return false;
    std::uint32_t text = 0;
    std::memcpy(&text, key.data(), key.size());
    packed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cents)) << 32 | text;
    return true;
  }

  // The checks of each amount by their number, when a line has one.
  void IndexByNumber() {
    bool numbers = false;
    for (const StatementLine& l : statement_.Lines) numbers = numbers || !CheckNumberKey(l.CheckNumber).empty();
    if (!numbers) return;
    for (const auto& [cents, list] : byCents_)
      for (std::size_t e : list) {
        if (entries_[e].Deposit) continue;
        const std::string key = CheckNumberKey(entries_[e].Number());
        std::uint64_t packed = 0;
        if (!key.empty() && NumberIndexKey(cents, key, packed)) byNumber_[packed].push_back(e);
      }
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
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return PairFirst(a, b); });
    for (const Pair& p : pairs)
      if (!lineTaken_[p.Line] && !entryTaken_[p.Entry]) Take(p.Line, p.Entry, MatchRule::AmountAndDate);
  }

  // PayeeSimilarity of a line and an entry, once for each line and payee
  // text: a register repeats its payees (similarity reads ASCII letters and
  // digits only, which code page 1252 and UTF-8 write alike).
  double Similarity(std::size_t line, std::size_t entry) {
    const std::string_view payee = entries_[entry].Payee();
    std::uint32_t& id = payeeIdOf_[entry];
    if (id == 0) id = payeeIds_.emplace(payee, payeeIds_.size() + 1).first->second;
    const auto [at, added] = similarities_.emplace(static_cast<std::uint64_t>(line) << 32 | id, 0.0);
    if (added) at->second = PayeeSimilarity(statement_.Lines[line].Payee, payee);
    return at->second;
  }

  // The same as MatchByAmountAndDate, a distance at a time: pairs of a
  // distance only follow those of all smaller ones, so each distance's pairs
  // of lines and entries not yet taken are sorted and taken in turn, and
  // only they have their payees compared. Each amount's entries are sorted
  // by day, so that a line finds those of one day at once.
  void MatchByAmountAndDateInLevels() {
    // Only entries dated where a line can reach them are looked for.
    std::optional<Day> earliest, latest;
    for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
      if (lineTaken_[line]) continue;
      const Day day = statement_.Lines[line].Date;
      if (!earliest || day < *earliest) earliest = day;
      if (!latest || day > *latest) latest = day;
    }
    if (!earliest) return;
    const Day from = *earliest - std::chrono::days(options_.DaysAfter), to = *latest + std::chrono::days(options_.DaysBefore);
    std::unordered_map<std::int32_t, std::vector<std::pair<Day, std::size_t>>> byDay;
    for (const auto& [cents, list] : byCents_) {
      auto& days = byDay[cents];
      for (std::size_t e : list)
        if (const Day* date = DateOf(e); date && *date >= from && *date <= to) days.emplace_back(*date, e);
      std::sort(days.begin(), days.end());
    }
    std::vector<RankedPair> pairs;
    const long widest = std::max(options_.DaysAfter, options_.DaysBefore);
    for (long distance = 0; distance <= widest; ++distance) {
      pairs.clear();
      for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
        if (lineTaken_[line]) continue;
        const StatementLine& l = statement_.Lines[line];
        const std::string key = CheckNumberKey(l.CheckNumber);
        const auto& days = byDay[l.Cents < 0 ? -l.Cents : l.Cents];
        for (const long apart : {distance, -distance}) {
          if (apart > options_.DaysAfter || apart < -options_.DaysBefore) continue;
          const Day day = l.Date - std::chrono::days(apart);
          auto at = std::lower_bound(days.begin(), days.end(), std::make_pair(day, std::size_t{0}));
          for (; at != days.end() && at->first == day; ++at) {
            const std::size_t e = at->second;
            if (entryTaken_[e] || !SameKind(l, entries_[e]) || NumbersConflict(key, e)) continue;
            pairs.push_back(Ranked(Similarity(line, e), entries_[e].Cancelled, line, e));
          }
          if (distance == 0) break;
        }
      }
      std::sort(pairs.begin(), pairs.end());
      for (const RankedPair& p : pairs) {
        const std::size_t line = p.second >> 32 & 0x7FFFFFFF, entry = p.second & 0xFFFFFFFF;
        if (!lineTaken_[line] && !entryTaken_[entry]) Take(line, entry, MatchRule::AmountAndDate);
      }
    }
  }

  // A pair of one distance in two words that sort as PairFirst does: the
  // similarity's bits inverted (a non-negative double's bits rise with it),
  // then the cancelled mark, the line (below 2^31: a statement's lines are
  // limited) and the entry (below 2^32: thirteen months of 32767).
  using RankedPair = std::pair<std::uint64_t, std::uint64_t>;
  static RankedPair Ranked(double similarity, bool cancelled, std::size_t line, std::size_t entry) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &similarity, sizeof bits);
    return {~bits, static_cast<std::uint64_t>(cancelled) << 63 | static_cast<std::uint64_t>(line) << 32 | entry};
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
  const bool indexed_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byNumber_;
  std::unordered_map<std::string_view, std::uint32_t> payeeIds_;  // from 1
  std::vector<std::uint32_t> payeeIdOf_ = std::vector<std::uint32_t>(entries_.size());  // 0 until asked
  std::unordered_map<std::uint64_t, double> similarities_;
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
  return Matcher(statement, entries, options, true).Run();
}

Matching MatchStatementPlainly(const Statement& statement, const std::vector<YearEntry>& entries,
                               const MatchOptions& options) {
  return Matcher(statement, entries, options, false).Run();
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
