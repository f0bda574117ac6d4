// The balance record: a hidden file beside the account ("." + the account
// file's name + ".qf-balance") that every commit of the account writes with
// its other files, saying what the balance it wrote was built from: the
// account file's size, checksum and balance, and each month file's size,
// checksum and net amount (deposits less checks). Opening balance =
// recorded balance - the recorded nets.
//
// A folder kept in step by a sync tool can end up with files of different
// commits (each file replaced on its own): the account file of one machine,
// a month of the other. The record tells such a torn set from a whole one,
// and gives the balance the entries on disk come to: the opening balance
// plus every month's net as it is on disk.
//
// Does: format and read the record, stage it into a commit, check the files
// on disk against it, total a month file's net.
// Does not: show messages, or change the account globals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_sum.h"
#include "platform/journal.h"

class FileSet;

struct RecordedFile {
  bool Present = false;
  platform::ContentSum Content;
  std::int64_t Value = 0;  // the account file's balance, or a month's net, in cents
  // The file as it stood when the commit put it there: while it still
  // stands so, its bytes need not be read again to know them.
  platform::FileStamp Stamp;
  bool operator==(const RecordedFile&) const = default;
};

struct BalanceRecord {
  // Counts the account's Start New Years: the opening balance of one year
  // is not the opening of the next, so of two records a sync tool left, the
  // later year's is the basis.
  std::int64_t Year = 0;
  RecordedFile Account;
  std::array<RecordedFile, 13> Months;
  std::int64_t Opening() const;
  bool operator==(const BalanceRecord&) const = default;
};

std::string FormatBalanceRecord(const BalanceRecord& record);
// False for a text that is not a whole record of ours.
bool ParseBalanceRecord(const std::string& text, BalanceRecord& record);

// The record's path beside the account file (the system's text).
std::string BalanceRecordPath(const char* accountPath);
// Month n's file beside the account file, by the rule of the month names.
std::string MonthPathOf(const char* accountPath, int month);

// The net (deposits less checks, in cents) of the month file at path, read
// as the program reads it; 0 for a missing file. False when it cannot be read.
bool MonthNet(const char* path, std::int64_t& net);

// The command of the set that starts a new year (its record counts one year more).
inline constexpr const char* kStartNewYearCommand = "Start New Year";

// How the record stages the files the commit does not write.
enum class RecordBasis {
  Carried,  // as the last record has them (a tear found before stays found)
  OnDisk,   // as they are on disk now: the user has accepted them
};
// Stages the record into files, after the commit's other files are staged
// and closed: those are taken as staged, the rest by basis (from disk when
// there is no readable record). False when it cannot be staged or a file
// cannot be read: the commit must then not go on; but an account without a
// record whose other files cannot all be read commits without one.
bool StageBalanceRecord(FileSet& files, const char* accountPath, RecordBasis basis = RecordBasis::Carried);

enum class BalanceState {
  NoRecord,    // an account from before the record, or files made by hand
  Unreadable,  // a record that cannot be read or is not ours: as no record
  Whole,       // every file as the last commit wrote it
  Torn,        // some are not
};
struct BalanceFinding {
  BalanceState State = BalanceState::NoRecord;
  std::vector<std::string> Changed;  // the files not as recorded (names, the system's text)
  std::int64_t Recorded = 0;         // the account file's balance on disk
  std::int64_t FromEntries = 0;      // the opening balance plus the months on disk
  std::int64_t Opening = 0;
  std::int64_t Year = 0;             // of the record the finding is built on
  bool Unread = false;               // a file could not be read: FromEntries is not known
  // A torn set whose balance is not the entries'.
  bool BalanceWrong() const { return State == BalanceState::Torn && !Unread && Recorded != FromEntries; }
};
BalanceFinding CheckBalanceRecord(const char* accountPath);
// The same finding's Year, Opening and State (Whole standing for Whole or
// Torn: which files differ is not asked), for a folder where no sync tool
// set a copy of the record aside: the record itself is then the basis, and
// no file need be read or summed to know its opening balance. Unread when
// the account file cannot be read.
BalanceFinding RecordBasisWithoutCopies(const char* accountPath);
