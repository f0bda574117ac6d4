#include "cli/matching.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <cstring>

#include "cli/entry_year.h"
#include "cli/payee_similarity.h"
#include "cli/short_text_memo.h"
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
    for (const StatementLine& l : statement.Lines) lineKeys_.push_back(CheckNumberKey(l.CheckNumber));
    // Only entries of an amount the statement holds can match.
    for (const StatementLine& l : statement.Lines) byCents_[l.Cents < 0 ? -l.Cents : l.Cents];
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const auto found = byCents_.find(entries[e].Cents);
      if (found != byCents_.end()) {
        found->second.push_back(e);
        candidates_.push_back(e);
      }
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

  // The entry's date, read when first asked for; each date text reads
  // once for month 0 and once for the others.
  const Day* DateOf(std::size_t entry) {
    if (dateState_[entry] == kNotRead) {
      const YearEntry& e = entries_[entry];
      const DateRead date = dateMemo_.Get(e.Date(), e.Month == 0, [&] {
        DateRead read;
        read.Read = ReadYearEntryDate(e, options_.EntryDates, options_.Year, read.Date);
        return read;
      });
      dates_[entry] = date.Date;
      dateState_[entry] = date.Read ? kRead : kUnreadable;
    }
    return dateState_[entry] == kRead ? &dates_[entry] : nullptr;
  }

  struct DateRead {
    bool Read = false;
    Day Date{};
  };
  ShortTextMemo<DateRead> dateMemo_;

  // Whether the check's number has the line's key (keys too long to pack
  // are compared as text).
  bool SameNumber(const std::string& lineKey, std::size_t entry) const {
    const PackedNumberKey line = PackNumberKey(lineKey), own = PackedKeyOfNumber(entries_[entry].Number());
    if (line.Packed && own.Packed) return line == own;
    return CheckNumberKey(entries_[entry].Number()) == lineKey;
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
    const std::string& key = lineKeys_[line];
    if (lineTaken_[line] || key.empty() || l.Cents >= 0) return;
    std::optional<std::size_t> best;
    const auto consider = [&](std::size_t e) {
      if (entryTaken_[e] || entries_[e].Deposit || !SameNumber(key, e)) return;
      if (!best || Nearer(line, e, *best)) best = e;
    };
    if (indexed_) {
      const PackedNumberKey packed = PackNumberKey(key);
      const auto found = packed.Packed ? byNumber_.find(AmountAndNumberKey(-l.Cents, packed)) : byNumber_.end();
      if (found != byNumber_.end())
        for (std::size_t e : found->second) consider(e);
    } else {
      for (std::size_t e : EntriesOf(-l.Cents)) consider(e);
    }
    if (best) Take(line, *best, MatchRule::CheckNumber);
  }

  // The checks of each amount by their number, for the amounts and
  // numbers the statement's checks hold.
  void IndexByNumber() {
    const NumberedChecks wanted(statement_);
    if (wanted.Empty()) return;
    for (std::size_t e : candidates_)
      if (wanted.Holds(entries_[e]))
        byNumber_[AmountAndNumberKey(entries_[e].Cents, PackedKeyOfNumber(entries_[e].Number()))].push_back(e);
  }

  // Nearer by date, or as near and not yet cancelled where the other is.
  bool Nearer(std::size_t line, std::size_t entry, std::size_t than) {
    const long a = std::labs(Distance(line, entry)), b = std::labs(Distance(line, than));
    return a < b || (a == b && !entries_[entry].Cancelled && entries_[than].Cancelled);
  }

  static bool SameKind(const StatementLine& l, bool deposit) { return l.Cents == 0 || (l.Cents > 0) == deposit; }

  // A line and a check that both carry numbers, different ones.
  bool NumbersConflict(const std::string& lineKey, std::size_t entry) const {
    if (lineKey.empty() || entries_[entry].Deposit) return false;
    return !PackedKeyOfNumber(entries_[entry].Number()).Empty() && !SameNumber(lineKey, entry);
  }

  void MatchByAmountAndDate() {
    std::vector<Pair> pairs;
    for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
      if (lineTaken_[line]) continue;
      const StatementLine& l = statement_.Lines[line];
      const std::string& key = lineKeys_[line];
      for (std::size_t e : EntriesOf(l.Cents < 0 ? -l.Cents : l.Cents)) {
        if (entryTaken_[e] || !SameKind(l, entries_[e].Deposit) || !DateOf(e) || NumbersConflict(key, e)) continue;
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

  // The payee's id (from 1), one for each payee text.
  std::uint32_t PayeeIdOf(std::size_t entry) {
    std::uint32_t& id = payeeIdOf_[entry];
    if (id == 0) {
      const std::string_view payee = entries_[entry].Payee();
      auto found = payeeIds_.find(payee);
      if (found == payeeIds_.end()) {
        found = payeeIds_.emplace(payee, static_cast<std::uint32_t>(payeeIds_.size() + 1)).first;
        similarityOf_.push_back({});
      }
      id = found->second;
    }
    return id;
  }

  // PayeeSimilarity of a line and an entry's payee, once for each payee
  // while the line's candidates are looked at: a register repeats its
  // payees (similarity reads ASCII letters and digits only, which code page
  // 1252 and UTF-8 write alike).
  double Similarity(std::size_t line, std::size_t entry, std::uint32_t payee) {
    Similar& known = similarityOf_[payee - 1];
    if (known.LinePlusOne != line + 1)
      known = {line + 1, PayeeSimilarity(statement_.Lines[line].Payee, entries_[entry].Payee())};
    return known.Value;
  }
  struct Similar {
    std::size_t LinePlusOne = 0;  // the line it was last compared with, from 1
    double Value = 0;
  };
  std::vector<Similar> similarityOf_;  // by payee id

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

  // An entry a line can reach, with what its pairs are ranked by.
  struct Dated {
    Day Date;
    std::uint32_t Entry;
    std::uint32_t Payee;
    bool Deposit, Cancelled;
    bool operator<(const Dated& other) const { return std::tie(Date, Entry) < std::tie(other.Date, other.Entry); }
  };
  using DayIndex = std::unordered_map<std::int32_t, std::vector<Dated>>;

  // Each amount's entries dated where a line not yet taken can reach them,
  // sorted by day.
  DayIndex EntriesByDay() {
    std::optional<Day> earliest, latest;
    for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
      if (lineTaken_[line]) continue;
      const Day day = statement_.Lines[line].Date;
      if (!earliest || day < *earliest) earliest = day;
      if (!latest || day > *latest) latest = day;
    }
    DayIndex byDay;
    if (!earliest) return byDay;
    const Day from = *earliest - std::chrono::days(options_.DaysAfter), to = *latest + std::chrono::days(options_.DaysBefore);
    for (std::size_t e : candidates_)
      if (const Day* date = DateOf(e); date && *date >= from && *date <= to)
        byDay[entries_[e].Cents].push_back({*date, static_cast<std::uint32_t>(e), PayeeIdOf(e), entries_[e].Deposit,
                                            entries_[e].Cancelled});
    for (auto& [cents, days] : byDay) std::sort(days.begin(), days.end());
    return byDay;
  }

  // The line's pairs at a distance (either way) with entries not yet taken.
  void PairsOf(std::size_t line, long distance, const std::vector<Dated>& days, std::vector<RankedPair>& own) {
    const StatementLine& l = statement_.Lines[line];
    const std::string& key = lineKeys_[line];
    own.clear();
    for (const long apart : {distance, -distance}) {
      if (apart > options_.DaysAfter || apart < -options_.DaysBefore) continue;
      const Day day = l.Date - std::chrono::days(apart);
      auto at = std::lower_bound(days.begin(), days.end(), Dated{day, 0, 0, false, false});
      for (; at != days.end() && at->Date == day; ++at) {
        if (entryTaken_[at->Entry] || !SameKind(l, at->Deposit) || NumbersConflict(key, at->Entry)) continue;
        own.push_back(Ranked(Similarity(line, at->Entry, at->Payee), at->Cancelled, line, at->Entry));
      }
      if (distance == 0) break;
    }
  }

  // The same as MatchByAmountAndDate, a distance at a time: pairs of a
  // distance only follow those of all smaller ones, so each distance's pairs
  // of lines and entries not yet taken are sorted and taken in turn.
  void MatchByAmountAndDateInLevels() {
    const DayIndex byDay = EntriesByDay();
    if (byDay.empty()) return;
    std::vector<RankedPair> pairs, own;
    const std::vector<Dated> none;
    const long widest = std::max(options_.DaysAfter, options_.DaysBefore);
    for (long distance = 0; distance <= widest; ++distance) {
      pairs.clear();
      const LinesLeft left(statement_, lineTaken_);
      for (std::size_t line = 0; line < statement_.Lines.size(); ++line) {
        if (lineTaken_[line]) continue;
        const auto days = byDay.find(std::abs(statement_.Lines[line].Cents));
        PairsOf(line, distance, days == byDay.end() ? none : days->second, own);
        KeepFirst(own, left.Rivals(statement_.Lines[line], distance));
        pairs.insert(pairs.end(), own.begin(), own.end());
      }
      std::sort(pairs.begin(), pairs.end());
      for (const RankedPair& p : pairs) {
        const std::size_t line = p.second >> 32 & 0x7FFFFFFF, entry = p.second & 0xFFFFFFFF;
        if (!lineTaken_[line] && !entryTaken_[entry]) Take(line, entry, MatchRule::AmountAndDate);
      }
    }
  }

  // The lines not yet taken, by amount and day.
  class LinesLeft {
   public:
    LinesLeft(const Statement& statement, const std::vector<bool>& taken) {
      for (std::size_t line = 0; line < statement.Lines.size(); ++line)
        if (!taken[line]) ++count_[Key(statement.Lines[line], 0)];
    }
    // The lines that can take an entry the line could pair with at the
    // distance: those of its amount whose entries at the distance can be
    // its own, dated on its day or twice the distance from it (itself too).
    std::size_t Rivals(const StatementLine& line, long distance) const {
      std::size_t n = Count(Key(line, 0));
      if (distance > 0) n += Count(Key(line, 2 * distance)) + Count(Key(line, -2 * distance));
      return n;
    }

   private:
    static std::uint64_t Key(const StatementLine& line, long days) {
      const auto day = static_cast<std::uint32_t>((line.Date + std::chrono::days(days)).time_since_epoch().count());
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::abs(line.Cents))) << 32 | day;
    }
    std::size_t Count(std::uint64_t key) const {
      const auto found = count_.find(key);
      return found == count_.end() ? 0 : found->second;
    }
    std::unordered_map<std::uint64_t, std::size_t> count_;
  };

  // Keeps a line's first n pairs of a distance, n being its rivals: each of
  // the others takes one entry at most, so the line takes one of its first
  // n. Where every entry is of a few amounts, a line has hundreds.
  static void KeepFirst(std::vector<RankedPair>& pairs, std::size_t n) {
    if (pairs.size() <= n) return;
    std::nth_element(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(n), pairs.end());
    pairs.resize(n);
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
  std::vector<bool> lineTaken_, entryTaken_;
  std::vector<signed char> dateState_;
  std::vector<Day> dates_;
  std::unordered_map<std::int32_t, std::vector<std::size_t>> byCents_;
  std::vector<std::size_t> candidates_;
  std::vector<std::string> lineKeys_;  // CheckNumberKey of each line's number  // the entries of byCents_, in entry order: a year is read in its order
  Matching result_;
};

}  // namespace

Matching MatchStatement(const Statement& statement, const std::vector<YearEntry>& entries, const MatchOptions& options) {
  return Matcher(statement, entries, options, true).Run();
}

Matching MatchStatementPlainly(const Statement& statement, const std::vector<YearEntry>& entries,
                               const MatchOptions& options) {
  return Matcher(statement, entries, options, false).Run();
}
