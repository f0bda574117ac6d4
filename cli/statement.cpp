/*
 * Works out what a statement leaves unsaid: its span of days when dates are missing, and which
 * lines repeat earlier ones.
 */
#include "cli/statement.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

bool Earlier(const StatementLine& a, const StatementLine& b) { return a.Date < b.Date; }

}  // namespace

std::optional<Day> Statement::FirstDay() const {
  if (StartDate) return StartDate;
  if (Lines.empty()) return std::nullopt;
  return std::min_element(Lines.begin(), Lines.end(), Earlier)->Date;
}

std::optional<Day> Statement::LastDay() const {
  if (EndDate) return EndDate;
  if (Lines.empty()) return std::nullopt;
  return std::max_element(Lines.begin(), Lines.end(), Earlier)->Date;
}

std::string CheckNumberText(std::string number) {
  // "000" and "" both become "", while "0012" keeps its zeros.
  if (number.find_first_not_of('0') == std::string::npos) number.clear();
  return number;
}

void MarkRepeats(Statement& statement) {
  std::map<std::tuple<std::string, std::int32_t, Day>, long> first;
  for (StatementLine& l : statement.Lines) {
    // Without an id, equal amounts on one day may be separate transactions.
    if (l.FitId.empty()) continue;
    const auto [at, added] = first.emplace(std::make_tuple(l.FitId, l.Cents, l.Date), l.Line);
    if (!added) l.RepeatOf = at->second;
  }
}
