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

namespace {

enum class AccountRead { NotOpened, Failed, Read };

// The account file's four lines, each cut to its room, into these buffers
// (each at least its limit plus one).
AccountRead ReadAccountLines(const char* path, char* name, char* street, char* city, char* balance) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return AccountRead::NotOpened;
  ReadLine(file, name, NameLineLimit);
  ReadLine(file, street, StreetLineLimit);
  ReadLine(file, city, CityLineLimit);
  ReadLine(file, balance, BalanceLineLimit);
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  return failed ? AccountRead::Failed : AccountRead::Read;
}

}  // namespace

bool ReadAccountFile(HWND owner) {
  const AccountRead read = ReadAccountLines(AccountPath, NameLine, StreetLine, CityLine, BalanceText);
  if (read == AccountRead::NotOpened) {
    MessageBox(owner, "Open File Error!", "Error", MB_ICONEXCLAMATION);
    return false;
  }
  Balance = BalanceTextToCents(BalanceText);
  if (read == AccountRead::Failed) MessageBox(owner, "Open File Error!", "Error", MB_ICONEXCLAMATION);
  return read == AccountRead::Read;
}

bool AccountFileBalance(const char* path, std::int64_t& balance) {
  char line[64];  // room for the longest of the four lines
  if (ReadAccountLines(path, line, line, line, line) != AccountRead::Read) return false;
  balance = BalanceTextToCents(line);
  return true;
}

// Keeps the position after the latest separator seen: "C:\Q\A.DAT" has its last one at index 4, so
// the length is 5.
std::size_t AccountDirectoryLength() {
  std::size_t length = 0;
  for (std::size_t i = 0; AccountPath[i] != 0; ++i)
    if (AccountPath[i] == '/' || AccountPath[i] == '\\') length = i + 1;
  return length;
}

void AccountBaseFromPath() {
  const char* start = AccountPath + AccountDirectoryLength();
  // Searched from the name's start, so a point in a directory name does not count. "A.B.DAT" gives
  // the base "A", while FromStem keeps "A.B".
  const char* point = std::strchr(start, '.');
  const std::size_t length = point ? static_cast<std::size_t>(point - start) : std::strlen(start);
  const std::size_t kept = std::min(length, sizeof AccountBase - 1);
  std::memcpy(AccountBase, start, kept);
  AccountBase[kept] = 0;
}

namespace {

// AccountPath without its last four characters, then suffix; an empty name
// when it does not fit (no cut name that could meet another file).
void FromStem(char* out, std::size_t outSize, const char* suffix) {
  if (outSize == 0) return;
  const std::size_t length = strnlen(AccountPath, sizeof AccountPath);
  const int stem = static_cast<int>(length >= 4 ? length - 4 : 0);
  // The precision limits how much of AccountPath is copied: "BANK.DAT" has a stem of 4, so month 3
  // with ".DAT" gives "BANK3.DAT". A path shorter than four characters has an empty stem.
  const int written = std::snprintf(out, outSize, "%.*s%s", stem, AccountPath, suffix);
  // snprintf returns the length the whole text needs, without its terminator, so a value equal to
  // outSize already means it was cut.
  if (written < 0 || static_cast<std::size_t>(written) >= outSize) out[0] = 0;
}

}  // namespace

void MonthFilePrefix(char* out, std::size_t outSize) { FromStem(out, outSize, ""); }

void MonthFilePath(int month, char* out, std::size_t outSize, const char* extension) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%d%s", month, extension);
  FromStem(out, outSize, suffix);
}
