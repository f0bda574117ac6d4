#include "periods/new_account_files.h"

#include <cstdio>
#include <cstring>

#include "data/account_file.h"
#include "data/money.h"
#include "data/month_file.h"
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

// False when the user declines to replace an existing account file.
bool MayReplace(const char* accountName, HWND owner) {
  HFILE probe = _lopen(accountName, OF_READ);
  if (probe == HFILE_ERROR) return true;
  _lclose(probe);
  return MessageBox(owner, "File already Exists!  Delete?", "Warning", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool WriteAccountFile(const char* accountName, const NewAccountRecord& data) {
  HFILE file = _lcreat(accountName, 0);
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

bool CreateAccountFiles(const NewAccountRecord& data, HWND owner) {
  char accountName[sizeof data.FileName + 4];
  std::snprintf(accountName, sizeof accountName, "%s.qfn", data.FileName);
  if (!MayReplace(accountName, owner)) return false;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const bool made = WriteAccountFile(accountName, data) && CreateEmptyMonthFiles(data.FileName);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (!made) return false;
  MessageBox(owner, "New Account Files Created", "Files Created", MB_OK | MB_ICONINFORMATION);
  return true;
}
