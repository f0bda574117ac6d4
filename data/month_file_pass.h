// A pass over the open account's month files on disk, record by record, for
// the commands that work on the files rather than the open month: search,
// reconcile, print register and start new year.
//
// Does: name each month's file (MonthFilePath), open it, read its count and
// records, hand each record (or each one a test accepts, a large month's
// tested on several threads) to an action, close it; a file that does not open,
// or whose reading fails part way (its records up to there handed on), gives
// one "File open error!" box and the pass goes on with the next month.
// Does not: save the open month, set the cursor, or keep anything it read.
#pragma once

#include <functional>

#include "data/month_file.h"
#include "platform/wintypes.h"

// What the pass does with one record; false stops the whole pass.
using MonthRecordAction = std::function<bool(const MonthFileRecord&)>;
// Which records the action is for. It may run on several threads at once
// and must only look at the record.
using MonthRecordTest = std::function<bool(const MonthFileRecord&)>;

struct MonthPassOptions {
  int FromMonth = 0;
  int ToMonth = 12;
  int CountLimit = CountLineLimit;  // room of the count line as the caller reads it
  HWND Owner = nullptr;             // owner of the "File open error!" box
  UINT ErrorStyle = MB_OK;
  // When set, only the records it accepts go to the action (in order), and
  // a large month is read whole and tested on several threads.
  MonthRecordTest Match;
};

// Runs the action on every record of months FromMonth..ToMonth in order.
// False when the action stopped the pass.
bool ForEachMonthRecord(const MonthPassOptions& options, const MonthRecordAction& action);

// The same over one file already open for reading: the count line, then the
// records. A negative count reads nothing; a file that ends before its
// count ends the month; a read error ends it too (platform::ReadFailed
// tells which).
bool ForEachRecordInFile(HFILE file, int countLimit, const MonthRecordAction& action,
                         const MonthRecordTest& match = {});
