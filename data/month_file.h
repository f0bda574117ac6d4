// Month files: a count line, then six lines per entry (number, date, payee,
// amount, memo, cancelled flag), every line ended by CR LF.
//
// Does: read lines with field limits, load a month into the check list,
// save the open month together with the account file, make empty months,
// and read a month file's records one by one for the commands that work on
// the files (search, reconcile, print, new year).
// Does not: open or name files for its callers (see account_file.h for
// names), or show messages.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

// Field limits of the month file layout.
inline constexpr int CountLineLimit = 30;
inline constexpr int NumberLimit = 4;
inline constexpr int DateLimit = 8;
inline constexpr int PayeeLimit = 30;
inline constexpr int AmountLimit = 8;
inline constexpr int MemoLimit = 30;
inline constexpr int FlagLimit = 1;

// Reads one line into buffer (room limit + 1). A longer line keeps its first
// limit characters and the rest of it is skipped through its CR LF. A lone
// LF is text. At the end of the file the text ends; later reads give "".
void ReadLine(HFILE file, char* buffer, int limit);

// Appends the file's entries to the (emptied) check list; sets CheckCount
// and CountText. A negative or non-numeric count reads nothing; reading
// stops at the end of the file and after 32767 records. CheckCount always
// equals the records in the list. False when memory for a record ran out
// (the list then holds the records read before).
bool ReadMonthFile(HFILE file);

// Writes the check list to the month file at path, then the account file
// (AccountPath). True only when both files were written completely and are
// in place; MonthSaved becomes true once the month file is in place. A file
// that could not be written stays as it was.
bool SaveMonthAndAccount(const char* path, HFILE& handle);

// Makes the thirteen empty month files base + "0.DAT" ... base + "12.DAT"
// (each the bytes "0" CR LF). base is a name in the current directory or a
// path prefix. A file that cannot be made is skipped; false if any was.
bool CreateEmptyMonthFiles(const char* base);

// One record of a month file as its lines read (the layout's limits).
struct MonthFileRecord {
  char Number[NumberLimit + 1];
  char Date[DateLimit + 1];
  char Payee[PayeeLimit + 1];
  char Amount[AmountLimit + 1];
  char Memo[MemoLimit + 1];
  char Flag[FlagLimit + 1];
};
// Reads the count line (limit given) as a whole number; 0 when not one.
std::int32_t ReadCountLine(HFILE file, int limit = CountLineLimit);
// Reads the next record's six lines.
void ReadMonthFileRecord(HFILE file, MonthFileRecord& record);
// True when no byte of the file is left to read: a count larger than the
// file's records must not read records that are not there.
bool MonthFileAtEnd(HFILE file);
// Writes the six lines of a record, each with CR LF; false on a write error.
bool WriteMonthFileRecord(HFILE file, const MonthFileRecord& record);
