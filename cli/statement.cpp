#include "cli/statement.h"

#include <algorithm>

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
