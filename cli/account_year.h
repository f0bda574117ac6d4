// The account's fourteen files as the companion command reads them: the
// balance of the account file and the entries of the thirteen month files,
// each with where it stands in its file. Each file is read whole, one at a
// time, and checked by the data layer's strict reading (month_text_check.h):
// the year keeps the entries a filter takes (all without one) with their
// texts, and Reconcile's sums of the others.
//
// Does: refuse, naming the file and line, what the program would read
// otherwise than its bytes say: a line longer than its field, a CR without
// LF, a NUL byte, a count that is not the number of entries, a cancelled flag other
// than 0 or 1, an amount of other than digits and points, a balance that is
// not a number of cents within 32 bits. Sets AccountPath, so the data
// layer's names apply.
// Does not: write anything or show message boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/problem.h"
#include "data/month_file.h"
#include "reconcile/reconcile_sums.h"

// One entry of a month file, its texts (its first five lines, each with its
// CR LF, as in the file) in its month's Kept: small, for a year of full
// months.
struct YearEntry {
  const char* Text = nullptr;    // its first line
  std::uint8_t Size[5] = {};     // of its number, date, payee, amount and memo
  std::uint8_t Month = 0;        // 0 to 12
  bool Deposit = false;          // number "9999" (IsDeposit)
  bool Cancelled = false;        // the mark as the year now holds it
  bool CancelledAsRead = false;  // the mark in the file
  std::int32_t Cents = 0;        // AmountToCents of the amount, as the program reads it
  std::uint32_t Index = 0;       // position in its month file, from 0
  std::uint32_t Line = 0;        // line of its number in the month file
  std::uint32_t FlagOffset = 0;  // the cancelled flag's byte in the month file

  // Line k of the entry (0 number, 1 date, 2 payee, 3 amount, 4 memo).
  std::string_view Field(int k) const {
    std::size_t at = 0;
    for (int i = 0; i < k; ++i) at += Size[i] + 2u;
    return {Text + at, Size[k]};
  }
  std::string_view Number() const { return Field(0); }
  std::string_view Date() const { return Field(1); }
  std::string_view Payee() const { return Field(2); }
  std::string_view Amount() const { return Field(3); }
  std::string_view Memo() const { return Field(4); }
  // The bytes of the five lines from Text, their line ends included.
  std::size_t TextSize() const;
  // Adds the entry to Reconcile's sums, as they add a record of its lines
  // (its flag, Deposit and Cents are what they read of them).
  void AddTo(OutstandingTotals& totals) const;
  // Cents with the sign of the balance: a check takes off, a deposit adds.
  std::int32_t SignedCents() const { return Deposit ? Cents : -Cents; }
};

struct MonthFileText {
  int Month = 0;
  std::string Path;   // the system's name (MonthFilePath)
  std::string Shown;  // as it stands on disk, for messages
  int Count = 0;         // of its entries, as its count line says
  std::size_t Size = 0;  // of the file in bytes
  std::string Kept;      // the texts of the entries the year keeps
  bool LfOnly = false;   // its lines ended with LF alone: read, and written back, with CR LF
};

// Which entries a read of the year keeps; it is asked with each entry's
// texts in place, before they are copied.
using EntryFilter = std::function<bool(const YearEntry&)>;

// The year in place: its entries point into its months' texts, so it is
// neither copied nor moved.
struct AccountYear {
  AccountYear() = default;
  AccountYear(const AccountYear&) = delete;
  AccountYear& operator=(const AccountYear&) = delete;

  std::string Shown;        // the account file as it stands on disk
  std::string Holder;       // its name line, UTF-8
  std::int32_t Balance = 0; // its balance line in cents
  std::vector<MonthFileText> Months;  // months 0 to 12
  std::vector<YearEntry> Entries;     // kept: month by month, each in file order
  OutstandingTotals Unlisted;         // Reconcile's sums of the entries not kept
};

// Reads the account file named on the command line (a host path) and its
// thirteen month files, every entry checked, keeping the entries keep takes
// (all without one). False with the problem when a file is missing,
// unreadable or malformed.
bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem,
                     const EntryFilter& keep = {});

// Each entry of one month file's bytes (which must outlive them), handed to
// take, and the count its count line gives; false with the problem where
// the bytes break the layout.
bool ForEachMonthEntry(std::string_view bytes, int month, const std::string& shown,
                       const std::function<void(const YearEntry&)>& take, int& count, Problem& problem);

// The account file named on the command line as the system's path in
// AccountPath; false when it cannot be one (characters code page 1252
// cannot hold, too long, or no extension of four characters).
bool SetAccountPath(const std::string& accountArgument, Problem& problem);

// The whole of the month file the year read as month, read again; false
// with the problem when it cannot be opened or read.
bool ReadMonthBytes(const MonthFileText& month, std::string& bytes, Problem& problem);
// Each entry of the months from to to of the year, in month and file order,
// handed to take with its texts in place: each month file read again, one
// at a time, so that a pass over the year holds one month. False with the
// problem when a file cannot be read, or no longer holds what the year read
// (its size or count changed since).
bool ForEachEntryOfMonths(const AccountYear& year, int from, int to, const std::function<void(const YearEntry&)>& take,
                          Problem& problem);
