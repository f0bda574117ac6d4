// Fuzz target: month files, account files, money texts and path texts from
// arbitrary bytes. Every run checks what must always hold: texts end within
// their fields, CheckCount equals the list, conversions stay in bounds, a
// month split between threads reads as one read record after record, and a
// month the strict reading accepts reads as its lines say.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/account_file.h"
#include "data/check_list.h"
#include "data/money.h"
#include "data/month_file.h"
#include "data/month_text_check.h"
#include "data/month_text_read.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

template <std::size_t N>
void RequireEnds(const char (&field)[N]) {
  Require(strnlen(field, N) < N);
}

const std::string& InputPath() {
  static const std::string path = [] {
    char dir[] = "/tmp/qf-fuzz-XXXXXX";
    Require(::mkdtemp(dir) != nullptr);
    return std::string(dir) + "/FUZZ.QFN";
  }();
  return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(InputPath().c_str(), "wb");
  Require(f != nullptr);
  Require(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

// The records of the list as one text, for comparing two reads.
std::string ListText() {
  std::string text;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next) {
    text.append(c->Number).append("|").append(c->Date).append("|").append(c->Payee).append("|");
    text.append(c->Amount).append("|").append(c->Memo).append(c->Cancelled ? "|1\n" : "|0\n");
  }
  return text;
}

// Where a line falls in the read buffer must not change how it reads: the
// input again, behind a first line that the count reader skips and that
// puts the input just before the 64 KiB edge of the read buffer.
// An input with no CR at all reads its LF as the line end; the padding line
// brings a CR, so such an input is not compared.
void CheckAtBufferEdge(const std::uint8_t* data, std::size_t size, const std::string& unpadded) {
  if (size > 0 && std::memchr(data, '\r', size) == nullptr && std::memchr(data, '\n', size) != nullptr) return;
  const std::size_t shift = size > 0 ? data[0] % 96 : 0;
  std::string bytes(65536 - 48 + shift - 2, ' ');
  bytes += "\r\n";
  bytes.append(reinterpret_cast<const char*>(data), size);
  std::FILE* f = std::fopen(InputPath().c_str(), "wb");
  Require(f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  std::fclose(f);
  HFILE file = _lopen(InputPath().c_str(), OF_READ);
  Require(file != HFILE_ERROR);
  char skipped[11];
  ReadLine(file, skipped, 10);
  ClearCheckList();
  ReadMonthFile(file);
  _lclose(file);
  Require(ListText() == unpadded);
  ClearCheckList();
}

// The split read of a large month gives what the one-after-another reader
// gives: the input as the records' text, behind a count line of its own,
// read both ways, split into every number of parts up to nine.
void CheckSplitRead(const std::uint8_t* data, std::size_t size) {
  const int count = size > 0 ? 1 + data[0] % 64 : 1;  // small: the file is read one record after another
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::FILE* f = std::fopen(InputPath().c_str(), "wb");
  Require(f != nullptr);
  Require(std::fprintf(f, "%d\r\n", count) > 0 && std::fwrite(text.data(), 1, text.size(), f) == text.size());
  std::fclose(f);
  HFILE file = _lopen(InputPath().c_str(), OF_READ);
  Require(file != HFILE_ERROR);
  ClearCheckList();
  ReadMonthFile(file);
  _lclose(file);
  const std::string expected = ListText();
  const int records = CheckCount;
  for (int parts = 1; parts <= 9; ++parts) {
    ClearCheckList();
    platform::ReadView view{text.data(), text.data() + text.size()};
    Require(ReadRecordsOfText(view, count, parts));
    Require(ListText() == expected && CheckCount == records);
  }
  ClearCheckList();
}

// The strict reading of the input, as the file layer gives it to the
// companion command, against the program's: an input it accepts loads as
// its lines say, every entry of it.
void CheckStrictReading(const std::string& month) {
  HFILE file = platform::OpenWholeForReading(InputPath().c_str());
  Require(file != HFILE_ERROR);
  const platform::ReadView* view = platform::ReadViewOf(file);
  const std::string_view text(view->next, static_cast<std::size_t>(view->end - view->next));
  std::string strict;
  const TextCheck check = CheckMonthText(text, [&](const CheckedEntry& e) {
    for (int k = 0; k < 5; ++k) strict.append(e.Lines[k]).append("|");
    strict.append(e.Lines[5]).append("\n");
  });
  _lclose(file);
  // What came before a fault reads the same too.
  Require(month.compare(0, strict.size(), strict) == 0);
  if (check) Require(strict == month);
}

std::string CheckMonthFile() {
  // Named in another case, as the file dialog hands it over.
  std::string lower = InputPath();
  lower.replace(lower.size() - 8, 8, "fuzz.qfn");
  HFILE file = _lopen(lower.c_str(), OF_READ);
  Require(file != HFILE_ERROR);
  ClearCheckList();
  ReadMonthFile(file);
  _lclose(file);
  int records = 0;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next, ++records) {
    RequireEnds(c->Number);
    RequireEnds(c->Date);
    RequireEnds(c->Payee);
    RequireEnds(c->Amount);
    RequireEnds(c->Memo);
    Require(std::strlen(c->Number) <= NumberLimit && std::strlen(c->Amount) <= AmountLimit);
    if (c->Next == nullptr) Require(c == CheckTail);
  }
  Require(records == CheckCount);
  RequireEnds(CountText);
  std::string text = ListText();
  ClearCheckList();
  return text;
}

void CheckAccountFile() {
  std::snprintf(AccountPath, sizeof AccountPath, "%s", InputPath().c_str());
  Require(ReadAccountFile(nullptr));
  RequireEnds(NameLine);
  RequireEnds(StreetLine);
  RequireEnds(CityLine);
  RequireEnds(BalanceText);
  Require(Balance == BalanceTextToCents(BalanceText));
  AccountBaseFromPath();
  RequireEnds(AccountBase);
  char month[PathBufferSize];
  MonthFilePath(12, month, sizeof month);
  RequireEnds(month);
}

void CheckMoney(const std::uint8_t* data, std::size_t size) {
  char text[11] = {};
  std::memcpy(text, data, std::min<std::size_t>(size, 10));
  char copy[11];
  std::memcpy(copy, text, sizeof copy);
  const std::int32_t cents = AmountToCents(text);
  Require(std::memcmp(copy, text, sizeof copy) == 0);
  RemovePoints(copy);
  Require(AmountToCents(copy) == cents);
  Require(std::strchr(copy, '.') == nullptr);
  WholeNumber(text);
  char label[BalanceLabelSize];
  FormatBalanceLabel(BalanceTextToCents(text), label);
  Require(std::strlen(label) < BalanceLabelSize);
  char balance[12];
  FormatBalanceText(cents, balance, sizeof balance);
  Require(BalanceTextToCents(balance) == cents);
  const std::size_t completed = CompletedLength(text);
  const bool fits = CompleteDecimals(text, sizeof text);
  Require(fits == (completed < sizeof text));
  if (fits) Require(std::strlen(text) == completed);
  if (!fits) Require(std::memcmp(text, data, std::min<std::size_t>(size, 10)) == 0);
}

void CheckPathText(const std::uint8_t* data, std::size_t size) {
  std::string ansi(reinterpret_cast<const char*>(data), size);
  for (char& c : ansi) {
    if (c == '\\') c = '/';
  }
  Require(platform::AnsiFromHostPath(platform::HostPathFromAnsi(ansi)) == ansi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);
  const std::string month = CheckMonthFile();
  CheckStrictReading(month);
  CheckAccountFile();
  CheckAtBufferEdge(data, size, month);
  CheckSplitRead(data, size);
  CheckMoney(data, size);
  CheckPathText(data, size);
  return 0;
}
