// An import worked out before anything is written, shared by the companion
// command and the program's Import Statement: the statement read, the
// year's entries that can figure read beside it, and the lines matched.
//
// Does: read an OFX or CSV statement (libofx reading it while the year is
// read), read the year strictly, take the register's year, match.
// Does not: take any lock (the caller holds the account: the command
// through account_guard.h, the program while the account is open), set a
// mark, or write a file.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "cli/account_year.h"
#include "cli/commands.h"
#include "cli/matching.h"
#include "cli/problem.h"
#include "cli/statement.h"

struct ImportWork {
  ImportWork() = default;
  ImportWork(const ImportWork&) = delete;
  ImportWork& operator=(const ImportWork&) = delete;

  Statement Bank;
  bool Ofx = false;
  AccountYear Year;
  MatchOptions Match;  // with the register's year
  Matching Matched;
};

// How the year is read: by the caller's read (the command's, under its
// guard), given the account argument and the filter of entries to keep.
using YearReader = std::function<bool(AccountYear& year, Problem& problem, const EntryFilter& keep)>;

// ExitDone with work done; ExitDataError with the problem (a statement
// libofx refuses is reported before anything about the account); ExitUsage,
// said on err, for a CSV layout that cannot be read with.
int PrepareImport(const ImportOptions& options, const YearReader& readYear, ImportWork& work, Problem& problem,
                  std::ostream& err);

// Of the lines with no entry, those that can be added, and the others with
// why not.
void AddableLines(const ImportWork& work, std::vector<std::size_t>& addable,
                  std::vector<std::pair<std::size_t, std::string>>& refused);
