#include "data/month_file_pass.h"

#include <algorithm>

#include "data/account_file.h"
#include "data/check_list.h"
#include "data/line_reader.h"
#include "platform/files.h"
#include "platform/services.h"

bool ForEachRecordInFile(HFILE file, int countLimit, const MonthRecordAction& action) {
  // Every record the file holds, also beyond what a month open for editing takes.
  const std::int32_t count = std::max<std::int32_t>(ReadCountLine(file, countLimit), 0);
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) return true;  // not a file open for reading: no records
  MonthFileRecord record{};
  for (std::int32_t i = 0; i < count && !ViewAtEnd(file, *view); ++i) {
    ReadMonthFileRecordFromView(file, *view, record);
    if (!action(record)) return false;
  }
  return true;
}

bool ForEachMonthRecord(const MonthPassOptions& options, const MonthRecordAction& action) {
  char path[PathBufferSize];
  for (int month = options.FromMonth; month <= options.ToMonth; ++month) {
    MonthFilePath(month, path, sizeof path);
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
      MessageBox(options.Owner, "File open error!", "Error", options.ErrorStyle);
      continue;
    }
    const bool goOn = ForEachRecordInFile(file, options.CountLimit, action);
    const bool failed = platform::ReadFailed(file);
    _lclose(file);
    if (!goOn) return false;
    // The file broke off: its records up to there were handed on, and the
    // user is told, as for a month that does not open.
    if (failed) MessageBox(options.Owner, "File open error!", "Error", options.ErrorStyle);
  }
  return true;
}
