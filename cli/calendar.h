// Calendar days of statement lines and entries, read from the ways they are
// written, and written back as YYYY-MM-DD.
//
// Does not: know time of day or time zones: a day is the date as written, a
// time after it is read past.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "data/entry_date.h"

using Day = std::chrono::sys_days;

// A date by a format: %d day and %m month of one or two digits, %Y a year of
// four digits, %y of two (1970 to 2069); the time, read past: %H hours of
// one or two digits, %M minutes and %S seconds of two (a fraction after a
// point), %z a zone (Z, +01, +0100, +01:00); any other character (a T)
// stands for itself. Where the format gives no hours, a time after the
// date (" 15:08:08", "T13:00:00Z", " 09:30 UTC") is read past. False when
// the text does not fit the format or is no real day.
bool ReadDate(std::string_view text, std::string_view format, Day& day);
// True for a format with each of %d, %m and one of %Y or %y exactly once,
// and %H, %M, %S, %z at most once (minutes only with hours).
bool IsDateFormat(std::string_view format);

// An OFX date: YYYYMMDD, then any time (with milliseconds after a point or
// a colon) and zone ("[-4:EDT]"), which do not move the day.
bool ReadOfxDate(std::string_view text, Day& day);

std::string DayText(Day day);
int YearOf(Day day);
// Days from one day to another (negative when to is earlier).
inline long DaysBetween(Day from, Day to) { return static_cast<long>((to - from).count()); }
