/*
 * Groups the year's check numbers in a sorted map, then walks it once from lowest to highest to
 * find gaps and repeats.
 */
#include "cli/gaps.h"

#include <map>
#include <string>

#include "cli/text.h"

CheckNumberGaps FindCheckNumberGaps(const std::vector<YearEntry>& entries) {
  CheckNumberGaps gaps;
  std::map<long, std::vector<std::size_t>> uses;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Deposit) continue;
    if (entries[i].Month == 0) {
      gaps.Carried.push_back(i);
      continue;
    }
    const std::string number(Trim(entries[i].Number()));
    if (number.empty()) ++gaps.WithoutNumber;
    else if (number.find_first_not_of("0123456789") != std::string::npos) ++gaps.OtherNumbers;
    else uses[std::stol(number)].push_back(i);
  }
  // Lowest and Highest stay 0 here, while the carried checks and the other counts are already
  // filled in.
  if (uses.empty()) return gaps;
  gaps.Lowest = uses.begin()->first;
  gaps.Highest = uses.rbegin()->first;
  long expected = gaps.Lowest;
  for (const auto& [number, at] : uses) {
    gaps.Numbered += static_cast<long>(at.size());
    // After 101 and 102, expected is 103; meeting 105 records the range 103 to 104.
    if (number > expected) gaps.Missing.push_back({expected, number - 1});
    expected = number + 1;
    if (at.size() > 1) gaps.Duplicates.push_back({number, at});
  }
  return gaps;
}
