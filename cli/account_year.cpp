#include "cli/account_year.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "cli/entry_ends.h"
#include "cli/read_window.h"
#include "cli/text.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/line_reader.h"
#include "data/money.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

struct Field {
  const char* Name;
  int Limit;
};
constexpr Field kFields[6] = {{"number", NumberLimit}, {"date", DateLimit},  {"payee", PayeeLimit},
                              {"amount", AmountLimit}, {"memo", MemoLimit}, {"cancelled flag", FlagLimit}};

// The five text lines of an entry of the longest fields, with their ends.
constexpr std::size_t kLongestEntryText = NumberLimit + DateLimit + PayeeLimit + AmountLimit + MemoLimit + 5 * 2;

// One line of a file in the program's layout, without its CR LF: where it
// starts in the file and how long it is.
struct FileLine {
  std::size_t Offset;
  std::size_t Size;
};

// A file's lines one at a time through its window: every line ends with CR
// LF; a CR before anything else, or a last line without its end, is
// refused. The lines from the last Mark() on stay in the window.
class LineCursor {
 public:
  LineCursor(ReadWindow& window, const std::string& shown) : window_(window), shown_(shown) {}
  bool AtEnd() { return at_ == window_.End() && !More(); }
  long Number() const { return number_; }  // of the last line taken
  bool ReadFailed() const { return window_.Failed(); }
  void Mark() { mark_ = at_; }
  std::string_view Text(const FileLine& line) const { return window_.View(line.Offset, line.Size); }
  // The common entry: its six lines lie in the window, each ended by CR LF
  // and within its field's limit. False, nothing taken, for any other.
  bool TakeEntry(FileLine (&lines)[6]) {
    const std::size_t from = at_ - window_.Base();
    if (window_.Size() - from < 128) return false;
    const EntryEnds ends = FindEntryEnds(window_.Data() + from);
    EndMask left = ends.Cr;
    std::size_t start = 0;
    for (int k = 0; k < 6; ++k) {
      const std::size_t cr = LowestEnd(left);
      if (left == 0 || cr - start > static_cast<std::size_t>(kFields[k].Limit)) return false;
      left &= left - 1;
      lines[k] = {at_ + start, cr - start};
      start = cr + 2;
    }
    // Each of the six CRs with its LF: the last stands at byte 92 at most.
    const EndMask taken = ends.Cr & ~left;
    if ((taken << 1 & ~ends.Lf) != 0) return false;
    at_ += start;
    number_ += 6;
    return true;
  }

  bool Next(FileLine& line, Problem& problem) {
    std::size_t from = at_;
    std::size_t cr = FindCr(from);
    while (cr == kNone || cr + 1 == window_.End()) {
      if (cr == kNone) from = window_.End();
      if (!More()) {
        if (window_.Failed()) return Fail(problem, shown_, number_ + 1, "cannot be read");
        return Fail(problem, shown_, number_ + 1,
                    cr == kNone ? "the last line has no line end (CR LF)" : "a CR without its LF");
      }
      if (cr == kNone) cr = FindCr(from);
    }
    if (window_.Data()[cr + 1 - window_.Base()] != '\n') return Fail(problem, shown_, number_ + 1, "a CR without its LF");
    line = {at_, cr - at_};
    at_ = cr + 2;
    ++number_;
    return true;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The file offset of the next CR in the window from offset from, eight
  // bytes at a time (the line reader's scan); kNone when there is none.
  std::size_t FindCr(std::size_t from) const {
    const char* bytes = window_.Data();
    std::size_t at = from - window_.Base();
    const std::size_t end = window_.Size();
    for (; at + 8 <= end; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + at, sizeof word);
      const unsigned cr = line_reader_detail::FirstCr(word);
      if (cr < 8) return window_.Base() + at + cr;
    }
    for (; at < end; ++at)
      if (bytes[at] == '\r') return window_.Base() + at;
    return kNone;
  }

  bool More() { return window_.More(mark_); }

  ReadWindow& window_;
  const std::string& shown_;
  std::size_t at_ = 0;
  std::size_t mark_ = 0;
  long number_ = 0;
};

std::string ShownName(const char* path) {
  char resolved[PathBufferSize];
  return platform::ResolvePath(path, resolved, sizeof resolved);
}

// A file open for reading, closed with the object.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  bool Open(const char* path, const std::string& shown, Problem& problem) {
    file_ = _lopen(path, OF_READ);
    if (file_ != HFILE_ERROR) return true;
    const platform::FileState state = platform::StateOfFile(path);
    return Fail(problem, shown, 0,
                state == platform::FileState::Missing ? "no such file"
                : state == platform::FileState::Unknown
                    ? "cannot be looked up (several names differ only in case, or the directory cannot be listed)"
                    : "cannot be read");
  }
  HFILE Handle() const { return file_; }

 private:
  HFILE file_ = HFILE_ERROR;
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
  ReadWindow window(file.Handle());
  LineCursor cursor(window, year.Shown);
  FileLine lines[4];
  for (int i = 0; i < 4; ++i) {
    if (cursor.AtEnd())
      return Fail(problem, year.Shown, 0,
                  cursor.ReadFailed() ? "cannot be read" : "holds " + std::to_string(i) + " lines; an account file has four");
    if (!cursor.Next(lines[i], problem)) return false;
  }
  const std::string balance(cursor.Text(lines[3]));
  if (!IsBalanceText(balance)) return Fail(problem, year.Shown, 4, "the balance \"" + Utf8FromAnsi(balance) + "\" is not a number");
  if (!FitsCents(balance)) return Fail(problem, year.Shown, 4, "the balance " + balance + " is beyond the program's 32-bit cents");
  year.Balance = BalanceTextToCents(balance.c_str());
  year.Holder = Utf8FromAnsi(cursor.Text(lines[0]));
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

// The six lines of an entry line by line, where TakeEntry would not take
// them: at the window's end, or where a line breaks the layout. Apart from
// the common path, so that it stays small.
[[gnu::cold]] [[gnu::noinline]] bool ReadEntryLines(LineCursor& cursor, const std::string& shown, FileLine (&lines)[6],
                                                    bool& ended, Problem& problem) {
  for (int k = 0; k < 6; ++k) {
    ended = cursor.AtEnd();
    if (ended || !cursor.Next(lines[k], problem)) return false;
    if (lines[k].Size > static_cast<std::size_t>(kFields[k].Limit))
      return Fail(problem, shown, cursor.Number(),
                  "the " + std::string(kFields[k].Name) + " has " + std::to_string(lines[k].Size) +
                      " characters; a month file holds at most " + std::to_string(kFields[k].Limit));
  }
  return true;
}

[[gnu::cold]] [[gnu::noinline]] bool RefuseText(Problem& problem, const std::string& shown, long line, const char* what,
                                                std::string_view text, const char* why) {
  return Fail(problem, shown, line, std::string("the ") + what + " \"" + Utf8FromAnsi(text) + "\" " + why);
}

// The six lines of the next entry, its texts pointing into the window;
// false at a line that breaks the layout, or (with ended true) when the
// file ends first.
inline bool ReadEntry(LineCursor& cursor, const std::string& shown, YearEntry& entry, bool& ended, Problem& problem) {
  cursor.Mark();
  FileLine lines[6];
  if (!cursor.TakeEntry(lines) && !ReadEntryLines(cursor, shown, lines, ended, problem)) return false;
  const std::string_view amount = cursor.Text(lines[3]), flag = cursor.Text(lines[5]);
  if (!IsAmountText(amount)) return RefuseText(problem, shown, cursor.Number() - 2, "amount", amount, "is not digits and a point");
  if (flag != "0" && flag != "1") return RefuseText(problem, shown, cursor.Number(), "cancelled flag", flag, "is not 0 or 1");
  entry.Text = cursor.Text(lines[0]).data();
  for (int k = 0; k < 5; ++k) entry.Size[k] = static_cast<std::uint8_t>(lines[k].Size);
  entry.Cancelled = entry.CancelledAsRead = flag == "1";
  entry.Line = static_cast<std::uint32_t>(cursor.Number() - 5);
  entry.FlagOffset = static_cast<std::uint32_t>(lines[5].Offset);
  // A whole word: the amount (at least a digit) has its line end, the memo
  // line and the flag line after it in the window, seven bytes at least.
  char text[AmountLimit + 1];
  std::memcpy(text, amount.data(), AmountLimit);
  text[amount.size()] = 0;
  entry.Cents = AmountToCents(text);
  entry.Deposit = cursor.Text(lines[0]) == DepositNumber;
  return true;
}

bool ReadCount(LineCursor& cursor, const std::string& shown, int& count, Problem& problem) {
  FileLine line;
  if (cursor.AtEnd())
    return Fail(problem, shown, 0,
                cursor.ReadFailed() ? "cannot be read" : "is empty; a month file starts with its count line");
  if (!cursor.Next(line, problem)) return false;
  const std::string_view text = cursor.Text(line);
  bool digits = !text.empty() && text.size() <= 5;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits || std::stoi(std::string(text)) > MaxMonthEntries)
    return Fail(problem, shown, 1, "the count \"" + Utf8FromAnsi(text) + "\" is not a number of entries (0 to 32767)");
  count = std::stoi(std::string(text));
  return true;
}

// Every entry of the month file, checked, handed to take while its texts
// are in the window.
template <typename Take>
bool ReadEntries(LineCursor& cursor, int month, const std::string& shown, int count, Take take, Problem& problem) {
  for (int i = 0; i < count; ++i) {
    YearEntry entry;
    entry.Month = static_cast<std::uint8_t>(month);
    entry.Index = static_cast<std::uint32_t>(i);
    bool ended = false;
    if (ReadEntry(cursor, shown, entry, ended, problem)) {
      take(entry);
      continue;
    }
    if (!ended) return false;
    if (cursor.ReadFailed()) return Fail(problem, shown, cursor.Number() + 1, "cannot be read");
    return Fail(problem, shown, cursor.Number(),
                "the count line says " + std::to_string(count) + " entries, but the file ends within entry " +
                    std::to_string(i + 1));
  }
  const bool atEnd = cursor.AtEnd();
  if (cursor.ReadFailed()) return Fail(problem, shown, cursor.Number() + 1, "cannot be read");
  if (!atEnd)
    return Fail(problem, shown, cursor.Number() + 1,
                "more lines than the " + std::to_string(count) + " entries the count line says");
  return true;
}

// Month m's file into the year: the entries keep takes (all without one)
// with their texts copied into the month's, the others into the Unlisted
// sums.
bool ReadMonth(AccountYear& year, int m, const EntryFilter& keep, Problem& problem) {
  MonthFileText& month = year.Months[static_cast<std::size_t>(m)];
  month.Month = m;
  char path[PathBufferSize];
  MonthFilePath(m, path, sizeof path);
  month.Path = path;
  month.Shown = ShownName(path);
  OpenedFile file;
  if (!file.Open(path, month.Shown, problem)) return false;
  ReadWindow window(file.Handle());
  LineCursor cursor(window, month.Shown);
  if (!ReadCount(cursor, month.Shown, month.Count, problem)) return false;
  // Kept all, the texts take at most this; pages never written cost nothing.
  if (!keep) month.Kept.reserve(static_cast<std::size_t>(month.Count) * kLongestEntryText);
  // The texts' offsets in Kept, made pointers once it has stopped growing.
  const std::size_t first = year.Entries.size();
  std::vector<std::size_t> offsets;
  const auto take = [&](const YearEntry& entry) {
    if (keep && !keep(entry)) {
      entry.AddTo(year.Unlisted);
      return;
    }
    offsets.push_back(month.Kept.size());
    month.Kept.append(entry.Text, entry.TextSize());
    year.Entries.push_back(entry);
  };
  if (!ReadEntries(cursor, m, month.Shown, month.Count, take, problem)) return false;
  month.Size = window.End();
  for (std::size_t k = 0; k < offsets.size(); ++k) year.Entries[first + k].Text = month.Kept.data() + offsets[k];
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

void YearEntry::AddTo(OutstandingTotals& totals) const { AddOutstanding(totals, !Cancelled, Deposit, Cents); }

std::size_t YearEntry::TextSize() const {
  std::size_t size = 0;
  for (std::uint8_t field : Size) size += field + 2u;
  return size;
}

bool ForEachMonthEntry(std::string_view bytes, int month, const std::string& shown,
                       const std::function<void(const YearEntry&)>& take, int& count, Problem& problem) {
  ReadWindow window(bytes);
  LineCursor cursor(window, shown);
  return ReadCount(cursor, shown, count, problem) && ReadEntries(cursor, month, shown, count, take, problem);
}

bool ReadMonthEntries(std::string_view bytes, int month, const std::string& shown, std::vector<YearEntry>& entries,
                      Problem& problem) {
  int count = 0;
  return ForEachMonthEntry(bytes, month, shown, [&](const YearEntry& e) { entries.push_back(e); }, count, problem);
}

bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem, const EntryFilter& keep) {
  if (!SetAccountPath(accountArgument, problem)) return false;
  year.Shown = ShownName(AccountPath);
  if (!ReadAccountFileText(year, problem)) return false;
  year.Months.resize(13);
  for (int m = 0; m <= 12; ++m)
    if (!ReadMonth(year, m, keep, problem)) return false;
  return true;
}

bool ReadMonthBytes(const MonthFileText& month, std::string& bytes, Problem& problem) {
  OpenedFile file;
  if (!file.Open(month.Path.c_str(), month.Shown, problem)) return false;
  bytes.clear();
  bytes.reserve(month.Size);
  const char* chunk = nullptr;
  std::size_t size = 0;
  while (platform::PeekRead(file.Handle(), &chunk, &size)) {
    bytes.append(chunk, size);
    platform::ConsumeRead(file.Handle(), size);
  }
  if (platform::ReadFailed(file.Handle())) return Fail(problem, month.Shown, 0, "cannot be read");
  return true;
}
