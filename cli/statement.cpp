#include "cli/statement.h"

#include <algorithm>

std::optional<Day> Statement::LastDay() const {
  if (EndDate) return EndDate;
  if (Lines.empty()) return std::nullopt;
  return std::max_element(Lines.begin(), Lines.end(), [](const auto& a, const auto& b) { return a.Date < b.Date; })
      ->Date;
}
