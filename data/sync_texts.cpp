// The wording of what a sync tool did to an account.
#include "data/sync_texts.h"

#include <cinttypes>
#include <cstdio>

#include "data/balance_record.h"
#include "data/conflict_copies.h"

namespace {

// Indexed directly by a copy's Month, so an index must be 0 to 12; DescribeCopies turns negative
// months away before it looks here.
const char* const MonthNames[13] = {"Month 0", "January", "February", "March",     "April",   "May",     "June",
                                    "July",    "August",  "September", "October", "November", "December"};

// The fields are joined as C strings, so each must end in a zero byte. An empty memo adds no stray
// spaces, and only a flag starting with '1' counts as cleared, the same test ReadCheckRecord
// makes.
std::string EntryLine(const MonthFileRecord& r) {
  std::string line = std::string("    ") + r.Number + "  " + r.Date + "  " + r.Payee + "  " + r.Amount;
  if (r.Memo[0] != 0) line += std::string("  ") + r.Memo;
  if (r.Flag[0] == '1') line += "  (cleared)";
  return line + "\n";
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Cuts after the last separator of either kind; a path without one comes back whole, and one that
// ends in a separator gives an empty name.
std::string FileNameOf(const char* path) {
  const std::string text = path;
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string Dollars(std::int64_t cents) {
  // Negating as unsigned keeps the lowest int64 value defined, where negating the signed value
  // would overflow.
  const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  char text[40];
  // The sign is written apart because -50 / 100 is 0 and would lose it. For -1205 the magnitude
  // 1205 gives 12 and 05, so "-12.05"; %02 keeps the zero.
  std::snprintf(text, sizeof text, "%s%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

std::string DescribeCopies(const MergePlan& plan, std::size_t shown) {
  std::string text;
  for (const ConflictCopy& copy : plan.Copies) {
    text += copy.Name + ": ";
    if (!copy.Readable) {
      text += "cannot be read as a month file; it is left as it is.\n";
      continue;
    }
    // Must come before any use of MonthNames, since a negative month would index outside it.
    if (copy.Month < 0) {
      text += "a copy of the account file or its balance record; it holds no entries.\n";
      continue;
    }
    if (copy.Adds.empty() && copy.Clears == 0) {
      text += std::string("holds nothing that ") + MonthNames[copy.Month] + " lacks.\n";
      continue;
    }
    std::string what;
    if (!copy.Adds.empty()) what = Plural(copy.Adds.size(), "entry", "entries") + " that " + MonthNames[copy.Month] + " lacks";
    // With 2 adds and 1 clear for March: "2 entries that March lacks, and 1 entry cleared that
    // March has not cleared". Cleared entries are only counted, not listed below.
    if (copy.Clears > 0)
      what += (what.empty() ? "" : ", and ") + Plural(static_cast<std::size_t>(copy.Clears), "entry", "entries") +
              " cleared that " + MonthNames[copy.Month] + " has not cleared";
    text += what + ":\n";
    for (std::size_t i = 0; i < copy.Adds.size() && i < shown; ++i) text += EntryLine(copy.Adds[i]);
    // The test also keeps the unsigned subtraction from wrapping: 5 adds with shown 3 list three
    // and say "and 2 more".
    if (copy.Adds.size() > shown) text += "    and " + std::to_string(copy.Adds.size() - shown) + " more\n";
  }
  return text;
}

std::string DescribeTornSet(const BalanceFinding& finding, const std::string& accountName) {
  std::string files;
  for (const std::string& name : finding.Changed) files += (files.empty() ? "" : ", ") + name;
  // Unlike DescribeCopies, the text ends without a newline.
  return "The files of " + accountName + " were not all written by the same save: " + files +
         " changed since (a sync tool may have brought them from another machine, or they were edited). The balance "
         "is " + Dollars(finding.Recorded) + "; the entries in the month files give " + Dollars(finding.FromEntries) + ".";
}
