#include "periods/start_new_year_carry.h"

#include <cstdio>
#include <cstring>

#include "data/account_file.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/services.h"
#include "data/month_file_pass.h"

namespace {

constexpr char CarryFileName[] = "TEMPQFN.DAT";

// Gathers the outstanding entries into the carry file; false when that file
// could not be written completely (no month file has been touched).
bool GatherOutstanding(const char* carryPath, HWND owner, std::int32_t& carried) {
  HFILE carry = _lcreat(carryPath, 0);
  if (carry == HFILE_ERROR) return false;
  bool written = true;
  MonthPassOptions options;
  options.Owner = owner;
  ForEachMonthRecord(options, [&](const MonthFileRecord& record) {
    if (record.Flag[0] != '0') return true;
    written = WriteMonthFileRecord(carry, record);
    if (written) ++carried;
    return written;
  });
  const bool closed = _lclose(carry) != HFILE_ERROR;
  return written && closed;
}

bool CopyCarried(HFILE from, HFILE to, std::int32_t carried) {
  char countLine[16];
  const int length = std::snprintf(countLine, sizeof countLine, "%d\r\n", static_cast<int>(carried));
  if (_lwrite(to, countLine, static_cast<UINT>(length)) != static_cast<UINT>(length)) return false;
  MonthFileRecord record{};
  for (std::int32_t i = 0; i < carried; ++i) {
    ReadMonthFileRecord(from, record);
    if (!WriteMonthFileRecord(to, record)) return false;
  }
  return true;
}

// Month 0 from the carry file; false when it could not be made completely.
bool RewriteMonthZero(const char* carryPath, std::int32_t carried) {
  HFILE from = _lopen(carryPath, OF_READ);
  if (from == HFILE_ERROR) return false;
  char monthZero[PathBufferSize];
  MonthFilePath(0, monthZero, sizeof monthZero);
  // No delete first: the create replaces the emptied month 0 only once the
  // new one is complete, so a failure leaves the account an empty month 0.
  HFILE to = _lcreat(monthZero, 0);
  if (to == HFILE_ERROR) {
    _lclose(from);
    return false;
  }
  const bool copied = CopyCarried(from, to, carried);
  _lclose(from);
  const bool closed = _lclose(to) != HFILE_ERROR;
  return copied && closed;
}

bool MakeNewYear(const char* carryPath, std::int32_t carried) {
  char prefix[PathBufferSize];
  MonthFilePrefix(prefix, sizeof prefix);
  const bool emptied = CreateEmptyMonthFiles(prefix);
  return RewriteMonthZero(carryPath, carried) && emptied;
}

}  // namespace

void CarryFilePath(char* out, std::size_t size) {
  std::snprintf(out, size, "%.*s%s", static_cast<int>(AccountDirectoryLength()), AccountPath, CarryFileName);
}

bool CarryOverYear(HWND owner) {
  char carryPath[PathBufferSize];
  CarryFilePath(carryPath, sizeof carryPath);
  std::int32_t carried = 0;
  if (!GatherOutstanding(carryPath, owner, carried)) {
    MessageBox(owner, "File open error!", "Error", MB_OK);
    return false;
  }
  if (!MakeNewYear(carryPath, carried)) {
    MessageBox(owner, "File open or create error!", "Error", MB_ICONEXCLAMATION);
    return false;
  }
  DeleteFile(carryPath);
  return true;
}
