/*
 * Reads typed dates as calendar days and counts the years they name. SplitEntryDate breaks the
 * text into numbers, ReadEntryDate assigns them to year, month and day by the caller's order, and
 * MakeDay refuses days that do not exist. NamedYears accepts only dates with three numbers,
 * through DayNamingItsYear, so a default year is never counted.
 */
#include "data/entry_date.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Number {
  int value = 0;
  std::size_t digits = 0;
};

// Up to three numbers of one to four digits between one kind of separator:
// '/', '-' or '.'.
struct DateParts {
  Number Part[3];
  std::size_t Count = 0;
};

// Stops after four digits; a fifth is left for the caller, which refuses it as a separator.
bool TakePart(std::string_view text, std::size_t& at, Number& part) {
  const std::size_t start = at;
  part.value = 0;
  while (at < text.size() && at - start < 4 && IsDigit(text[at])) part.value = part.value * 10 + (text[at++] - '0');
  part.digits = at - start;
  return part.digits > 0;
}

// Succeeds only when the text ends right after a number: "3/4/" fails, and "1/2/3/4" leaves the
// loop with text remaining. A single number passes here, so callers must check Count.
bool SplitEntryDate(std::string_view text, DateParts& parts) {
  std::size_t at = 0;
  char separator = 0;
  while (at < text.size() && parts.Count < 3) {
    if (!TakePart(text, at, parts.Part[parts.Count++])) return false;
    if (at == text.size()) return true;
    const char c = text[at++];
    if ((c != '/' && c != '-' && c != '.') || (separator != 0 && c != separator) || at == text.size()) return false;
    separator = c;
  }
  return false;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool MakeDay(int year, int month, int dayOfMonth, std::chrono::sys_days& day) {
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(dayOfMonth)}};
  // The ranges are tested on the int values because chrono's month and day do not keep values
  // above 255 reliably; ok() then refuses days such as 30 February.
  if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31 || !date.ok()) return false;
  day = std::chrono::sys_days(date);
  return true;
}

int FullYear(int year, std::size_t digits) {
  // The digits typed decide, not the value: "24" becomes 2024 and "70" becomes 1970, but "0024"
  // stays year 24.
  if (digits > 2) return year;
  return year < 70 ? 2000 + year : 1900 + year;
}

bool ReadEntryDate(std::string_view text, DayOrder order, int defaultYear, std::chrono::sys_days& day) {
  DateParts parts;
  if (!SplitEntryDate(text, parts) || parts.Count < 2) return false;
  // Four digits make FullYear leave the default year as it is.
  Number year{defaultYear, 4};
  const Number* monthDay = parts.Part;
  if (parts.Count == 3) {
    year = order == DayOrder::YearFirst ? parts.Part[0] : parts.Part[2];
    if (order == DayOrder::YearFirst) monthDay = parts.Part + 1;
  }
  // Two numbers under YearFirst are read as month and day. With three, monthDay has skipped the
  // year: "2024-03-05" gives month 3, day 5.
  const Number& month = order == DayOrder::DayFirst ? monthDay[1] : monthDay[0];
  const Number& dayOfMonth = order == DayOrder::DayFirst ? monthDay[0] : monthDay[1];
  if (month.digits > 2 || dayOfMonth.digits > 2 || year.digits == 3) return false;
  return MakeDay(FullYear(year.value, year.digits), month.value, dayOfMonth.value, day);
}

bool EntryDateNamesYear(std::string_view text) {
  DateParts parts;
  return SplitEntryDate(text, parts) && parts.Count == 3;
}

std::optional<std::chrono::sys_days> DayNamingItsYear(std::string_view date, DayOrder order) {
  date = TrimBlanks(date);
  std::chrono::sys_days day{};
  // The check for three numbers comes first, so the default year 0 is never used.
  if (!EntryDateNamesYear(date) || !ReadEntryDate(date, order, 0, day)) return std::nullopt;
  return day;
}

void NamedYears::Add(std::string_view date, DayOrder order) { Add(date, order, 1); }

void NamedYears::Add(std::string_view date, DayOrder order, int count) {
  if (count <= 0) return;
  if (const std::optional<std::chrono::sys_days> day = DayNamingItsYear(date, order))
    counts_[static_cast<int>(std::chrono::year_month_day{*day}.year())] += count;
}

std::optional<int> NamedYears::Most() const {
  std::optional<int> best;
  int count = 0;
  for (const auto& [year, n] : counts_) {
    // The map runs from the earliest year up and a tie does not replace the best: four dates each
    // in 2023 and 2024 give 2023.
    if (n <= count) continue;
    best = year;
    count = n;
  }
  return best;
}
