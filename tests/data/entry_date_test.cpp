// The year an account's typed dates name most often.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "data/entry_date.h"

namespace {

// Feeds a list of typed dates to a NamedYears, all in one day order, and returns the year it
// settles on, or nothing if none was named.
std::optional<int> MostOf(std::initializer_list<const char*> dates, DayOrder order = DayOrder::MonthFirst) {
  NamedYears years;
  for (const char* d : dates) years.Add(d, order);
  return years.Most();
}

TEST(NamedYears, TheYearMostDatesNameOrNone) {
  // 92 is named twice and 91 once, while "3/4" names no year and does not count.
  EXPECT_EQ(MostOf({"1/2/92", "2/3/92", "12/30/91", "3/4"}), 1992);
  EXPECT_EQ(MostOf({" 1/2/24 ", "1/5/2024", "12/30"}), 2024) << "blanks around a date, two and four digits";
  EXPECT_EQ(MostOf({"24.1.15", "24.2.3"}, DayOrder::YearFirst), 2024);
  EXPECT_EQ(MostOf({"1/2/25", "1/3/24"}), 2024) << "years named equally often: the earlier";
  EXPECT_EQ(MostOf({"12/30", "1/5", "", "jan 5", "2/30/24"}), std::nullopt) << "no date names a real day's year";
  EXPECT_EQ(MostOf({}), std::nullopt);
}

}  // namespace
