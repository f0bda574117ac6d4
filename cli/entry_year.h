// The year of entry dates typed without one ("12/30" as well as
// "12/30/25"), the same for import, export and gaps: such a date in months
// 1 to 12 belongs to the register's year, in month 0 (the entries carried
// over from last year) to the year before. The register's year is the year
// most full dates of months 1 to 12 name, else a fallback (the statement's
// year, or today's); a year given on the command line overrides it.
//
// Does not: guess the order of day and month (the caller says which).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/account_year.h"
#include "cli/calendar.h"

// The register's year of the entries: what their full dates of months 1 to
// 12 mostly name, else fallback.
int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order, int fallback);
// The same with today's year as the fallback.
int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order);
// Today's year: the register's year when no date names one.
int TodaysYear();
// The register's year from named years already counted, else fallback.
int RegisterYear(const NamedYears& named, int fallback);

// The year a date typed without one stands for in month.
inline int YearForMonth(int registerYear, int month) { return month == 0 ? registerYear - 1 : registerYear; }
// The entry's date read by the rule above.
bool ReadYearEntryDate(const YearEntry& entry, DayOrder order, int registerYear, Day& day);

// The named years of entry dates of months 1 to 12, each date text read
// once however often the year holds it (a year's entries are dated on few
// days).
class EntryYearCounter {
 public:
  explicit EntryYearCounter(DayOrder order) : order_(order) {}
  void Add(const YearEntry& entry);
  // The years of all dates added.
  NamedYears Years() const;

 private:
  struct Slot {
    std::uint64_t Key = 0;  // the text's bytes
    std::uint8_t Size = 0;
    int Count = 0;          // 0: unused
  };
  static std::string_view TextOf(const Slot& slot);
  DayOrder order_;
  NamedYears flushed_;  // of the texts a slot gave up
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
};

// A filter that first counts the named years of every entry it is asked
// about (the whole year, whatever keep takes) into counter, then asks keep.
EntryFilter CountingNamedYears(EntryFilter keep, EntryYearCounter& counter);
