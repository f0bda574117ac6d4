#include "cli/entry_year.h"

#include <chrono>
#include <utility>

#include "cli/text.h"

int RegisterYear(const NamedYears& named, int fallback) { return named.Most().value_or(fallback); }

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order, int fallback) {
  NamedYears years;
  for (const YearEntry& e : entries)
    if (e.Month != 0) years.Add(e.Date(), order);
  return RegisterYear(years, fallback);
}

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order) {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return YearOfEntries(entries, order, YearOf(today));
}

bool ReadYearEntryDate(const YearEntry& entry, DayOrder order, int registerYear, Day& day) {
  return ReadEntryDate(Trim(entry.Date()), order, YearForMonth(registerYear, entry.Month), day);
}

EntryFilter CountingNamedYears(EntryFilter keep, NamedYears& named, DayOrder order) {
  return [keep = std::move(keep), &named, order](const YearEntry& e) {
    if (e.Month != 0) named.Add(e.Date(), order);
    return !keep || keep(e);
  };
}
