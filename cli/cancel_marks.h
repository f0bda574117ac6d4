// The cancelled marks an import sets: in the year's records, then in the
// bytes of their month files, where each mark is the one byte of its flag
// line, so that nothing else of a file changes; the changed month files
// replaced as one set, all of them or none.
//
// Does not: decide which entries to mark (matching.h does), or take the
// program's lock (account_guard.h does).
#pragma once

#include <cstddef>
#include <vector>

#include "cli/account_year.h"
#include "cli/problem.h"

// Sets the mark "1" of each entry that does not have it yet; returns the
// months whose files changed, in order.
std::vector<int> SetCancelledMarks(AccountYear& year, const std::vector<std::size_t>& entries);

// Writes the changed months' files through one file set ("Import"), each
// read again and checked to hold the entries the year read from it. False,
// with the problem, when they could not all be put in place: every month
// file is then as it was, or, when the commit had begun, is completed by
// the next run or the program before the account is read again.
bool CommitMonths(const AccountYear& year, const std::vector<int>& months, Problem& problem);

// False, with the problem, when another account's month files are this
// account's too (ACCT2's month 12 is ACCT21's month 2): writing them would
// change that account.
bool CheckOwnMonthFiles(const AccountYear& year, Problem& problem);
