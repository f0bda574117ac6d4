#include "cli/account_year.h"

#include <cstring>
#include <string_view>

#include "cli/text.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

// One line of a file in the program's layout, without its CR LF.
struct FileLine {
  std::string_view Text;
  std::size_t Offset = 0;
};

std::string ShownName(const char* path) {
  char resolved[PathBufferSize];
  return platform::ResolvePath(path, resolved, sizeof resolved);
}

bool ReadWholeFile(const char* path, const std::string& shown, std::string& bytes, Problem& problem) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    const platform::FileState state = platform::StateOfFile(path);
    return Fail(problem, shown, 0,
                state == platform::FileState::Missing ? "no such file"
                : state == platform::FileState::Unknown ? "cannot be looked up (several names differ only in case, or the directory cannot be listed)"
                                                        : "cannot be read");
  }
  const char* chunk = nullptr;
  std::size_t size = 0;
  while (platform::PeekRead(file, &chunk, &size)) {
    bytes.append(chunk, size);
    platform::ConsumeRead(file, size);
  }
  _lclose(file);
  return true;
}

// Every line ends with CR LF; a CR before anything else, or a last line
// without its end, is refused.
bool SplitLines(std::string_view bytes, const std::string& shown, std::vector<FileLine>& lines, Problem& problem) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t cr = bytes.find('\r', start);
    const long number = static_cast<long>(lines.size()) + 1;
    if (cr == std::string_view::npos) return Fail(problem, shown, number, "the last line has no line end (CR LF)");
    if (cr + 1 == bytes.size() || bytes[cr + 1] != '\n') return Fail(problem, shown, number, "a CR without its LF");
    lines.push_back({bytes.substr(start, cr - start), start});
    start = cr + 2;
  }
  return true;
}

bool IsBalanceText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.') return false;
  }
  return digit;
}

bool FitsCents(std::string_view digitsAndPoints) {
  long long value = 0;
  for (char c : digitsAndPoints) {
    if (c == '.' || c == '-') continue;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return false;
  }
  return true;
}

bool ReadAccountFileText(AccountYear& year, Problem& problem) {
  std::string bytes;
  if (!ReadWholeFile(AccountPath, year.Shown, bytes, problem)) return false;
  std::vector<FileLine> lines;
  if (!SplitLines(bytes, year.Shown, lines, problem)) return false;
  if (lines.size() < 4)
    return Fail(problem, year.Shown, 0, "holds " + std::to_string(lines.size()) + " lines; an account file has four");
  const std::string balance(lines[3].Text);
  if (!IsBalanceText(balance)) return Fail(problem, year.Shown, 4, "the balance \"" + Utf8FromAnsi(balance) + "\" is not a number");
  if (!FitsCents(balance)) return Fail(problem, year.Shown, 4, "the balance " + balance + " is beyond the program's 32-bit cents");
  year.Balance = BalanceTextToCents(balance.c_str());
  year.Holder = Utf8FromAnsi(lines[0].Text);
  return true;
}

struct Field {
  const char* Name;
  int Limit;
  char* Into;
};

bool CheckField(const FileLine& line, long number, const Field& field, const std::string& shown, Problem& problem) {
  if (line.Text.size() > static_cast<std::size_t>(field.Limit))
    return Fail(problem, shown, number,
                "the " + std::string(field.Name) + " has " + std::to_string(line.Text.size()) +
                    " characters; a month file holds at most " + std::to_string(field.Limit));
  std::memcpy(field.Into, line.Text.data(), line.Text.size());
  field.Into[line.Text.size()] = 0;
  return true;
}

bool ReadEntry(const std::vector<FileLine>& lines, const MonthFileText& month, int index, YearEntry& entry,
               Problem& problem) {
  MonthFileRecord& r = entry.Record;
  const Field fields[] = {{"number", NumberLimit, r.Number}, {"date", DateLimit, r.Date},
                          {"payee", PayeeLimit, r.Payee},    {"amount", AmountLimit, r.Amount},
                          {"memo", MemoLimit, r.Memo},       {"cancelled flag", FlagLimit, r.Flag}};
  const std::size_t first = 1 + 6 * static_cast<std::size_t>(index);
  for (std::size_t k = 0; k < 6; ++k)
    if (!CheckField(lines[first + k], static_cast<long>(first + k + 1), fields[k], month.Shown, problem)) return false;
  const long amountLine = static_cast<long>(first) + 4;
  if (!OnlyDigitsAndPoints(r.Amount) || std::strpbrk(r.Amount, "0123456789") == nullptr)
    return Fail(problem, month.Shown, amountLine, "the amount \"" + Utf8FromAnsi(r.Amount) + "\" is not digits and a point");
  if (std::strcmp(r.Flag, "0") != 0 && std::strcmp(r.Flag, "1") != 0)
    return Fail(problem, month.Shown, amountLine + 2, "the cancelled flag \"" + Utf8FromAnsi(r.Flag) + "\" is not 0 or 1");
  entry.Month = month.Month;
  entry.Index = index;
  entry.Line = static_cast<long>(first) + 1;
  entry.FlagOffset = lines[first + 5].Offset;
  entry.Cents = AmountToCents(r.Amount);
  entry.Deposit = IsDeposit(r.Number);
  return true;
}

bool ReadCount(const std::vector<FileLine>& lines, const std::string& shown, int& count, Problem& problem) {
  if (lines.empty()) return Fail(problem, shown, 0, "is empty; a month file starts with its count line");
  const std::string_view text = lines[0].Text;
  bool digits = !text.empty() && text.size() <= 5;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits || std::stoi(std::string(text)) > MaxMonthEntries)
    return Fail(problem, shown, 1, "the count \"" + Utf8FromAnsi(text) + "\" is not a number of entries (0 to 32767)");
  count = std::stoi(std::string(text));
  const std::size_t expected = 1 + 6 * static_cast<std::size_t>(count);
  if (lines.size() < expected)
    return Fail(problem, shown, static_cast<long>(lines.size()),
                "the count line says " + std::to_string(count) + " entries, but the file ends within entry " +
                    std::to_string((lines.size() - 1) / 6 + 1));
  if (lines.size() > expected)
    return Fail(problem, shown, static_cast<long>(expected) + 1,
                "more lines than the " + std::to_string(count) + " entries the count line says");
  return true;
}

bool ReadMonth(MonthFileText& month, std::vector<YearEntry>& entries, Problem& problem) {
  if (!ReadWholeFile(month.Path.c_str(), month.Shown, month.Bytes, problem)) return false;
  std::vector<FileLine> lines;
  int count = 0;
  if (!SplitLines(month.Bytes, month.Shown, lines, problem) || !ReadCount(lines, month.Shown, count, problem)) return false;
  for (int i = 0; i < count; ++i) {
    YearEntry entry;
    if (!ReadEntry(lines, month, i, entry, problem)) return false;
    entries.push_back(entry);
  }
  return true;
}

}  // namespace

bool SetAccountPath(const std::string& accountArgument, Problem& problem) {
  const std::string ansi = platform::AnsiFromHostPath(accountArgument);
  if (Utf8FromAnsi(ansi) != accountArgument)
    return Fail(problem, accountArgument, 0, "the name holds characters the account's files cannot be named with");
  if (ansi.size() + 8 >= PathBufferSize) return Fail(problem, accountArgument, 0, "the path is too long");
  const std::size_t base = ansi.find_last_of("/\\") == std::string::npos ? 0 : ansi.find_last_of("/\\") + 1;
  if (ansi.size() < base + 5 || ansi[ansi.size() - 4] != '.')
    return Fail(problem, accountArgument, 0, "not an account file: its name ends in an extension like .QFN");
  std::memcpy(AccountPath, ansi.c_str(), ansi.size() + 1);
  return true;
}

bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem) {
  if (!SetAccountPath(accountArgument, problem)) return false;
  year.Shown = ShownName(AccountPath);
  if (!ReadAccountFileText(year, problem)) return false;
  for (int m = 0; m <= 12; ++m) {
    MonthFileText month;
    month.Month = m;
    char path[PathBufferSize];
    MonthFilePath(m, path, sizeof path);
    month.Path = path;
    month.Shown = ShownName(path);
    if (!ReadMonth(month, year.Entries, problem)) return false;
    year.Months.push_back(std::move(month));
  }
  return true;
}
