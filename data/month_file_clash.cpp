/*
 * Searches a directory for the first account file whose stem, followed by a number from 0 to 12,
 * can spell the same name as the given account's stem with such a number.
 */
#include "data/month_file_clash.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

// The stem of an account file name: all but its ".QFN" (any case); false
// for a name that is not an account file.
bool AccountStem(const std::string& name, std::string& stem) {
  // The size test rejects a bare ".QFN", which has no stem, and keeps size() - 4 from wrapping.
  if (name.size() <= 4 || !platform::SameFileName(name.substr(name.size() - 4).c_str(), ".QFN")) return false;
  stem = name.substr(0, name.size() - 4);
  return true;
}

// Tries all 13 by 13 pairs: stems A and A1 meet at 10 and 0, both giving A10.
bool MonthFilesMeet(const std::string& stem, const std::string& otherStem) {
  for (int mine = 0; mine <= 12; ++mine)
    for (int theirs = 0; theirs <= 12; ++theirs)
      if (platform::SameFileName((stem + std::to_string(mine)).c_str(), (otherStem + std::to_string(theirs)).c_str()))
        return true;
  return false;
}

}  // namespace

MonthFileClash FindMonthFileClash(const char* dir, const char* accountName, char* other, std::size_t otherSize) {
  const std::string name = accountName;
  const std::string stem = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
  std::vector<std::string> entries;
  if (!platform::ListDirectory(dir, entries)) return MonthFileClash::Unknown;
  for (const std::string& entry : entries) {
    std::string otherStem;
    // The account itself must be skipped, as equal stems meet at once on 0 and 0.
    if (!AccountStem(entry, otherStem) || platform::SameFileName(otherStem.c_str(), stem.c_str())) continue;
    if (!MonthFilesMeet(stem, otherStem)) continue;
    std::snprintf(other, otherSize, "%s", entry.c_str());
    return MonthFileClash::Clash;
  }
  return MonthFileClash::None;
}
