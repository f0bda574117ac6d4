#include "periods/new_account_files.h"

#include <cstdio>
#include <cstring>

#include "data/account_file.h"
#include "data/money.h"
#include "data/interrupted_work.h"
#include "data/month_file.h"
#include "data/month_file_clash.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {

bool WriteLine(HFILE file, const char* text) {
  const UINT length = static_cast<UINT>(std::strlen(text));
  return _lwrite(file, text, length) == length && _lwrite(file, "\r\n", 2) == 2;
}

// The third line joins city, state and zip with single blanks; it is cut to
// what opening the account reads back, so that a save keeps it unchanged.
void ComposeCityLine(const NewAccountRecord& data, char* out, std::size_t size) {
  std::snprintf(out, size, "%s %s %s", data.City, data.State, data.Zip);
  out[CityLineLimit] = 0;
}

// False when the user declines to replace an existing account file, or
// when it cannot be told whether one exists. Any name that exists is asked
// about, whether or not it can be read.
bool MayReplace(const char* accountName, HWND owner) {
  const platform::FileState state = platform::StateOfFile(accountName);
  if (state == platform::FileState::Missing) return true;
  if (state == platform::FileState::Unknown) return false;
  return MessageBox(owner, "File already Exists!  Delete?", "Warning", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Whether the new account's month files would be another account's.
MonthFileClash ClashWithAnotherAccount(const char* accountName, HWND owner) {
  char other[PathBufferSize];
  const MonthFileClash clash = FindMonthFileClash("", accountName, other, sizeof other);
  if (clash == MonthFileClash::Clash) {
    char text[PathBufferSize + 200];
    std::snprintf(text, sizeof text,
                  "The month files of %s would be those of the account %s in this directory. "
                  "Choose another file name.",
                  accountName, other);
    MessageBox(owner, text, "Entry Error", MB_OK | MB_ICONEXCLAMATION);
  }
  return clash;
}

bool WriteAccountFile(FileSet& files, const char* accountName, const NewAccountRecord& data) {
  HFILE file = files.Create(accountName);
  if (file == HFILE_ERROR) return false;
  char cityLine[64];
  ComposeCityLine(data, cityLine, sizeof cityLine);
  char balance[CompletedBalanceSize];
  CompleteStartBalance(data, balance);
  const bool written = WriteLine(file, data.Name) && WriteLine(file, data.Street) && WriteLine(file, cityLine) &&
                       WriteLine(file, balance);
  const bool closed = _lclose(file) != HFILE_ERROR;
  return written && closed;
}

}  // namespace

bool NewAccountEntriesComplete(const NewAccountRecord& d) {
  const char* fields[] = {d.Name, d.Street, d.City, d.State, d.Zip, d.StartBalance, d.FileName};
  for (const char* f : fields) {
    if (f[0] == 0) return false;
  }
  if (!OnlyDigitsAndPoints(d.StartBalance)) return false;
  // The balance is kept as signed 32-bit cents: one beyond them would be
  // saved wrapped round, as a different (often negative) balance.
  char completed[CompletedBalanceSize];
  CompleteStartBalance(d, completed);
  std::uint64_t cents = 0;  // at most 13 digits
  for (const char* p = completed; *p != 0; ++p)
    if (*p != '.') cents = cents * 10 + static_cast<unsigned>(*p - '0');
  return cents <= static_cast<std::uint64_t>(INT32_MAX);
}

void CompleteStartBalance(const NewAccountRecord& data, char* out) {
  std::memcpy(out, data.StartBalance, sizeof data.StartBalance);
  out[sizeof data.StartBalance - 1] = 0;
  CompleteDecimals(out, CompletedBalanceSize);
}

AccountFilesResult CreateAccountFiles(const NewAccountRecord& data, HWND owner) {
  char accountName[sizeof data.FileName + 4];
  std::snprintf(accountName, sizeof accountName, "%s.qfn", data.FileName);
  if (!FinishInterruptedWork(owner, accountName)) return AccountFilesResult::Failed;
  const MonthFileClash clash = ClashWithAnotherAccount(accountName, owner);
  if (clash == MonthFileClash::Clash) return AccountFilesResult::Refused;
  if (clash == MonthFileClash::Unknown) return AccountFilesResult::Failed;  // the directory cannot be listed
  if (!MayReplace(accountName, owner)) return AccountFilesResult::Failed;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // All fourteen files or none: a half-made account would be left behind by
  // a retry under another name.
  FileSet files("New Account", accountName);
  const bool made = WriteAccountFile(files, accountName, data) && CreateEmptyMonthFiles(data.FileName, files) &&
                    CommitOrReportRecorded(files, accountName);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (!made) return AccountFilesResult::Failed;
  MessageBox(owner, "New Account Files Created", "Files Created", MB_OK | MB_ICONINFORMATION);
  return AccountFilesResult::Created;
}
