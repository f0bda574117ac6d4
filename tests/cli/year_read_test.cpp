// The year as the import reads it: only the entries a statement can match
// are kept, and what it finds and sums is what a read of every entry gives;
// a month file that changed after the read is not written over.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "cli/account_year.h"
#include "cli/cancel_marks.h"
#include "cli/csv_layout.h"
#include "cli/csv_statement.h"
#include "cli/description_number.h"
#include "cli/matching.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

// The January account with entries the statement cannot match around it:
// other amounts in other months, a cancelled one of the statement's days,
// one of a date that cannot be read, and many of a month full of them.
Months WiderYear() {
  Months m = JanuaryMonths();
  m[1].push_back({"111", "1/15/24", "Cancelled long ago", "77.00", "", true});
  m[1].push_back({"112", "someday", "Undated", "13.00", "", false});
  m[1].push_back({"113", "1/9/24", "Not on the statement", "19.99", "", false});
  for (int i = 0; i < 300; ++i)
    m[5].push_back({std::to_string(200 + i), "5/" + std::to_string(1 + i % 28) + "/24", "Filler", "3." + std::to_string(10 + i % 80),
                    "", i % 2 == 0});
  m[12].push_back({"9999", "12/31/24", "Interest", "0.45", "", false});
  return m;
}

Statement JanuaryStatement() {
  CsvLayout layout;
  EXPECT_TRUE(CsvPreset("us-signed", layout));
  Statement statement;
  Problem problem;
  EXPECT_TRUE(ReadCsvStatement("january-us.csv", ReadBytes(Fixture("january-us.csv")), layout, statement, problem))
      << Describe(problem);
  return statement;
}

using Place = std::pair<int, std::uint32_t>;  // month and index

Place PlaceOf(const AccountYear& year, std::size_t entry) { return {year.Entries[entry].Month, year.Entries[entry].Index}; }

// The matching as places in the files, whatever the year kept.
struct Found {
  std::vector<std::tuple<std::size_t, Place, MatchRule>> Matches;
  std::vector<std::size_t> UnmatchedLines;
  std::vector<Place> UnmatchedEntries;
  bool operator==(const Found&) const = default;
};

Found FoundIn(const AccountYear& year, const Matching& matching) {
  Found found;
  for (const Match& m : matching.Matches) found.Matches.emplace_back(m.Line, PlaceOf(year, m.Entry), m.Rule);
  found.UnmatchedLines = matching.UnmatchedLines;
  for (std::size_t e : matching.UnmatchedEntries) found.UnmatchedEntries.push_back(PlaceOf(year, e));
  return found;
}

OutstandingTotals Sums(const AccountYear& year) {
  OutstandingTotals totals = year.Unlisted;
  for (const YearEntry& e : year.Entries) e.AddTo(totals);
  return totals;
}

TEST(YearRead, TheStatementsCandidatesMatchAndSumAsTheWholeYear) {
  TempDir dir;
  WriteAccount(dir, "HOME", JanuaryBalance, WiderYear());
  const Statement statement = JanuaryStatement();
  MatchOptions options;
  options.Year = 2024;
  AccountYear whole, candidates;
  Problem problem;
  ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), whole, problem)) << Describe(problem);
  ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), candidates, problem, EntriesThatCanMatch(statement, options, LineNumbers::Final)))
      << Describe(problem);
  EXPECT_LT(candidates.Entries.size(), whole.Entries.size() / 10);
  EXPECT_EQ(whole.Unlisted.Checks, 0);
  const Found all = FoundIn(whole, MatchStatement(statement, whole.Entries, options));
  EXPECT_EQ(FoundIn(candidates, MatchStatement(statement, candidates.Entries, options)), all);
  EXPECT_FALSE(all.Matches.empty());
  // The undated entry and 113 are among those the statement does not show.
  EXPECT_NE(std::find(all.UnmatchedEntries.begin(), all.UnmatchedEntries.end(), Place{1, 9}), all.UnmatchedEntries.end());
  EXPECT_NE(std::find(all.UnmatchedEntries.begin(), all.UnmatchedEntries.end(), Place{1, 10}), all.UnmatchedEntries.end());
  const OutstandingTotals a = Sums(whole), b = Sums(candidates);
  EXPECT_EQ(a.Checks, b.Checks);
  EXPECT_EQ(a.Deposits, b.Deposits);
  EXPECT_EQ(b.Deposits, 150000 + 45);
  // The kept entries' texts are their own, not the read window's.
  for (const YearEntry& e : candidates.Entries) {
    const YearEntry& same = *std::find_if(whole.Entries.begin(), whole.Entries.end(), [&](const YearEntry& w) {
      return w.Month == e.Month && w.Index == e.Index;
    });
    EXPECT_EQ(std::string(e.Text, e.TextSize()), std::string(same.Text, same.TextSize()));
    EXPECT_EQ(e.FlagOffset, same.FlagOffset);
  }
}

// Checks that March's lines take by number though written months before
// (one by the number in its description, one of month 0 with a leading
// zero), a check of the same amount that no line can reach, one that the
// first line reaches on its last day, and the year around them.
TEST(YearRead, ChecksTakenByNumberAreKeptWhateverTheirDates) {
  TempDir dir;
  Months months = WiderYear();
  months[0].push_back({"0121", "12/30/23", "Plumber", "66.00", "", false});
  months[1].push_back({"120", "1/5/24", "Roofer", "71.00", "", false});
  months[1].push_back({"999", "1/6/24", "Roofer", "71.00", "", false});
  months[3].push_back({"", "3/8/24", "Baker", "55.00", "", false});
  WriteAccount(dir, "HOME", JanuaryBalance, months);
  CsvLayout layout;
  ASSERT_TRUE(CsvPreset("us-signed", layout));
  Statement statement;
  Problem problem;
  ASSERT_TRUE(ReadCsvStatement("march.csv",
                               "Date,Check Number,Description,Amount\n03/20/2024,,CHECK 120,-71.00\n"
                               "03/21/2024,121,,-66.00\n03/22/2024,,GROCER,-71.00\n03/18/2024,,BAKER,-55.00\n",
                               layout, statement, problem))
      << Describe(problem);
  AddNumbersFromDescriptions(statement);
  MatchOptions options;
  options.Year = 2024;
  AccountYear whole;
  ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), whole, problem)) << Describe(problem);
  const Found all = FoundIn(whole, MatchStatement(statement, whole.Entries, options));
  ASSERT_EQ(all.Matches.size(), 3u);
  EXPECT_EQ(all.Matches[0], std::make_tuple(std::size_t{0}, Place{1, 11}, MatchRule::CheckNumber));
  EXPECT_EQ(all.Matches[1], std::make_tuple(std::size_t{1}, Place{0, 1}, MatchRule::CheckNumber));
  EXPECT_EQ(all.Matches[2], std::make_tuple(std::size_t{3}, Place{3, 1}, MatchRule::AmountAndDate));
  for (const LineNumbers numbers : {LineNumbers::Final, LineNumbers::MayChange}) {
    AccountYear candidates;
    ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), candidates, problem, EntriesThatCanMatch(statement, options, numbers)))
        << Describe(problem);
    EXPECT_EQ(FoundIn(candidates, MatchStatement(statement, candidates.Entries, options)), all);
    const bool farCheckKept = std::any_of(candidates.Entries.begin(), candidates.Entries.end(),
                                          [](const YearEntry& e) { return e.Number() == "999"; });
    EXPECT_EQ(farCheckKept, numbers == LineNumbers::MayChange) << "any entry of a line's amount, when numbers may change";
  }
}

TEST(YearRead, EntriesAcrossManyWindowsReadAsWritten) {
  // A month of entries of every length of payee crosses the read window
  // many times; each entry keeps its texts and the place of its flag.
  TempDir dir;
  Months months;
  for (int i = 0; i < 5000; ++i)
    months[4].push_back({std::to_string(1000 + i), "4/" + std::to_string(1 + i % 30) + "/24", std::string(i % 31, 'p'),
                         std::to_string(i) + ".25", std::string(i % 17, 'm'), i % 3 == 0});
  WriteAccount(dir, "BIG", "0", months);
  AccountYear year;
  Problem problem;
  ASSERT_TRUE(ReadAccountYear(dir.File("BIG.QFN"), year, problem)) << Describe(problem);
  ASSERT_EQ(year.Entries.size(), 5000u);
  const std::string bytes = ReadBytes(dir.File("BIG4.DAT"));
  for (std::size_t i = 0; i < year.Entries.size(); ++i) {
    const YearEntry& e = year.Entries[i];
    const Entry& w = months[4][i];
    ASSERT_EQ(e.Payee(), w.Payee) << i;
    ASSERT_EQ(e.Memo(), w.Memo) << i;
    ASSERT_EQ(e.Cents, static_cast<std::int32_t>(i * 100 + 25)) << i;
    ASSERT_EQ(bytes[e.FlagOffset], w.Cancelled ? '1' : '0') << i;
    ASSERT_EQ(e.Line, 2 + 6 * i) << i;
  }
}

TEST(YearRead, ALineLongerThanTheFileLayersBufferIsMeasuredWhole) {
  TempDir dir;
  Months months;
  for (int i = 0; i < 2000; ++i) months[6].push_back({"1", "6/1/24", "Payee", "1.00", "", false});
  months[6][1500].Payee = std::string(200000, 'x');
  WriteAccount(dir, "LONG", "0", months);
  AccountYear year;
  Problem problem;
  EXPECT_FALSE(ReadAccountYear(dir.File("LONG.QFN"), year, problem));
  EXPECT_EQ(Describe(problem), dir.File("LONG6.DAT:") + std::to_string(2 + 6 * 1500 + 2) +
                                   ": the payee has 200000 characters; a month file holds at most 30");
}

TEST(YearRead, AMonthFileChangedAfterTheReadIsNotWrittenOver) {
  const struct {
    const char* name;
    std::string (*change)(std::string);
  } changes[] = {
      {"an amount", [](std::string b) { return b.replace(b.find("45.00"), 5, "46.00"); }},
      {"an entry more", [](std::string b) { return "9\r\n" + b.substr(3) + "120\r\n3/1/24\r\nNew\r\n1.00\r\n\r\n0\r\n"; }},
      {"a mark", [](std::string b) { return b.replace(b.find("0\r\n", b.find("ACME")), 1, "1"); }},
  };
  for (const auto& c : changes) {
    TempDir dir;
    WriteAccount(dir, "HOME", JanuaryBalance, JanuaryMonths());
    AccountYear year;
    Problem problem;
    ASSERT_TRUE(ReadAccountYear(dir.File("HOME.QFN"), year, problem)) << Describe(problem);
    EXPECT_EQ(SetCancelledMarks(year, {1}), std::vector<int>{1});  // 101, in month 1
    const std::string changed = c.change(ReadBytes(dir.File("HOME1.DAT")));
    WriteBytes(dir.File("HOME1.DAT"), changed);
    const auto files = DirectoryFiles(dir.Path());
    EXPECT_FALSE(CommitMonths(year, {1}, {}, problem)) << c.name;
    EXPECT_EQ(Describe(problem), dir.File("HOME1.DAT") + ": was changed while the import read it; no month file was changed")
        << c.name;
    EXPECT_EQ(DirectoryFiles(dir.Path()), files) << c.name;
  }
}

}  // namespace
