// Writing month files: saving the open month together with the account
// file, one record's six lines, and the thirteen empty months of an account.
#include <cstdio>
#include <cstring>

#include "data/account_file.h"
#include "data/interrupted_work.h"
#include "data/money.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/file_set.h"
#include "platform/files.h"

namespace {

// Appends a field and CR LF; a field never reaches past its own buffer,
// even when nothing terminates it there.
template <std::size_t N>
char* PutLine(char* out, const char (&field)[N]) {
  const std::size_t length = strnlen(field, N);
  std::memcpy(out, field, length);
  out[length] = '\r';
  out[length + 1] = '\n';
  return out + length + 2;
}

bool WriteAll(HFILE file, const char* bytes, std::size_t count) {
  return _lwrite(file, bytes, static_cast<UINT>(count)) == count;
}

// The six lines of an entry in one write; a check list record and a record
// read from a month file have the same fields but their flag.
template <typename Record, std::size_t FlagSize>
bool WriteEntry(HFILE file, const Record& entry, const char (&flag)[FlagSize]) {
  char line[sizeof(Record) + FlagSize + 12];
  char* end = PutLine(line, entry.Number);
  end = PutLine(end, entry.Date);
  end = PutLine(end, entry.Payee);
  end = PutLine(end, entry.Amount);
  end = PutLine(end, entry.Memo);
  end = PutLine(end, flag);
  return WriteAll(file, line, static_cast<std::size_t>(end - line));
}

bool WriteCheck(HFILE file, const CheckRec& check) {
  const char flag[2] = {check.Cancelled ? '1' : '0', 0};
  return WriteEntry(file, check, flag);
}

bool WriteMonth(HFILE file) {
  char count[16];
  const int length = std::snprintf(count, sizeof count, "%d\r\n", CheckCount);
  bool ok = WriteAll(file, count, static_cast<std::size_t>(length));
  const CheckRec* check = CheckHead;
  for (std::int16_t i = 0; ok && i < CheckCount && check != nullptr; ++i, check = check->Next) {
    ok = WriteCheck(file, *check);
  }
  return ok;
}

// Writes the whole file through one handle of the set; true when every
// byte was written and the file is staged.
template <typename Writer>
bool WriteFile(FileSet& files, const char* path, HFILE& handle, Writer write) {
  handle = files.Create(path);
  if (handle == HFILE_ERROR) return false;
  const bool written = write(handle);
  const bool closed = _lclose(handle) != HFILE_ERROR;
  return written && closed;
}

bool WriteAccount(HFILE file) {
  FormatBalanceText(Balance, BalanceText, sizeof BalanceText);
  char lines[4 * (sizeof NameLine + 2)];
  char* end = PutLine(lines, NameLine);
  end = PutLine(end, StreetLine);
  end = PutLine(end, CityLine);
  end = PutLine(end, BalanceText);
  return WriteAll(file, lines, static_cast<std::size_t>(end - lines));
}

}  // namespace

bool SaveMonthAndAccount(const char* path, HFILE& handle) {
  // The balance on disk must count exactly the entries on disk: both files or neither.
  FileSet files("Save", AccountPath);
  const bool saved = WriteFile(files, path, handle, WriteMonth) &&
                     WriteFile(files, AccountPath, AccountHandle, WriteAccount) &&
                     CommitOrReportRecorded(files, AccountPath);
  if (saved) MonthSaved = true;
  return saved;
}

bool WriteMonthFileRecord(HFILE file, const MonthFileRecord& record) {
  return WriteEntry(file, record, record.Flag);
}

bool StageAccountFile(FileSet& files) { return WriteFile(files, AccountPath, AccountHandle, WriteAccount); }

bool StageMonthRecords(FileSet& files, const char* path, const std::vector<MonthFileRecord>& records) {
  HFILE file = HFILE_ERROR;
  return WriteFile(files, path, file, [&](HFILE f) {
    char count[16];
    const int length = std::snprintf(count, sizeof count, "%zu\r\n", records.size());
    bool ok = WriteAll(f, count, static_cast<std::size_t>(length));
    for (std::size_t i = 0; ok && i < records.size(); ++i) ok = WriteMonthFileRecord(f, records[i]);
    return ok;
  });
}

bool CreateEmptyMonthFiles(const char* base, FileSet& files, int fromMonth) {
  for (int month = fromMonth; month <= 12; ++month) {
    char name[PathBufferSize];
    const int length = std::snprintf(name, sizeof name, "%s%d.DAT", base, month);
    HFILE file = HFILE_ERROR;
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof name ||
        !WriteFile(files, name, file, [](HFILE f) { return WriteAll(f, "0\r\n", 3); }))
      return false;
  }
  return true;
}
