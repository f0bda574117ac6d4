/*
 * Turns an account's path into a checked year in memory, and later hands out its months again from
 * disk. ReadAccountYear sets AccountPath first, because the names of the other files rest on it,
 * then reads the account file and months 0 to 12, stopping at the first fault. Each month's text
 * goes through CheckEntries, which builds the entries and has Refuse word a fault; kept texts are
 * copied before the file closes. The later passes open the files by their stored paths, so they
 * need a year already read.
 */
#include "cli/account_year.h"

#include <cstring>
#include <string_view>

#include "cli/text.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/money.h"
#include "data/month_text_check.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

std::string ShownName(const char* path) {
  char resolved[PathBufferSize];
  return platform::ResolvePath(path, resolved, sizeof resolved);
}

// A file read whole for its text, closed with the object.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  // Call it once per object: a second Open would overwrite file_ and leave the first handle
  // unclosed. The file's state is asked only after a failure, to choose the wording.
  bool Open(const char* path, const std::string& shown, Problem& problem) {
    file_ = platform::OpenWholeForReading(path);
    if (file_ != HFILE_ERROR) return true;
    const platform::FileState state = platform::StateOfFile(path);
    return Fail(problem, shown, 0,
                state == platform::FileState::Missing ? "no such file"
                : state == platform::FileState::Unknown
                    ? "cannot be looked up (several names differ only in case, or the directory cannot be listed)"
                    : "cannot be read");
  }
  // The whole file, as the file layer gives it to the program's readers.
  std::string_view Text() const {
    // Needs a successful Open. The view borrows the file layer's text, so bytes wanted after this
    // object closes must be copied, as ReadMonth and ReadMonthBytes do.
    const platform::ReadView* view = platform::ReadViewOf(file_);
    return {view->next, static_cast<std::size_t>(view->end - view->next)};
  }
  // Its lines ended with LF alone (the text has them as CR LF).
  bool LfOnly() const { return platform::LineEndsGivenAsCrLf(file_); }

 private:
  HFILE file_ = HFILE_ERROR;
};

// The fault the strict reading found, worded, with the file and line.
bool Refuse(const TextCheck& check, const std::string& shown, Problem& problem) {
  const std::string text = "\"" + Utf8FromAnsi(check.Text) + "\"";
  const long line = static_cast<long>(check.Line);
  switch (check.Fault) {
    case TextFault::None: break;
    case TextFault::NoCountLine: return Fail(problem, shown, line, "is empty; a month file starts with its count line");
    case TextFault::CountNotANumber:
      return Fail(problem, shown, line, "the count " + text + " is not a number of entries (0 to 32767)");
    case TextFault::NoLineEnd: return Fail(problem, shown, line, "the last line has no line end (CR LF)");
    case TextFault::CrWithoutLf: return Fail(problem, shown, line, "a CR without its LF");
    case TextFault::NulByte: return Fail(problem, shown, line, "a NUL byte, where the program's text of the line ends");
    case TextFault::FieldTooLong: {
      const month_format::RecordLine& field = month_format::RecordLines[check.Field];
      return Fail(problem, shown, line,
                  "the " + std::string(field.Name) + " has " + std::to_string(check.Text.size()) +
                      " characters; a month file holds at most " + std::to_string(field.Limit));
    }
    case TextFault::AmountNotDigits: return Fail(problem, shown, line, "the amount " + text + " is not digits and a point");
    case TextFault::FlagNotZeroOrOne: return Fail(problem, shown, line, "the cancelled flag " + text + " is not 0 or 1");
    case TextFault::EndsWithinEntry:
      // Entries counts the whole entries before the break: after 3 whole ones the message names
      // entry 4.
      return Fail(problem, shown, line,
                  "the count line says " + std::to_string(check.Count) + " entries, but the file ends within entry " +
                      std::to_string(check.Entries + 1));
    case TextFault::LinesAfterEntries:
      return Fail(problem, shown, line,
                  "more lines than the " + std::to_string(check.Count) + " entries the count line says");
  }
  // Reached without a fault, so callers can return this result as their own success.
  return true;
}

// A balance as the program writes one: an amount, after a minus sign or not.
bool IsBalanceText(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return IsAmountText(text);
}

// Drops points and signs and reads the digits as one number of cents: "21474836.47" gives
// 2147483647 and fits, "21474836.48" is one too many. Testing after each digit keeps value small
// enough that the long long cannot overflow, however long the text. The sign is ignored, so the
// limit is the same below zero.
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
  CheckedLines lines(file.Text());
  TextCheck check;
  std::string_view line[AccountFileLines];
  for (int i = 0; i < AccountFileLines; ++i) {
    // Tested before Next, so that a file that is too short gets its own message with the number of
    // lines it has. Lines after the fourth are not looked at.
    if (lines.AtEnd()) return Fail(problem, year.Shown, 0, "holds " + std::to_string(i) + " lines; an account file has four");
    if (!lines.Next(line[i], check)) return Refuse(check, year.Shown, problem);
  }
  const std::string balance(line[3]);
  // Must precede FitsCents, which subtracts '0' from whatever is not a point or a minus and so
  // relies on the other characters being digits.
  if (!IsBalanceText(balance)) return Fail(problem, year.Shown, 4, "the balance \"" + Utf8FromAnsi(balance) + "\" is not a number");
  if (!FitsCents(balance)) return Fail(problem, year.Shown, 4, "the balance " + balance + " is beyond the program's 32-bit cents");
  year.Balance = BalanceTextToCents(balance.c_str());
  year.Holder = Utf8FromAnsi(line[0]);
  return true;
}

// The year's entry of a checked one, its texts in the month file's text.
YearEntry EntryOf(const CheckedEntry& checked, std::string_view text, int month, int index) {
  YearEntry entry;
  entry.Month = static_cast<std::uint8_t>(month);
  entry.Index = static_cast<std::uint32_t>(index);
  entry.Text = checked.Lines[0].data();
  for (int k = 0; k < 5; ++k) entry.Size[k] = static_cast<std::uint8_t>(checked.Lines[k].size());
  entry.Cancelled = entry.CancelledAsRead = checked.Lines[5] == "1";
  entry.Line = static_cast<std::uint32_t>(checked.Line);
  // Counted from the start of the text. With a count line of "1" (3 bytes with its CR LF) and
  // first fields of 4, 5, 8, 6 and 0 characters, the five lines take 23 + 10 = 33 bytes and the
  // flag stands at 36.
  entry.FlagOffset = static_cast<std::uint32_t>(checked.Lines[5].data() - text.data());
  // The view has no terminator of its own, so the amount is copied into a zeroed buffer. The copy
  // fits because the strict reading refuses an amount over its limit before an entry gets here.
  char amount[AmountLimit + 1] = {};
  std::memcpy(amount, checked.Lines[3].data(), checked.Lines[3].size());
  entry.Cents = AmountToCents(amount);
  entry.Deposit = checked.Lines[0] == DepositNumber;
  return entry;
}

// Every entry of a month file's text, checked, handed to take in file order.
template <typename Take>
bool CheckEntries(std::string_view text, int month, const std::string& shown, const Take& take, int& count,
                  Problem& problem) {
  int index = 0;
  // Entries reach take while the check is still running, so a fault further down returns false
  // after take has already seen the earlier ones. Callers must not treat those as a complete
  // month.
  const TextCheck check =
      CheckMonthText(text, [&](const CheckedEntry& checked) { take(EntryOf(checked, text, month, index++)); });
  count = check.Count;
  return Refuse(check, shown, problem);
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
  const std::string_view text = file.Text();
  // Kept all, the texts take at most this; pages never written cost nothing.
  if (!keep) month.Kept.reserve(static_cast<std::size_t>(text.size()));
  // The texts' offsets in Kept, made pointers once it has stopped growing.
  const std::size_t first = year.Entries.size();
  std::vector<std::size_t> offsets;
  // The five lines lie side by side in the file's text, so one append copies them all, line ends
  // included. Until the loop below resets it, a kept entry's Text still points into the file,
  // which closes on return.
  const auto take = [&](const YearEntry& entry) {
    if (keep && !keep(entry)) {
      entry.AddTo(year.Unlisted);
      return;
    }
    offsets.push_back(month.Kept.size());
    month.Kept.append(entry.Text, entry.TextSize());
    year.Entries.push_back(entry);
  };
  if (!CheckEntries(text, m, month.Shown, take, month.Count, problem)) return false;
  month.Size = text.size();
  month.LfOnly = file.LfOnly();
  // first skips the entries of earlier months, so offset k belongs to entry first + k. Appending
  // to Kept after this could move its buffer and leave these pointers dangling.
  for (std::size_t k = 0; k < offsets.size(); ++k) year.Entries[first + k].Text = month.Kept.data() + offsets[k];
  return true;
}

}  // namespace

bool SetAccountPath(const std::string& accountArgument, Problem& problem) {
  const std::string ansi = platform::AnsiFromHostPath(accountArgument);
  // Converting back and comparing catches a character that was replaced on the way to the code
  // page, which would otherwise name a different file.
  if (Utf8FromAnsi(ansi) != accountArgument)
    return Fail(problem, accountArgument, 0, "the name holds characters the account's files cannot be named with");
  if (ansi.size() + 8 >= PathBufferSize) return Fail(problem, accountArgument, 0, "the path is too long");
  const std::size_t base = ansi.find_last_of("/\\") == std::string::npos ? 0 : ansi.find_last_of("/\\") + 1;
  // Asks for at least one character before a four-character extension: "A.QFN" passes with 5,
  // ".QFN" alone fails with 4. Only the part after the last separator counts towards that length.
  if (ansi.size() < base + 5 || ansi[ansi.size() - 4] != '.')
    return Fail(problem, accountArgument, 0, "not an account file: its name ends in an extension like .QFN");
  std::memcpy(AccountPath, ansi.c_str(), ansi.size() + 1);
  return true;
}

void YearEntry::AddTo(OutstandingTotals& totals) const { AddOutstanding(totals, !Cancelled, Deposit, Cents); }

std::size_t YearEntry::TextSize() const {
  // Two more bytes per field for its CR LF, which Size leaves out; an entry with five empty fields
  // still takes 10.
  std::size_t size = 0;
  for (std::uint8_t field : Size) size += field + 2u;
  return size;
}

bool ForEachMonthEntry(std::string_view bytes, int month, const std::string& shown,
                       const std::function<void(const YearEntry&)>& take, int& count, Problem& problem) {
  return CheckEntries(bytes, month, shown, take, count, problem);
}

bool ReadAccountYear(const std::string& accountArgument, AccountYear& year, Problem& problem, const EntryFilter& keep) {
  if (!SetAccountPath(accountArgument, problem)) return false;
  year.Shown = ShownName(AccountPath);
  if (!ReadAccountFileText(year, problem)) return false;
  // Sized before any month is read: growing Months later could move the Kept strings that entries
  // point into. Entries and sums are added to what the year holds, so it must come in empty.
  year.Months.resize(13);
  for (int m = 0; m <= 12; ++m)
    if (!ReadMonth(year, m, keep, problem)) return false;
  return true;
}

bool ReadMonthBytes(const MonthFileText& month, std::string& bytes, Problem& problem) {
  OpenedFile file;
  if (!file.Open(month.Path.c_str(), month.Shown, problem)) return false;
  // Copied because the file closes on return. The layout and size are not compared with the
  // earlier read here.
  bytes.assign(file.Text());
  return true;
}

bool ForEachEntryOfMonths(const AccountYear& year, int from, int to, const std::function<void(const YearEntry&)>& take,
                          Problem& problem) {
  // Both bounds must lie within Months; with from above to, nothing is read and the result is
  // true. Entries are built afresh from the file, so they carry the marks on disk, not those
  // changed in year.Entries, and their texts last only for the call to take.
  for (int m = from; m <= to; ++m) {
    const MonthFileText& month = year.Months[static_cast<std::size_t>(m)];
    if (month.Path.empty()) continue;  // a month the year has no file of
    OpenedFile file;
    if (!file.Open(month.Path.c_str(), month.Shown, problem)) return false;
    int count = 0;
    // A changed size is caught before take sees an entry of this month, but a changed count only
    // after the pass, so a false result can follow calls already made.
    if (file.Text().size() != month.Size) return Fail(problem, month.Shown, 0, "was changed while it was read");
    if (!ForEachMonthEntry(file.Text(), m, month.Shown, take, count, problem)) return false;
    if (count != month.Count) return Fail(problem, month.Shown, 0, "was changed while it was read");
  }
  return true;
}
