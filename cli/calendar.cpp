/*
 * Turns written dates into calendar days by moving one position through the text as each number or
 * literal character is taken. Both readers collect year, month and day as plain numbers and leave
 * it to MakeDay to decide whether they name a real day. IsDateFormat is the test to run on a
 * format beforehand, since ReadDate works with whatever format it is given.
 */
#include "cli/calendar.h"

#include <cstdio>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between min and max digits at text[at].
bool TakeNumber(std::string_view text, std::size_t& at, std::size_t min, std::size_t max, int& value) {
  // Takes as many digits as max allows, so with one to two digits "1231" gives 12 and leaves "31"
  // for the next field, while "3/" gives 3 and stops at the slash.
  std::size_t count = 0;
  value = 0;
  while (at < text.size() && count < max && IsDigit(text[at])) {
    value = value * 10 + (text[at++] - '0');
    ++count;
  }
  return count >= min;
}

}  // namespace

bool ReadDate(std::string_view text, std::string_view format, Day& day) {
  int year = 0, month = 0, dayOfMonth = 0;
  std::size_t at = 0;
  for (std::size_t f = 0; f < format.size(); ++f) {
    // A '%' at the very end has no field letter after it and is compared as an ordinary character.
    if (format[f] != '%' || f + 1 == format.size()) {
      if (at >= text.size() || text[at] != format[f]) return false;
      ++at;
      continue;
    }
    const char field = format[++f];
    bool ok = false;
    if (field == 'd') ok = TakeNumber(text, at, 1, 2, dayOfMonth);
    if (field == 'm') ok = TakeNumber(text, at, 1, 2, month);
    if (field == 'Y') ok = TakeNumber(text, at, 4, 4, year);
    if (field == 'y') {
      ok = TakeNumber(text, at, 2, 2, year);
      year = FullYear(year, 2);
    }
    // ok is still false for a letter that is none of the four fields, so such a format fits no
    // text.
    if (!ok) return false;
  }
  // Text left over is a mismatch: "1/2/20245" by %m/%d/%Y still has its last 5 unread.
  return at == text.size() && MakeDay(year, month, dayOfMonth, day);
}

bool IsDateFormat(std::string_view format) {
  int d = 0, m = 0, y = 0;
  for (std::size_t f = 0; f + 1 < format.size(); ++f) {
    if (format[f] != '%') continue;
    const char field = format[++f];
    if (field == 'd') ++d;
    else if (field == 'm') ++m;
    else if (field == 'Y' || field == 'y') ++y;
    else return false;
  }
  return d == 1 && m == 1 && y == 1;
}

bool ReadOfxDate(std::string_view text, Day& day) {
  std::size_t at = 0;
  int year = 0, month = 0, dayOfMonth = 0;
  if (!TakeNumber(text, at, 4, 4, year) || !TakeNumber(text, at, 2, 2, month) || !TakeNumber(text, at, 2, 2, dayOfMonth))
    return false;
  // A ninth digit is the start of a time, as in "20240131120000"; a letter or a dash there refuses
  // the text.
  return (at == text.size() || IsDigit(text[at]) || text[at] == '[' || text[at] == '.' || text[at] == ':') &&
         MakeDay(year, month, dayOfMonth, day);
}

std::string DayText(Day day) {
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

int YearOf(Day day) { return static_cast<int>(std::chrono::year_month_day{day}.year()); }
