// Accounts whose month files are the same files: a month file's name is the
// account's stem and a number, so ACCT2's month 12 and ACCT21's month 2 are
// both ACCT212.DAT. Writing one such account would empty a month of the
// other.
//
// Does: find another account file in a directory whose month file names
// meet those of a given account.
// Does not: show messages or refuse anything itself.
#pragma once

#include <cstddef>

enum class MonthFileClash { None, Clash, Unknown /* the directory cannot be listed */ };

// dir is the directory as the system names it ("" for the current one),
// accountName the account file's name in it (stem + a four-character
// extension). other receives the clashing account file's name.
MonthFileClash FindMonthFileClash(const char* dir, const char* accountName, char* other, std::size_t otherSize);
