// Reading month files: the count line, one record's six lines, and loading
// a whole month into the check list.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "data/line_reader.h"
#include "data/money.h"
#include "data/month_file.h"
#include "data/month_text_read.h"
#include "data/open_account_state.h"
#include "data/record_fields.h"
#include "platform/files.h"
#include "platform/workers.h"

std::int32_t ReadCountLine(HFILE file, int limit) {
  std::vector<char> text(static_cast<std::size_t>(std::max(limit, 0)) + 1);
  ReadLine(file, text.data(), std::max(limit, 0));
  return WholeNumber(text.data());
}

void ReadMonthFileRecordFromView(HFILE file, platform::ReadView& view, MonthFileRecord& record) {
  record_fields::FromFile fields{file, view};
  record_fields::ReadMonthRecord(fields, record);
}

void ReadMonthFileRecord(HFILE file, MonthFileRecord& record) {
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) {
    record = MonthFileRecord{};
    return;
  }
  ReadMonthFileRecordFromView(file, *view, record);
}

bool MonthFileAtEnd(HFILE file) {
  platform::ReadView* view = platform::ReadViewOf(file);
  return view == nullptr || ViewAtEnd(file, *view);
}

bool IsCountNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  return p != digits && *p == 0;
}

MonthLoad ReadMonthFile(HFILE file) {
  ReadLine(file, CountText, CountLineLimit);
  if (!IsCountNumber(CountText)) return MonthLoad::CountNotANumber;
  const std::int32_t stated = WholeNumber(CountText);
  if (stated > MaxMonthEntries - CheckCount) return MonthLoad::TooManyEntries;
  const std::int32_t count = std::max<std::int32_t>(stated, 0);
  platform::ReadView* view = platform::ReadViewOf(file);
  if (view == nullptr) return MonthLoad::Complete;  // not a file open for reading: nothing to read
  // A large month is read whole and split between threads; where memory
  // for that runs out, it is read one record after another.
  if (count >= kRecordsWorthSplitting) {
    platform::ExpectParallelWork();
    if (platform::ReadRestWhole(file) && ReadRecordsOfText(*view, count))
      return platform::ReadFailed(file) ? MonthLoad::ReadError : MonthLoad::Complete;
  }
  record_fields::FromFile fields{file, *view};
  for (std::int32_t i = 0; i < count && !ViewAtEnd(file, *view); ++i) {
    CheckRec* check = NewPooledCheck();
    if (check == nullptr) return MonthLoad::OutOfMemory;
    record_fields::ReadCheckRecord(fields, *check);
    AppendCheck(check);
  }
  if (platform::ReadFailed(file)) return MonthLoad::ReadError;
  return MonthLoad::Complete;
}
