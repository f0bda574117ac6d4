#include "cli/entry_year.h"

#include <chrono>

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order) {
  NamedYears years;
  for (const YearEntry& e : entries)
    if (e.Month != 0) years.Add(e.Date(), order);
  if (const std::optional<int> year = years.Most()) return *year;
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return YearOf(today);
}
