// The cancelled marks an import sets: in the year's records, then in the
// bytes of their month files, where each mark is the one byte of its flag
// line, so that nothing else of a file changes; the entries it adds
// appended to their months (the count line says them) and the account
// file's balance moved by them; the changed files replaced as one set, all
// of them or none.
//
// Does not: decide which entries to mark (matching.h does), or take the
// program's lock (account_guard.h does).
#pragma once

#include <cstddef>
#include <vector>

#include "cli/account_year.h"
#include "cli/problem.h"
#include "cli/statement_additions.h"

class FileSet;

// Sets the mark "1" of each entry that does not have it yet; returns the
// months whose files changed, in order.
std::vector<int> SetCancelledMarks(AccountYear& year, const std::vector<std::size_t>& entries);

// The months whose files an import changes: those of changed marks and
// those of additions, in order.
std::vector<int> ChangedMonths(std::vector<int> marked, const std::vector<Addition>& additions);

// Stages in files the changed months' files (each read again and checked
// to hold the entries the year read from it, its marks set and its
// additions appended) and, when there are additions, the account file with
// its balance moved. False, with the problem, when one cannot be staged:
// nothing is in place then, and abandoning the set changes nothing.
bool StageImport(const AccountYear& year, const std::vector<int>& months, const std::vector<Addition>& additions,
                 FileSet& files, Problem& problem);

// StageImport through one file set ("Import"), committed. False, with the
// problem, when they could not all be put in place: every file is then as
// it was, or, when the commit had begun, is completed by the next run or
// the program before the account is read again.
bool CommitMonths(const AccountYear& year, const std::vector<int>& months, const std::vector<Addition>& additions,
                  Problem& problem);

// False, with the problem, when another account's month files are this
// account's too (ACCT2's month 12 is ACCT21's month 2): writing them would
// change that account.
bool CheckOwnMonthFiles(const AccountYear& year, Problem& problem);
