#include "cli/account_year.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "cli/text.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/line_reader.h"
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

// A file's lines one at a time: every line ends with CR LF; a CR before
// anything else, or a last line without its end, is refused.
class LineCursor {
 public:
  LineCursor(std::string_view bytes, const std::string& shown) : bytes_(bytes), shown_(shown) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  long Number() const { return number_; }  // of the last line taken
  bool Next(FileLine& line, Problem& problem) {
    const std::size_t cr = FindCr();
    if (cr == std::string_view::npos) return Fail(problem, shown_, number_ + 1, "the last line has no line end (CR LF)");
    if (cr + 1 == bytes_.size() || bytes_[cr + 1] != '\n') return Fail(problem, shown_, number_ + 1, "a CR without its LF");
    line = {bytes_.substr(at_, cr - at_), at_};
    at_ = cr + 2;
    ++number_;
    return true;
  }

 private:
  // The next CR from at_, eight bytes at a time (the line reader's scan).
  std::size_t FindCr() const {
    std::size_t at = at_;
    for (; at + 8 <= bytes_.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes_.data() + at, sizeof word);
      const unsigned cr = line_reader_detail::FirstCr(word);
      if (cr < 8) return at + cr;
    }
    for (; at < bytes_.size(); ++at)
      if (bytes_[at] == '\r') return at;
    return std::string_view::npos;
  }

  std::string_view bytes_;
  const std::string& shown_;
  std::size_t at_ = 0;
  long number_ = 0;
};

std::string ShownName(const char* path) {
  char resolved[PathBufferSize];
  return platform::ResolvePath(path, resolved, sizeof resolved);
}

// A file open for reading, its whole text in the file layer's buffer until
// it is closed.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  bool Open(const char* path, const std::string& shown, Problem& problem) {
    file_ = platform::OpenWholeForReading(path);
    if (file_ == HFILE_ERROR) {
      const platform::FileState state = platform::StateOfFile(path);
      return Fail(problem, shown, 0,
                  state == platform::FileState::Missing ? "no such file"
                  : state == platform::FileState::Unknown
                      ? "cannot be looked up (several names differ only in case, or the directory cannot be listed)"
                      : "cannot be read");
    }
    const char* bytes = nullptr;
    std::size_t size = 0;
    if (platform::PeekRead(file_, &bytes, &size)) bytes_ = std::string_view(bytes, size);
    return true;
  }
  std::string_view Bytes() const { return bytes_; }

 private:
  HFILE file_ = HFILE_ERROR;
  std::string_view bytes_;
};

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
  OpenedFile file;
  if (!file.Open(AccountPath, year.Shown, problem)) return false;
  LineCursor cursor(file.Bytes(), year.Shown);
  FileLine lines[4];
  for (int i = 0; i < 4; ++i) {
    if (cursor.AtEnd())
      return Fail(problem, year.Shown, 0, "holds " + std::to_string(i) + " lines; an account file has four");
    if (!cursor.Next(lines[i], problem)) return false;
  }
  const std::string balance(lines[3].Text);
  if (!IsBalanceText(balance)) return Fail(problem, year.Shown, 4, "the balance \"" + Utf8FromAnsi(balance) + "\" is not a number");
  if (!FitsCents(balance)) return Fail(problem, year.Shown, 4, "the balance " + balance + " is beyond the program's 32-bit cents");
  year.Balance = BalanceTextToCents(balance.c_str());
  year.Holder = Utf8FromAnsi(lines[0].Text);
  return true;
}

// Digits and points, at least one digit: what the program writes.
bool IsAmountText(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '.') return false;
  }
  return digit;
}

struct Field {
  const char* Name;
  int Limit;
};
constexpr Field kFields[6] = {{"number", NumberLimit}, {"date", DateLimit},  {"payee", PayeeLimit},
                              {"amount", AmountLimit}, {"memo", MemoLimit}, {"cancelled flag", FlagLimit}};

// The six lines of entry index; false at a line that breaks the layout, or
// (with ended true) when the file ends first.
bool ReadEntry(LineCursor& cursor, const std::string& shown, YearEntry& entry, bool& ended, Problem& problem) {
  FileLine lines[6];
  for (int k = 0; k < 6; ++k) {
    ended = cursor.AtEnd();
    if (ended || !cursor.Next(lines[k], problem)) return false;
    if (lines[k].Text.size() > static_cast<std::size_t>(kFields[k].Limit))
      return Fail(problem, shown, cursor.Number(),
                  "the " + std::string(kFields[k].Name) + " has " + std::to_string(lines[k].Text.size()) +
                      " characters; a month file holds at most " + std::to_string(kFields[k].Limit));
  }
  const std::string_view amount = lines[3].Text, flag = lines[5].Text;
  if (!IsAmountText(amount))
    return Fail(problem, shown, cursor.Number() - 2, "the amount \"" + Utf8FromAnsi(amount) + "\" is not digits and a point");
  if (flag != "0" && flag != "1")
    return Fail(problem, shown, cursor.Number(), "the cancelled flag \"" + Utf8FromAnsi(flag) + "\" is not 0 or 1");
  entry.Text = lines[0].Text.data();
  for (int k = 0; k < 5; ++k) entry.Size[k] = static_cast<std::uint8_t>(lines[k].Text.size());
  entry.Cancelled = flag == "1";
  entry.Line = static_cast<std::uint32_t>(cursor.Number() - 5);
  entry.FlagOffset = static_cast<std::uint32_t>(lines[5].Offset);
  char text[AmountLimit + 1];
  std::memcpy(text, amount.data(), amount.size());
  text[amount.size()] = 0;
  entry.Cents = AmountToCents(text);
  entry.Deposit = lines[0].Text == DepositNumber;
  return true;
}

bool ReadCount(LineCursor& cursor, const std::string& shown, int& count, Problem& problem) {
  FileLine line;
  if (cursor.AtEnd()) return Fail(problem, shown, 0, "is empty; a month file starts with its count line");
  if (!cursor.Next(line, problem)) return false;
  const std::string_view text = line.Text;
  bool digits = !text.empty() && text.size() <= 5;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits || std::stoi(std::string(text)) > MaxMonthEntries)
    return Fail(problem, shown, 1, "the count \"" + Utf8FromAnsi(text) + "\" is not a number of entries (0 to 32767)");
  count = std::stoi(std::string(text));
  return true;
}

bool ReadEntries(LineCursor& cursor, int month, const std::string& shown, int count, std::vector<YearEntry>& entries,
                 Problem& problem) {
  for (int i = 0; i < count; ++i) {
    YearEntry& entry = entries.emplace_back();
    entry.Month = static_cast<std::uint8_t>(month);
    entry.Index = static_cast<std::uint32_t>(i);
    bool ended = false;
    if (ReadEntry(cursor, shown, entry, ended, problem)) continue;
    if (!ended) return false;
    return Fail(problem, shown, cursor.Number(),
                "the count line says " + std::to_string(count) + " entries, but the file ends within entry " +
                    std::to_string(i + 1));
  }
  if (!cursor.AtEnd())
    return Fail(problem, shown, cursor.Number() + 1,
                "more lines than the " + std::to_string(count) + " entries the count line says");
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

std::string_view YearEntry::Field(int k) const {
  std::size_t at = 0;
  for (int i = 0; i < k; ++i) at += Size[i] + 2u;
  return {Text + at, Size[k]};
}

void YearEntry::AddTo(OutstandingTotals& totals) const {
  char number[NumberLimit + 1], amount[AmountLimit + 1];
  std::memcpy(number, Text, Size[0]);
  number[Size[0]] = 0;
  std::memcpy(amount, Amount().data(), Size[3]);
  amount[Size[3]] = 0;
  AddOutstanding(totals, Cancelled ? "1" : "0", number, amount);
}

bool ReadMonthEntries(std::string_view bytes, int month, const std::string& shown, std::vector<YearEntry>& entries,
                      Problem& problem) {
  LineCursor cursor(bytes, shown);
  int count = 0;
  return ReadCount(cursor, shown, count, problem) && ReadEntries(cursor, month, shown, count, entries, problem);
}

bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem) {
  if (!SetAccountPath(accountArgument, problem)) return false;
  year.Shown = ShownName(AccountPath);
  if (!ReadAccountFileText(year, problem)) return false;
  // Every month's bytes and count first, so that the entries are stored
  // once, without growing.
  year.Months.resize(13);
  std::vector<LineCursor> cursors;
  int counts[13] = {};
  std::size_t total = 0;
  for (int m = 0; m <= 12; ++m) {
    MonthFileText& month = year.Months[m];
    month.Month = m;
    char path[PathBufferSize];
    MonthFilePath(m, path, sizeof path);
    month.Path = path;
    month.Shown = ShownName(path);
    OpenedFile file;
    if (!file.Open(path, month.Shown, problem)) return false;
    month.Bytes.assign(file.Bytes());
    cursors.emplace_back(month.Bytes, month.Shown);
    if (!ReadCount(cursors[m], month.Shown, counts[m], problem)) return false;
    total += static_cast<std::size_t>(counts[m]);
  }
  year.Entries.reserve(total);
  for (int m = 0; m <= 12; ++m)
    if (!ReadEntries(cursors[m], m, year.Months[m].Shown, counts[m], year.Entries, problem)) return false;
  return true;
}
