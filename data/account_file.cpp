// The account file's reader and the names of an account's files.
#include "data/account_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/money.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/services.h"

bool ReadAccountFile(HWND owner) {
  HFILE file = _lopen(AccountPath, OF_READ);
  if (file == HFILE_ERROR) {
    MessageBox(owner, "Open File Error!", "Error", MB_ICONEXCLAMATION);
    return false;
  }
  ReadLine(file, NameLine, NameLineLimit);
  ReadLine(file, StreetLine, StreetLineLimit);
  ReadLine(file, CityLine, CityLineLimit);
  ReadLine(file, BalanceText, BalanceLineLimit);
  Balance = BalanceTextToCents(BalanceText);
  _lclose(file);
  return true;
}

void AccountBaseFromPath() {
  const char* start = AccountPath;
  for (const char* p = AccountPath; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') start = p + 1;
  }
  const char* point = std::strchr(start, '.');
  const std::size_t length = point ? static_cast<std::size_t>(point - start) : std::strlen(start);
  const std::size_t kept = std::min(length, sizeof AccountBase - 1);
  std::memcpy(AccountBase, start, kept);
  AccountBase[kept] = 0;
}

void MonthFilePath(int month, char* out, std::size_t outSize, const char* extension) {
  if (outSize == 0) return;
  const std::size_t length = strnlen(AccountPath, sizeof AccountPath);
  const int stem = static_cast<int>(length >= 4 ? length - 4 : 0);
  const int written = std::snprintf(out, outSize, "%.*s%d%s", stem, AccountPath, month, extension);
  if (written < 0 || static_cast<std::size_t>(written) >= outSize) out[0] = 0;  // no cut name that could meet another file
}
