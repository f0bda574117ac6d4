// The account's fourteen files as the companion command reads them: the
// balance of the account file and every entry of the thirteen month files,
// each entry with where it stands in its file.
//
// Does: check the files strictly against their layout and refuse, naming
// the file and line, what the program would read otherwise than its bytes
// say: a line longer than its field, a CR without LF, a count that is not
// the number of entries, a cancelled flag other than 0 or 1, an amount of
// other than digits and points, a balance that is not a number of cents
// within 32 bits. Sets AccountPath, so the data layer's names apply.
// Does not: write anything or show message boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/problem.h"
#include "data/month_file.h"

struct YearEntry {
  MonthFileRecord Record;   // the six lines as read
  int Month = 0;            // 0 to 12
  int Index = 0;            // position in its month file, from 0
  long Line = 0;            // line of its number in the month file
  std::size_t FlagOffset = 0;  // the cancelled flag's byte in the file
  std::int32_t Cents = 0;   // AmountToCents of the amount, as the program reads it
  bool Deposit = false;     // number "9999"
  bool Cancelled() const { return Record.Flag[0] == '1'; }
  // Cents with the sign of the balance: a check takes off, a deposit adds.
  std::int32_t SignedCents() const { return Deposit ? Cents : -Cents; }
};

struct MonthFileText {
  int Month = 0;
  std::string Path;   // the system's name (MonthFilePath)
  std::string Shown;  // as it stands on disk, for messages
  std::string Bytes;  // the whole file as read
};

struct AccountYear {
  std::string Shown;        // the account file as it stands on disk
  std::string Holder;       // its name line, UTF-8
  std::int32_t Balance = 0; // its balance line in cents
  std::vector<MonthFileText> Months;  // months 0 to 12
  std::vector<YearEntry> Entries;     // month by month, each in file order
};

// Reads the account file named on the command line (a host path) and its
// thirteen month files. False with the problem when a file is missing,
// unreadable or malformed.
bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem);

// The account file named on the command line as the system's path in
// AccountPath; false when it cannot be one (characters code page 1252
// cannot hold, too long, or no extension of four characters).
bool SetAccountPath(const std::string& accountArgument, Problem& problem);
