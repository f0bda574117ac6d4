// Entry dates as the user typed them (free text of eight characters at
// most) read as calendar days, and the year an account's typed dates name
// most often: the year of the register, shared by Start New Year's kept
// copy and the companion command's import, export and gaps.
//
// Does not: guess the order of day and month from the text (the caller
// says which it is), or know time zones.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

enum class DayOrder { MonthFirst, DayFirst, YearFirst };

// The day of a year, month and day of month, false when there is none.
bool MakeDay(int year, int month, int dayOfMonth, std::chrono::sys_days& day);
// A year written with two digits is 1970 to 2069; with more, as it stands.
int FullYear(int year, std::size_t digits);

// Two or three numbers between '/', '-' or '.' (one kind of separator):
// with two, the year is defaultYear; a year below 100 is 1970 to 2069.
// False for anything else or for a day that does not exist.
bool ReadEntryDate(std::string_view text, DayOrder order, int defaultYear, std::chrono::sys_days& day);
// True when an entry date has three numbers, so names its own year.
bool EntryDateNamesYear(std::string_view text);
// The day of an entry date that names its own year (blanks around it
// aside); nothing for one typed without a year or one that cannot be read.
std::optional<std::chrono::sys_days> DayNamingItsYear(std::string_view date, DayOrder order);

// The years that typed dates naming their own year give, counted; blanks
// around a date are not part of it.
class NamedYears {
 public:
  void Add(std::string_view date, DayOrder order);
  // The same for count dates of this text at once.
  void Add(std::string_view date, DayOrder order, int count);
  // The year most dates name (the earlier of years named equally often),
  // or nothing when no date named one.
  std::optional<int> Most() const;

 private:
  std::map<int, int> counts_;
};
