/*
 * Turns date text into a calendar day by walking the text with one position, at, which the Take
 * functions share. A Take function reads from text[at], moves at past what it took and answers
 * false when the text does not fit. ReadDate drives them from a format and ReadOfxDate from a
 * fixed layout; both hand the year, month and day to MakeDay, whose answer settles whether the day
 * is real. A failed Take may leave at moved, so callers give up on the text instead of trying
 * another reading from there.
 */
#include "cli/calendar.h"

#include <cstdio>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between min and max digits at text[at].
bool TakeNumber(std::string_view text, std::size_t& at, std::size_t min, std::size_t max, int& value) {
  // Stops at max digits even when more follow, so %Y%m%d splits 20240131 into 2024, 01 and 31.
  // With min 0, finding no digit succeeds with value 0, which TakeZone uses for missing minutes.
  std::size_t count = 0;
  value = 0;
  while (at < text.size() && count < max && IsDigit(text[at])) {
    value = value * 10 + (text[at++] - '0');
    ++count;
  }
  return count >= min;
}

// A zone at text[at]: Z, or a sign and hours with or without minutes
// (+01, +0100, +01:00).
bool TakeZone(std::string_view text, std::size_t& at) {
  if (at < text.size() && text[at] == 'Z') return ++at, true;
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
  ++at;
  int hours = 0, minutes = 0;
  if (!TakeNumber(text, at, 2, 2, hours) || hours > 14) return false;
  if (at < text.size() && text[at] == ':') ++at;
  const std::size_t before = at;
  // at - before tells +01 (no minute digits) and +0100 (two) from +010 (one), which is refused.
  return TakeNumber(text, at, 0, 2, minutes) && (at == before || at - before == 2) && minutes < 60;
}

// Seconds' fraction after %S or the time read past: a point and digits.
void TakeFraction(std::string_view text, std::size_t& at) {
  // The point is taken only with a digit behind it; a lone point stays unread for the caller to
  // match or refuse.
  if (at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1])) {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
  }
}

// The time of day after a date whose format gives none: a space or T, then
// 13:00, 13:00:00 or 13:00:00.123, then a zone (Z, +01:00, " UTC"), if any.
bool IsTimeAfterDate(std::string_view rest) {
  std::size_t at = 0;
  if (rest.empty() || (rest[0] != ' ' && rest[0] != 'T')) return false;
  ++at;
  int hours = 0, minutes = 0, seconds = 0;
  // The length check must stand before rest[at++], which reads the colon and steps past it at
  // once. Hours alone, as in " 13", are refused.
  if (!TakeNumber(rest, at, 1, 2, hours) || hours > 23 || at >= rest.size() || rest[at++] != ':' ||
      !TakeNumber(rest, at, 2, 2, minutes) || minutes > 59)
    return false;
  if (at < rest.size() && rest[at] == ':') {
    ++at;
    // 60 lets a leap second through.
    if (!TakeNumber(rest, at, 2, 2, seconds) || seconds > 60) return false;
    TakeFraction(rest, at);
  }
  if (at < rest.size() && rest[at] == ' ') ++at;
  if (rest.substr(at) == "UTC" || rest.substr(at) == "GMT") return true;
  // Either nothing is left or a zone takes all the rest: "13:00" and "13:00+01:00" pass, "13:00
  // pm" does not.
  return at == rest.size() || (TakeZone(rest, at) && at == rest.size());
}

// A field of the format at text[at]: the date's, or the time's read past.
bool TakeField(char field, std::string_view text, std::size_t& at, int& year, int& month, int& dayOfMonth) {
  // Parts of the time land here, are checked for range and then dropped.
  int ignored = 0;
  switch (field) {
    case 'd': return TakeNumber(text, at, 1, 2, dayOfMonth);
    case 'm': return TakeNumber(text, at, 1, 2, month);
    case 'Y': return TakeNumber(text, at, 4, 4, year);
    case 'y':
      if (!TakeNumber(text, at, 2, 2, year)) return false;
      year = FullYear(year, 2);
      return true;
    case 'H': return TakeNumber(text, at, 1, 2, ignored) && ignored <= 23;
    case 'M': return TakeNumber(text, at, 2, 2, ignored) && ignored <= 59;
    case 'S':
      if (!TakeNumber(text, at, 2, 2, ignored) || ignored > 60) return false;
      TakeFraction(text, at);
      return true;
    case 'z': return TakeZone(text, at);
    default: return false;
  }
}

}  // namespace

bool ReadDate(std::string_view text, std::string_view format, Day& day) {
  int year = 0, month = 0, dayOfMonth = 0;
  std::size_t at = 0;
  bool time = false;
  for (std::size_t f = 0; f < format.size(); ++f) {
    // A % at the very end has no field letter after it, so it is matched as a plain character.
    if (format[f] != '%' || f + 1 == format.size()) {
      if (at >= text.size() || text[at] != format[f]) return false;
      ++at;
      continue;
    }
    const char field = format[++f];
    time = time || field == 'H';
    if (!TakeField(field, text, at, year, month, dayOfMonth)) return false;
  }
  // With %m/%d/%Y, "01/31/2024 13:00" passes by the second way. A format with %H reads the time
  // itself, so there the text must end where the format does.
  const bool end = at == text.size() || (!time && IsTimeAfterDate(text.substr(at)));
  return end && MakeDay(year, month, dayOfMonth, day);
}

bool IsDateFormat(std::string_view format) {
  // times counts H, M, S and z by their place in kTime: times[0] is the hours, times[1] the
  // minutes.
  int d = 0, m = 0, y = 0, times[4] = {0, 0, 0, 0};
  constexpr std::string_view kTime = "HMSz";
  // Stops before the last character, so a lone % at the end is passed over, matching ReadDate's
  // plain reading of it.
  for (std::size_t f = 0; f + 1 < format.size(); ++f) {
    if (format[f] != '%') continue;
    const char field = format[++f];
    if (field == 'd') ++d;
    else if (field == 'm') ++m;
    else if (field == 'Y' || field == 'y') ++y;
    else if (kTime.find(field) != std::string_view::npos) ++times[kTime.find(field)];
    else return false;
  }
  for (int t : times)
    if (t > 1) return false;
  // Minutes without hours would be read as the hours' place.
  if (times[1] && !times[0]) return false;
  return d == 1 && m == 1 && y == 1;
}

bool ReadOfxDate(std::string_view text, Day& day) {
  std::size_t at = 0;
  int year = 0, month = 0, dayOfMonth = 0;
  if (!TakeNumber(text, at, 4, 4, year) || !TakeNumber(text, at, 2, 2, month) || !TakeNumber(text, at, 2, 2, dayOfMonth))
    return false;
  // What may follow the eight digits is checked by its first character only: 20240131120000 and
  // 20240131[-4:EDT] pass, 20240131x does not.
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
