// Check numbers of the year: those missing between the lowest and the
// highest, and those used more than once. A check's number counts when it
// is digits (compared as numbers, so 0101 is 101); deposits (9999) do not
// count, and checks with no number or with other text are only counted.
// The checks of month 0, carried over from last year, are numbered in
// last year's run: they are left out of the range and listed apart.
//
// Does not: read files or print (the gaps command does).
#pragma once

#include <cstddef>
#include <vector>

#include "cli/account_year.h"

struct NumberRange {
  long First = 0;
  long Last = 0;
};

struct NumberUses {
  long Number = 0;
  std::vector<std::size_t> Entries;  // into the year's entries, in order
};

struct CheckNumberGaps {
  long Numbered = 0;   // checks with a number of digits
  long Lowest = 0, Highest = 0;
  std::vector<NumberRange> Missing;
  std::vector<NumberUses> Duplicates;
  long WithoutNumber = 0;   // checks whose number is empty
  long OtherNumbers = 0;    // checks whose number is not digits
  std::vector<std::size_t> Carried;  // month 0's checks, into the year's entries
};

CheckNumberGaps FindCheckNumberGaps(const std::vector<YearEntry>& entries);
