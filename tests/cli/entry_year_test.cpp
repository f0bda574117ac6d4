// The register's year: the counter that reads each date text once names the
// year NamedYears names of the same dates, month 0's left out, over more
// distinct texts than it has room for.
#include <gtest/gtest.h>

#include "cli/entry_year.h"
#include "tests/cli/cli_support.h"

namespace {

TEST(EntryYear, TheCounterNamesTheYearNamedYearsNames) {
  const struct {
    int years;   // distinct years, from 2020
    int texts;   // distinct date texts of each
    int leader;  // the year given one more date
  } cases[] = {{1, 3, 0}, {3, 50, 2}, {4, 400, 1}, {2, 2000, 0}};
  for (const auto& c : cases) {
    clitest::Months months;
    NamedYears direct;
    for (int y = 0; y < c.years; ++y)
      for (int t = 0; t < c.texts + (y == c.leader ? 1 : 0); ++t) {
        const std::string date =
            std::to_string(1 + t % 12) + "/" + std::to_string(1 + t / 12 % 28) + "/" + std::to_string(20 + y);
        months[1 + t % 12].push_back({"1", date, "P", "1.00", "", false});
        direct.Add(date, DayOrder::MonthFirst);
      }
    months[0] = {{"1", "1/1/19", "Carried", "1.00", "", false}, {"1", "1/2/19", "Carried", "1.00", "", false}};
    std::vector<std::string> texts;
    for (int m = 0; m <= 12; ++m) texts.push_back(clitest::MonthBytes(months[m]));
    Problem problem;
    std::vector<YearEntry> entries;
    EntryYearCounter counter(DayOrder::MonthFirst);
    for (int m = 0; m <= 12; ++m) {
      int count = 0;
      ASSERT_TRUE(ForEachMonthEntry(texts[m], m, "test", [&](const YearEntry& e) { entries.push_back(e); }, count,
                                    problem))
          << Describe(problem);
    }
    for (const YearEntry& e : entries) counter.Add(e);
    EXPECT_EQ(counter.Years().Most(), direct.Most()) << c.texts;
    EXPECT_EQ(counter.Years().Most(), 2020 + c.leader) << c.texts;
    EXPECT_EQ(YearOfEntries(entries, DayOrder::MonthFirst, 1999), 2020 + c.leader);
  }
  EXPECT_EQ(EntryYearCounter(DayOrder::MonthFirst).Years().Most(), std::nullopt);
}

}  // namespace
