// Month files: a count line, then six lines per entry (number, date, payee,
// amount, memo, cancelled flag), every line ended by CR LF; the rules of
// reading them are month_format.h's.
//
// Does: read lines with field limits, load a month into the check list,
// save the open month together with the account file, make empty months,
// and read a month file's records one by one for the commands that work on
// the files (search, reconcile, print, new year).
// Does not: open or name files for its callers (see account_file.h for
// names), or show messages, but for one: a Save whose commit is recorded
// and not yet all in place says that it will be completed at the next open
// (CommitOrReportRecorded, interrupted_work.h).
#pragma once

#include <cstdint>
#include <vector>

#include "data/month_format.h"
#include "platform/wintypes.h"

class FileSet;

// Reads one line into buffer (room limit + 1). A longer line keeps its first
// limit characters and the rest of it is skipped through its CR LF. A lone
// LF is text. At the end of the file the text ends; later reads give "".
void ReadLine(HFILE file, char* buffer, int limit);

// How loading a month ended.
enum class MonthLoad {
  Complete,
  OutOfMemory,     // the list holds the records read before memory ran out
  TooManyEntries,  // the count is more than a month holds: nothing loaded
  CountNotANumber, // the count line is not a number: not a month, nothing loaded
  ReadError,       // a read of the file failed: the list holds what came before
};
// Appends the file's entries to the (emptied) check list; sets CheckCount
// and CountText. A count line that is not a number (IsCountNumber) loads
// nothing: such a file is not a month, and a month opened from it would be
// saved over it. Reading stops at the end of the file. CheckCount always equals the records in
// the list. A count over 32767 loads nothing: such a month is not for
// editing, since saving it back would drop what does not fit.
MonthLoad ReadMonthFile(HFILE file);

// Writes the check list to the month file at path and the account file
// (AccountPath), as one set: both files are replaced, or neither. True, and
// MonthSaved true, once the set is recorded: both files are in place, or
// the user was told that the rest is put in place at the next open. On
// false both files stay as they were.
bool SaveMonthAndAccount(const char* path, HFILE& handle);

// Stages the account file (the account globals, Balance formatted as a
// save does) in files, for a command that commits it with other files.
bool StageAccountFile(FileSet& files);

// Stages the empty month files base + "0.DAT" ... base + "12.DAT" (each the
// bytes "0" CR LF; from month fromMonth on) in files, which the caller
// commits with its other files. base is a name in the current directory or
// a path prefix. False at the first that cannot be staged.
bool CreateEmptyMonthFiles(const char* base, FileSet& files, int fromMonth = 0);

// One record of a month file as its lines read (the layout's limits).
struct MonthFileRecord {
  char Number[NumberLimit + 1];
  char Date[DateLimit + 1];
  char Payee[PayeeLimit + 1];
  char Amount[AmountLimit + 1];
  char Memo[MemoLimit + 1];
  char Flag[FlagLimit + 1];
};
// True when a count line as read is a number of entries: blanks, then
// digits (a "+" before them allowed), nothing else.
bool IsCountNumber(const char* text);
// Reads the count line (limit given) as a whole number; 0 when not one.
std::int32_t ReadCountLine(HFILE file, int limit = CountLineLimit);
// Reads the next record's six lines.
void ReadMonthFileRecord(HFILE file, MonthFileRecord& record);
// True when no byte of the file is left to read: a count larger than the
// file's records must not read records that are not there.
bool MonthFileAtEnd(HFILE file);
// Writes the six lines of a record, each with CR LF; false on a write error.
bool WriteMonthFileRecord(HFILE file, const MonthFileRecord& record);
// Stages the month file at path holding records, in files.
bool StageMonthRecords(FileSet& files, const char* path, const std::vector<MonthFileRecord>& records);
