// The matching rule on statements and entries made in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "cli/amount_text.h"

#include "cli/matching.h"
#include "tests/cli/cli_support.h"

namespace {

// Entries read from month file text that lives as long as the test.
class EntryList {
 public:
  // Every entry given here lands in the one month; a test that needs several months starts from an
  // empty list and calls Add.
  EntryList(std::initializer_list<clitest::Entry> entries, int month = 1) {
    for (const clitest::Entry& e : entries) Add(month, e);
  }
  // Each entry is written into a month text of its own and parsed back, so the index of an entry
  // in Entries() is the order in which it was added. The expected index lists in the tests rest on
  // that.
  EntryList& Add(int month, const clitest::Entry& e) {
    texts_.push_back(clitest::MonthBytes({e}));
    Problem problem;
    int count = 0;
    EXPECT_TRUE(ForEachMonthEntry(texts_.back(), month, "test", [this](const YearEntry& e) { entries_.push_back(e); },
                                  count, problem))
        << Describe(problem);
    return *this;
  }
  const std::vector<YearEntry>& Entries() const { return entries_; }

 private:
  // A deque, because its push_back leaves references to the earlier strings valid. A vector would
  // move the strings as it grows, and an entry that points into its text would be left with the
  // old place.
  std::deque<std::string> texts_;
  std::vector<YearEntry> entries_;
};

// The cents are positive even for money paid out; a check of 1000 is met by a statement line of
// -1000. The number "9999" turns the entry into a deposit, which a positive line meets.
clitest::Entry Check(const char* number, const char* date, std::int32_t cents, const char* payee = "",
                     bool cancelled = false) {
  return {number, date, payee, AmountText(cents), "", cancelled};
}

// The sign of the cents gives the direction: negative for money out, positive for money in. An
// empty number stands for a line that names no check.
StatementLine MakeLine(const char* isoDay, std::int32_t cents, const char* number = "", const char* payee = "") {
  StatementLine l;
  int y = 0, m = 0, d = 0;
  std::sscanf(isoDay, "%d-%d-%d", &y, &m, &d);
  l.Date = Day(std::chrono::year{y} / m / d);
  l.Cents = cents;
  l.CheckNumber = number;
  l.Payee = payee;
  return l;
}

Matching MatchLines(const std::vector<StatementLine>& lines, const std::vector<YearEntry>& entries, MatchOptions options = {}) {
  Statement s;
  s.Lines = lines;
  // Year 0 counts as not set. The options are a copy, so filling in the year does not reach the
  // caller's object, which some tests use again.
  if (options.Year == 0) options.Year = 2024;
  return MatchStatement(s, entries, options);
}

// line -> entry of each match, -1 for a line without one.
std::vector<int> Pairs(const Matching& m, std::size_t lines) {
  // The result is indexed by line, so the count passed in must be the number of lines that were
  // matched; a smaller one would write past the end.
  std::vector<int> out(lines, -1);
  for (const Match& match : m.Matches) out[match.Line] = static_cast<int>(match.Entry);
  return out;
}

// Around an entry of January 10 the default window runs from the 7th to the 20th. The 6th and the
// 21st are the first days outside, so both edges are pinned as inclusive.
TEST(Matching, DateWindowIsTenDaysAfterToThreeDaysBeforeTheEntry) {
  const EntryList list = {Check("", "1/10/24", 1000)};
  const std::vector<YearEntry>& entries = list.Entries();
  const struct {
    const char* day;
    bool matched;
  } cases[] = {{"2024-01-06", false}, {"2024-01-07", true}, {"2024-01-10", true},
               {"2024-01-20", true},  {"2024-01-21", false}};
  for (const auto& c : cases)
    EXPECT_EQ(MatchLines({MakeLine(c.day, -1000)}, entries).Matches.size(), c.matched ? 1u : 0u) << c.day;
  // January 10 plus 30 days is February 9, the last day that still fits. With no days allowed
  // before, January 9 fails although it is one day off.
  MatchOptions wide;
  wide.DaysAfter = 30;
  wide.DaysBefore = 0;
  EXPECT_EQ(MatchLines({MakeLine("2024-02-09", -1000)}, entries, wide).Matches.size(), 1u);
  EXPECT_EQ(MatchLines({MakeLine("2024-01-09", -1000)}, entries, wide).Matches.size(), 0u);
}

// The number "0095" in the register equals "95" on the statement, so leading zeros do not count.
// The two dates are 105 days apart, far outside the window.
TEST(Matching, CheckNumberAndAmountWhateverTheDates) {
  const EntryList list = {Check("0095", "12/1/23", 2000), Check("96", "1/2/24", 2000),
                                          Check("97", "1/2/24", 2500)};
  const std::vector<YearEntry>& entries = list.Entries();
  // 95 clears months later; 97 has another amount, and its number keeps it
  // off check 96 although amount and dates would fit.
  const Matching m = MatchLines({MakeLine("2024-03-15", -2000, "95"), MakeLine("2024-01-03", -2000, "97")}, entries);
  EXPECT_EQ(Pairs(m, 2), (std::vector<int>{0, -1}));
  EXPECT_EQ(m.Matches[0].Rule, MatchRule::CheckNumber);
  EXPECT_EQ(Pairs(MatchLines({MakeLine("2024-03-15", -2000, "96")}, entries), 1), (std::vector<int>{1}));
}

// Entry 120 stays unmatched although one line has its amount and day, since that line names
// another check, and a second line is off by a single cent.
TEST(Matching, KindAmountAndConflictingNumbersKeepApart) {
  const EntryList list = {Check("9999", "1/10/24", 5000), Check("120", "1/11/24", 5000)};
  const std::vector<YearEntry>& entries = list.Entries();
  const std::vector<StatementLine> lines = {
      MakeLine("2024-01-11", 5000, "", "deposit"),  // money in: the deposit
      MakeLine("2024-01-11", -5000, "121"),         // check 121 is not check 120
      MakeLine("2024-01-11", -4999),                // no amount fits
  };
  const Matching m = MatchLines(lines, entries);
  EXPECT_EQ(Pairs(m, 3), (std::vector<int>{0, -1, -1}));
  EXPECT_EQ(m.UnmatchedLines, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(m.UnmatchedEntries, (std::vector<std::size_t>{1}));
}

// Both 25.00 checks are two days from their line, so the payee decides and picks index 3. The two
// "Same" checks tie on payee too and go in order. The last grocer line finds check 2 taken and
// gets check 1, eight days back and still within ten.
TEST(Matching, NearestDatesFirstThenPayeeThenOrder) {
  const EntryList list = {
      Check("1", "1/5/24", 4500, "City Water"),  Check("2", "1/12/24", 4500, "Grocer"),
      Check("3", "1/28/24", 2500, "Book Store"), Check("4", "1/28/24", 2500, "Shoe Store"),
      Check("5", "2/1/24", 700, "Same"),         Check("6", "2/1/24", 700, "Same"),
  };
  const std::vector<YearEntry>& entries = list.Entries();
  const std::vector<StatementLine> lines = {
      MakeLine("2024-01-13", -4500, "", "GROCER"),         MakeLine("2024-01-30", -2500, "", "SHOE STORE #12"),
      MakeLine("2024-02-02", -700, "", "SAME"),            MakeLine("2024-02-02", -700, "", "SAME"),
      MakeLine("2024-01-13", -4500, "", "GROCER AGAIN"),
  };
  // The second grocer line takes the farther 45.00 check: each entry once.
  EXPECT_EQ(Pairs(MatchLines(lines, entries), 5), (std::vector<int>{1, 3, 4, 5, 0}));
}

// The third line is the same as the second and loses the tie by its place; with both entries used
// it stays at -1.
TEST(Matching, EachEntryOnceAndTheNearerPairsWin) {
  const EntryList list = {Check("", "1/11/24", 900), Check("", "1/14/24", 900)};
  const std::vector<YearEntry>& entries = list.Entries();
  // Greedy by line order would give line 0 the 1/14 entry (1 day) and leave
  // line 1 the 1/11 one (4 days); nearest pairs first gives 1 + 1.
  const Matching m = MatchLines({MakeLine("2024-01-15", -900), MakeLine("2024-01-12", -900), MakeLine("2024-01-12", -900)},
                         entries);
  EXPECT_EQ(Pairs(m, 3), (std::vector<int>{1, 0, -1}));
}

TEST(Matching, AnEntryDateThatCannotBeReadMatchesOnlyByNumber) {
  const EntryList list = {Check("130", "soon", 1000), Check("", "later", 1000)};
  const std::vector<YearEntry>& entries = list.Entries();
  const Matching m = MatchLines({MakeLine("2024-01-15", -1000, "130"), MakeLine("2024-01-15", -1000)}, entries);
  EXPECT_EQ(Pairs(m, 2), (std::vector<int>{0, -1}));
  EXPECT_EQ(m.UnmatchedEntries, (std::vector<std::size_t>{1})) << "shown as not on the statement";
}

// Check 142 is dated on the end date itself and still counts as outstanding, so the end date is
// inclusive. Matching 140 shows that a cancelled entry is still open to a statement line.
TEST(Matching, CancelledEntriesMatchButAreNotOutstanding) {
  const EntryList list = {Check("140", "1/2/24", 300, "", true),
                                          Check("141", "1/3/24", 400, "", true),
                                          Check("142", "1/31/24", 500), Check("143", "2/10/24", 600)};
  const std::vector<YearEntry>& entries = list.Entries();
  Statement s;
  s.Lines = {MakeLine("2024-01-20", -300, "140")};
  s.EndDate = Day(std::chrono::year{2024} / 1 / 31);
  // The values are given by position, so they depend on the order of the members in MatchOptions;
  // swapping two integer members there would compile and change the test.
  const Matching m = MatchStatement(s, entries, {10, 3, DayOrder::MonthFirst, 2024});
  EXPECT_EQ(Pairs(m, 1), (std::vector<int>{0}));
  EXPECT_EQ(m.UnmatchedEntries, (std::vector<std::size_t>{2})) << "141 is cleared, 143 comes after the statement";
}

// Day first, the entry is February 5, one day before the line. Month first, which the second call
// gets by default, it is May 2, and the line comes 86 days too early.
TEST(Matching, EntryDatesInTheOrderGiven) {
  const EntryList list = {Check("", "5.2.24", 100)};
  const std::vector<YearEntry>& entries = list.Entries();
  MatchOptions dayFirst;
  dayFirst.EntryDates = DayOrder::DayFirst;
  EXPECT_EQ(MatchLines({MakeLine("2024-02-06", -100)}, entries, dayFirst).Matches.size(), 1u);
  EXPECT_EQ(MatchLines({MakeLine("2024-02-06", -100)}, entries).Matches.size(), 0u) << "May 2 as month first";
}

}  // namespace

namespace {

// Both entries read "12/28" and differ in month alone: month 0 makes it December 28, 2023, month
// 12 the same day of 2024. Each line two days later must find its own one, and a line of 2025
// finds neither.
TEST(Matching, ADateWithoutAYearIsTheRegistersYearAndMonthZerosTheYearBefore) {
  EntryList list({});
  list.Add(0, Check("", "12/28", 2000)).Add(12, Check("", "12/28", 2000));
  MatchOptions options;
  options.Year = 2024;
  const Matching last = MatchLines({MakeLine("2023-12-30", -2000)}, list.Entries(), options);
  ASSERT_EQ(last.Matches.size(), 1u);
  EXPECT_EQ(list.Entries()[last.Matches[0].Entry].Month, 0);
  const Matching same = MatchLines({MakeLine("2024-12-30", -2000)}, list.Entries(), options);
  ASSERT_EQ(same.Matches.size(), 1u);
  EXPECT_EQ(list.Entries()[same.Matches[0].Entry].Month, 12);
  EXPECT_EQ(MatchLines({MakeLine("2025-12-30", -2000)}, list.Entries(), options).Matches.size(), 0u);
}

// Random statements against random registers of few amounts, numbers and
// days, cleared and not: the indexes give what the plain rule does. The
// crowded shapes put hundreds of entries on a day and amount, more than the
// lines that can take them, and payees that tie.
struct RandomShape {
  // Days and Amounts are upper bounds for the random values. Payees is how many names are taken
  // from the front of the payee list, so it may not exceed the five there.
  int Entries, Lines, Days, Amounts, Payees;
};

TEST(Matching, TheIndexesMatchAsThePlainRuleDoes) {
  std::uint32_t seed = 12345;
  // Gives a number from 0 to n - 1, so n may not be 0. The unsigned product wraps by definition,
  // and the low eight bits are dropped because in such a generator they repeat after short cycles.
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const char* const payees[] = {"Grocer", "ACME Hardware", "Gym", "Payroll", ""};
  const RandomShape shapes[] = {{60, 25, 28, 4, 5}, {400, 40, 3, 2, 5}, {60, 60, 6, 1, 2}, {40, 60, 3, 1, 1}};
  for (const RandomShape& shape : shapes) {
    for (int round = 0; round < 40; ++round) {
      EntryList list({});
      for (int i = 0; i < shape.Entries; ++i) {
        const bool deposit = next(5) == 0;
        // About one entry in five is a deposit. The others have no number or one from 100 to 119,
        // some with a leading zero such as "0105", so that numbers repeat and both spellings meet.
        const std::string number = deposit ? "9999" : next(3) == 0 ? "" : next(7) == 0 ? "0" + std::to_string(100 + next(20)) : std::to_string(100 + next(20));
        // One date in ten cannot be read, and about half of the rest lack a year. In month 0 such
        // a date falls in 2023, too far from the 2024 lines to match by date.
        const std::string date = next(10) == 0 ? "someday" : std::to_string(1 + next(2)) + "/" + std::to_string(1 + next(shape.Days)) + (next(2) ? "/24" : "");
        list.Add(next(4) == 0 ? 0 : 1 + static_cast<int>(next(2)),
                 {number, date, payees[next(shape.Payees)], AmountText(100 * static_cast<std::int32_t>(1 + next(shape.Amounts))), "", next(3) == 0});
      }
      std::vector<StatementLine> lines;
      for (int i = 0; i < shape.Lines; ++i) {
        char day[24];
        // Line days run up to three past the last entry day, so some lines fall beyond the
        // entries.
        std::snprintf(day, sizeof day, "2024-0%u-%02u", 1 + next(2), 1 + next(shape.Days + 3));
        const std::int32_t cents = 100 * static_cast<std::int32_t>(1 + next(shape.Amounts)) * (next(4) == 0 ? 1 : -1);
        // Numbers go to money out alone and come from the same 100 to 119 as the entries, which
        // gives both hits and conflicts.
        const std::string number = cents < 0 && next(3) == 0 ? std::to_string(100 + next(20)) : "";
        lines.push_back(MakeLine(day, cents, number.c_str(), payees[next(shape.Payees)]));
      }
      Statement s;
      s.Lines = lines;
      MatchOptions options;
      options.Year = 2024;
      // The window changes each round, from 0 to 11 days after and 0 to 4 before, so a width of
      // zero is covered too.
      options.DaysAfter = static_cast<int>(next(12));
      options.DaysBefore = static_cast<int>(next(5));
      const std::string where = "shape of " + std::to_string(shape.Entries) + " entries, round " + std::to_string(round);
      const Matching indexed = MatchStatement(s, list.Entries(), options), plain = MatchStatementPlainly(s, list.Entries(), options);
      // This must stop the test on a difference, because the loop below indexes both lists by the
      // length of the plain one. Comparing by position also demands the same order of matches.
      ASSERT_EQ(indexed.Matches.size(), plain.Matches.size()) << where;
      for (std::size_t i = 0; i < plain.Matches.size(); ++i) {
        EXPECT_EQ(indexed.Matches[i].Line, plain.Matches[i].Line) << where;
        EXPECT_EQ(indexed.Matches[i].Entry, plain.Matches[i].Entry) << where;
        EXPECT_EQ(indexed.Matches[i].Rule, plain.Matches[i].Rule) << where;
      }
      EXPECT_EQ(indexed.UnmatchedLines, plain.UnmatchedLines) << where;
      EXPECT_EQ(indexed.UnmatchedEntries, plain.UnmatchedEntries) << where;
      // Two empty results would agree without testing anything, so each round has to yield at
      // least one match.
      EXPECT_FALSE(plain.Matches.empty()) << where;
    }
  }
}

}  // namespace
