#include "data/month_file_pass.h"

#include <algorithm>
#include <vector>

#include "data/account_file.h"
#include "data/check_list.h"
#include "data/line_reader.h"
#include "data/month_text_split.h"
#include "data/record_fields.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/workers.h"

namespace {

// The records of a large month's text that match, found side by side and
// then handed to the action in order; false when the action stopped.
bool ForEachMatchOfText(platform::ReadView& text, std::int32_t count, const MonthRecordTest& match,
                        const MonthRecordAction& action) {
  MonthTextSplit split = SplitMonthText(text, count, 0);
  std::vector<std::vector<MonthFileRecord>> matches(split.parts.size());
  for (std::size_t i = 0; i < split.parts.size(); ++i)  // here: a part must not need to allocate
    matches[i].reserve(split.parts[i].endRecord - split.parts[i].firstRecord);
  platform::RunInParallel(static_cast<int>(split.parts.size()), [&](int i) {
    MonthTextPart& part = split.parts[static_cast<std::size_t>(i)];
    if (part.firstRecord == part.endRecord) return;
    platform::ReadView partText = FirstRecordOf(part, split);
    record_fields::FromText fields{partText};
    MonthFileRecord record{};
    for (std::size_t index = part.firstRecord; index < part.endRecord; ++index) {
      record_fields::ReadMonthRecord(fields, record);
      if (match(record)) matches[static_cast<std::size_t>(i)].push_back(record);
    }
    part.readTo = partText.next;
  });
  text.next = ReadUpTo(split, text.next);
  for (const std::vector<MonthFileRecord>& found : matches)
    for (const MonthFileRecord& record : found)
      if (!action(record)) return false;
  return true;
}

}  // namespace

bool ForEachRecordInFile(HFILE file, int countLimit, const MonthRecordAction& action,
                         const MonthRecordTest& match) {
  // Every record the file holds, also beyond what a month open for editing takes.
  const std::int32_t count = std::max<std::int32_t>(ReadCountLine(file, countLimit), 0);
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) return true;  // not a file open for reading: no records
  if (match && count >= kRecordsWorthSplitting) {
    platform::ExpectParallelWork();
    if (platform::ReadRestWhole(file)) return ForEachMatchOfText(*view, count, match, action);
  }
  MonthFileRecord record{};
  for (std::int32_t i = 0; i < count && !ViewAtEnd(file, *view); ++i) {
    ReadMonthFileRecordFromView(file, *view, record);
    if (match && !match(record)) continue;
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
    const bool goOn = ForEachRecordInFile(file, options.CountLimit, action, options.Match);
    const bool failed = platform::ReadFailed(file);
    _lclose(file);
    if (!goOn) return false;
    // The file broke off: its records up to there were handed on, and the
    // user is told, as for a month that does not open.
    if (failed) MessageBox(options.Owner, "File open error!", "Error", options.ErrorStyle);
  }
  return true;
}
