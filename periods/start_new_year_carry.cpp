#include "periods/start_new_year_carry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/balance_record.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/interrupted_work.h"
#include "data/month_file.h"
#include "data/month_file_pass.h"
#include "data/open_account_state.h"
#include "periods/kept_year.h"
#include "periods/new_month.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/write_failure.h"

namespace {

constexpr char CarryFileName[] = "TEMPQFN.DAT";

// Copies the outstanding entries of one open month file to the carry file,
// and tells the kept year of every entry; false when a write or a
// read failed.
bool CarryFromMonth(int monthNumber, HFILE month, HFILE carry, std::int32_t& carried, KeptYear* kept) {
  bool written = true;
  ForEachRecordInFile(month, CountLineLimit, [&](const MonthFileRecord& record) {
    if (kept != nullptr) kept->AddEntry(monthNumber, record.Date, record.Flag[0] == '0');
    if (record.Flag[0] != '0') return true;
    written = WriteMonthFileRecord(carry, record);
    if (written) ++carried;
    return written;
  });
  return written && !platform::ReadFailed(month);
}

// Whether the month file at path starts with a count line that is a
// number; false, with its message, when it does not. The new year
// replaces every month, so a file that is not one (a note a link reaches)
// stops the command before anything is written.
bool IsMonth(const char* path, HWND owner) {
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return true;  // the pass that follows reports it
  char count[CountLineLimit + 1];
  ReadLine(file, count, CountLineLimit);
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  if (failed || IsCountNumber(count)) return true;
  ReportNotAMonth(owner, path, count, "Nothing was changed.");
  return false;
}

// Gathers the outstanding entries of months 0 to 12 into the open carry
// file. A month that does not exist contributes nothing; one that exists
// but cannot be read stops the command, since emptying it would lose it.
bool GatherMonths(HFILE carry, HWND owner, std::int32_t& carried, KeptYear* kept) {
  for (int month = 0; month <= 12; ++month) {
    char path[PathBufferSize];
    MonthFilePath(month, path, sizeof path);
    if (!IsMonth(path, owner)) return false;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
      MessageBox(owner, "File open error!", "Error", MB_OK);
      if (platform::StateOfFile(path) == platform::FileState::Missing) continue;
      return false;
    }
    const bool copied = CarryFromMonth(month, file, carry, carried, kept);
    _lclose(file);
    if (!copied) {  // the month's read or the carry file's write failed
      MessageBox(owner, platform::WithWriteFailureReason("File open error!").c_str(), "Error", MB_OK);
      return false;
    }
  }
  return true;
}

bool GatherOutstanding(const char* carryPath, HWND owner, std::int32_t& carried, KeptYear* kept) {
  HFILE carry = _lcreat(carryPath, 0);
  if (carry == HFILE_ERROR) {
    MessageBox(owner, platform::WithWriteFailureReason("File open error!").c_str(), "Error", MB_OK);
    return false;
  }
  const bool gathered = GatherMonths(carry, owner, carried, kept);
  const bool closed = _lclose(carry) != HFILE_ERROR;
  if (gathered && !closed) MessageBox(owner, platform::WithWriteFailureReason("File open error!").c_str(), "Error", MB_OK);
  return gathered && closed;
}

// Month 0 can take no more than a month holds: refused before any change.
bool FitsMonthZero(std::int32_t carried, HWND owner) {
  if (carried <= MaxMonthEntries) return true;
  char text[200];
  std::snprintf(text, sizeof text,
                "%ld outstanding entries are more than month 0 can hold (%d). Nothing was changed.",
                static_cast<long>(carried), MaxMonthEntries);
  MessageBox(owner, text, "Error", MB_ICONEXCLAMATION);
  return false;
}

bool CopyCarried(HFILE from, HFILE to, std::int32_t carried) {
  char countLine[16];
  const int length = std::snprintf(countLine, sizeof countLine, "%d\r\n", static_cast<int>(carried));
  if (_lwrite(to, countLine, static_cast<UINT>(length)) != static_cast<UINT>(length)) return false;
  MonthFileRecord record{};
  for (std::int32_t i = 0; i < carried; ++i) {
    if (MonthFileAtEnd(from)) return false;  // the carry file must hold every entry counted
    ReadMonthFileRecord(from, record);
    if (!WriteMonthFileRecord(to, record)) return false;
  }
  return !platform::ReadFailed(from);
}

// Stages month 0 from the carry file; false when it could not be made completely.
bool StageMonthZero(FileSet& files, const char* carryPath, std::int32_t carried) {
  HFILE from = _lopen(carryPath, OF_READ);
  if (from == HFILE_ERROR) return false;
  char monthZero[PathBufferSize];
  MonthFilePath(0, monthZero, sizeof monthZero);
  HFILE to = files.Create(monthZero);
  if (to == HFILE_ERROR) {
    _lclose(from);
    return false;
  }
  const bool copied = CopyCarried(from, to, carried);
  _lclose(from);
  const bool closed = _lclose(to) != HFILE_ERROR;
  return copied && closed;
}

// The new year as one set: month 0 with the carried entries and the twelve
// emptied months are replaced together, or none of them is. The old year is
// kept once the new one is staged (so a year that could not be replaced is
// not copied) and before it is committed.
bool MakeNewYear(const char* carryPath, std::int32_t carried, KeptYear* kept) {
  char prefix[PathBufferSize];
  MonthFilePrefix(prefix, sizeof prefix);
  FileSet files(kStartNewYearCommand, AccountPath);
  return StageMonthZero(files, carryPath, carried) && CreateEmptyMonthFiles(prefix, files, 1) &&
         (kept == nullptr || kept->Keep()) && CommitOrReportRecorded(files, AccountPath);
}

}  // namespace

void CarryFilePath(char* out, std::size_t size) {
  std::snprintf(out, size, "%.*s%s", static_cast<int>(AccountDirectoryLength()), AccountPath, CarryFileName);
}

bool CarryOverYear(HWND owner, KeptYear* kept) {
  char carryPath[PathBufferSize];
  CarryFilePath(carryPath, sizeof carryPath);
  std::int32_t carried = 0;
  bool done = GatherOutstanding(carryPath, owner, carried, kept) && FitsMonthZero(carried, owner);
  if (done && !MakeNewYear(carryPath, carried, kept)) {
    MessageBox(owner, platform::WithWriteFailureReason("File open or create error!").c_str(), "Error", MB_ICONEXCLAMATION);
    if (kept != nullptr && !kept->Folder().empty()) {
      // The copy stands whole and stays: a second try finds it and makes no other.
      const std::string text = "The year was not started; its months are as they were. A copy of them is kept in " +
                               kept->Folder() + ".";
      MessageBox(owner, text.c_str(), "Quillfen", MB_OK);
    }
    done = false;
  }
  // The carry file is only ever a copy: the month files hold every entry
  // until the new year is in place. A second try, since a copy left behind
  // is only replaced by the next year's.
  if (!DeleteFile(carryPath)) DeleteFile(carryPath);
  return done;
}
