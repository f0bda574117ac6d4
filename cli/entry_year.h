// The year in which entry dates typed without one are read, when the
// command line names none: the year most of the dated entries of months 1
// to 12 name, else the current year.
#pragma once

#include <vector>

#include "cli/account_year.h"
#include "cli/calendar.h"

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order);
