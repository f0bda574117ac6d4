/*
 * Hands the month range and the record test to the general month file pass, which does the
 * walking.
 */
#include "search/search_pass.h"

namespace {
constexpr int SearchCountLimit = 80;  // the search reads a longer count line
}

bool SearchMonthFiles(const SearchParameters& p, HWND owner, const MonthRecordAction& onMatch) {
  MonthPassOptions options;
  options.FromMonth = p.FromMonth;
  options.ToMonth = p.ToMonth;
  options.CountLimit = SearchCountLimit;
  options.Owner = owner;
  options.ErrorStyle = MB_ICONEXCLAMATION;
  // Holds p by reference, so options must not outlive this call.
  options.Match = [&p](const MonthFileRecord& record) { return RecordMatches(p, record); };
  return ForEachMonthRecord(options, onMatch);
}
