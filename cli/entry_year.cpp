#include "cli/entry_year.h"

#include <chrono>
#include <map>

#include "cli/text.h"

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order) {
  std::map<int, int> years;
  for (const YearEntry& e : entries) {
    Day day{};
    const std::string_view date = Trim(e.Date());
    if (e.Month != 0 && EntryDateNamesYear(date) && ReadEntryDate(date, order, 0, day)) ++years[YearOf(day)];
  }
  int best = 0, count = 0;
  for (const auto& [year, n] : years) {
    if (n <= count) continue;
    best = year;
    count = n;
  }
  if (count > 0) return best;
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return YearOf(today);
}
