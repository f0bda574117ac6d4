/*
 * Carries an import's changes from the year in memory to the account's files. SetCancelledMarks
 * must run first, because MarkedBytes later writes the flags from the year's Cancelled values.
 * CommitMonths then opens one file set and StageImport fills it: each changed month file is read
 * again, compared with the year, altered in memory and staged, then the account file if entries
 * were added. The balance record joins the same set before the one Commit, and a step that fails
 * earlier returns with the problem and never reaches it.
 */
#include "cli/cancel_marks.h"

#include <algorithm>
#include <cstdio>

#include "cli/text.h"
#include "data/account_file.h"
#include "data/balance_record.h"
#include "data/money.h"
#include "data/month_file_clash.h"
#include "data/open_account_state.h"
#include "platform/file_set.h"
#include "platform/files.h"

std::vector<int> SetCancelledMarks(AccountYear& year, const std::vector<std::size_t>& entries) {
  std::vector<int> months;
  for (std::size_t i : entries) {
    YearEntry& e = year.Entries[i];
    // An entry already marked, or listed twice, adds no month, so it alone causes no file to be
    // rewritten.
    if (e.Cancelled) continue;
    e.Cancelled = true;
    months.push_back(e.Month);
  }
  std::sort(months.begin(), months.end());
  // unique drops only neighbouring repeats, hence the sort before it: marks in months 3, 1 and 3
  // give 1, 3.
  months.erase(std::unique(months.begin(), months.end()), months.end());
  return months;
}

namespace {

// The month file's bytes read again for the write, the year's marks set in
// them. False when the file no longer holds the entries the year read from
// it where it read them (something else changed it meanwhile).
bool MarkedBytes(const AccountYear& year, const MonthFileText& month, std::string& bytes, Problem& problem) {
  std::vector<const YearEntry*> kept;  // the month's entries in the year, in file order
  for (const YearEntry& e : year.Entries)
    if (e.Month == month.Month) kept.push_back(&e);
  std::size_t next = 0;
  bool same = true;
  // Called for each entry the file holds now. One whose Index is not that of the next kept entry
  // is passed by, and next moves only on a match, so a kept entry gone from the file leaves next
  // short of kept.size().
  const auto compare = [&](const YearEntry& now) {
    if (next == kept.size() || kept[next]->Index != now.Index) return;
    const YearEntry& e = *kept[next++];
    // CancelledAsRead is compared, not Cancelled, which SetCancelledMarks may have changed since
    // the reading.
    same = same && now.FlagOffset == e.FlagOffset && now.CancelledAsRead == e.CancelledAsRead &&
           std::string_view(now.Text, now.TextSize()) == std::string_view(e.Text, e.TextSize());
  };
  int count = 0;
  if (!ReadMonthBytes(month, bytes, problem) || !ForEachMonthEntry(bytes, month.Month, month.Shown, compare, count, problem))
    return false;
  // The count and size catch changes that compare passes by, such as an entry the year does not
  // hold. This stands before the first altered byte, because a FlagOffset fits only the bytes it
  // was read from.
  if (!same || next != kept.size() || count != month.Count || bytes.size() != month.Size)
    return Fail(problem, month.Shown, 0, "was changed while the import read it; no month file was changed");
  // One character replaces one, so the offsets of later entries still hold.
  for (const YearEntry* e : kept) bytes[e->FlagOffset] = e->Cancelled ? '1' : '0';
  return true;
}

// The month's additions after its entries, and its count line saying them
// (written as the program writes it).
void AppendAdditions(int month, int count, const std::vector<Addition>& additions, std::string& bytes) {
  int added = 0;
  for (const Addition& a : additions)
    if (a.Month == month) {
      bytes += a.Record;
      ++added;
    }
  // Without additions to this month the count line keeps its bytes exactly.
  if (added == 0) return;
  const std::size_t countEnd = bytes.find("\r\n");  // the strict reading found it
  // The count can gain a digit, as when 9 entries and 1 added give 10, and that shifts every byte
  // behind it. So the additions come after MarkedBytes has used its offsets.
  bytes.replace(0, countEnd, std::to_string(count + added));
}

// The account file's bytes with the balance line moved by the additions,
// its other lines as they are. False when the file no longer says the
// balance the year read.
bool AccountBytes(const AccountYear& year, const std::vector<Addition>& additions, std::string& bytes,
                  Problem& problem) {
  MonthFileText account;
  account.Path = AccountPath;
  account.Shown = year.Shown;
  if (!ReadMonthBytes(account, bytes, problem)) return false;
  std::size_t start = 0;
  // Each round moves start past one line end, so three rounds leave it on the fourth line, the
  // balance. A file with too few lines leaves start at npos.
  for (int line = 0; line < 3 && start != std::string::npos; ++line) {
    start = bytes.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  const std::size_t end = start == std::string::npos ? start : bytes.find("\r\n", start);
  // The npos test comes first, so substr never gets a bad start. The balance is compared in cents,
  // not as text.
  if (end == std::string::npos || BalanceTextToCents(bytes.substr(start, end - start).c_str()) != year.Balance)
    return Fail(problem, year.Shown, 0, "was changed while the import read it; nothing was changed");
  std::int32_t after = 0;
  if (!BalanceAfter(year.Balance, additions, after))
    return Fail(problem, year.Shown, 4, "the balance after the additions is beyond the program's 32-bit cents; nothing was changed");
  char balance[16];
  FormatBalanceText(after, balance, sizeof balance);
  bytes.replace(start, end - start, balance);
  return true;
}

// Stages one file of the set with these bytes.
bool StageBytes(FileSet& files, const std::string& path, const std::string& shown, const std::string& bytes,
                Problem& problem) {
  const HFILE file = files.Create(path.c_str());
  if (file == HFILE_ERROR) return FailWrite(problem, shown, "cannot be replaced", "; nothing was changed");
  const UINT size = static_cast<UINT>(bytes.size());
  // _lwrite returns the bytes it wrote; fewer than asked, as on a full disk, counts as a failure.
  const bool written = _lwrite(file, bytes.data(), size) == size;
  // _lclose stands first in the condition so that the file is closed even after a failed write.
  if (_lclose(file) == HFILE_ERROR || !written) return FailWrite(problem, shown, "cannot be written", "; nothing was changed");
  return true;
}

}  // namespace

std::vector<int> ChangedMonths(std::vector<int> marked, const std::vector<Addition>& additions) {
  // A month may have additions and no changed mark, and its file must be staged too: marked 2 with
  // additions in 1 and 2 gives 1, 2.
  for (const Addition& a : additions) marked.push_back(a.Month);
  std::sort(marked.begin(), marked.end());
  marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
  return marked;
}

bool StageImport(const AccountYear& year, const std::vector<int>& months, const std::vector<Addition>& additions,
                 FileSet& files, Problem& problem) {
  std::string bytes;
  for (int m : months) {
    // The month number is the index into Months, so month 0 is the first element.
    const MonthFileText& month = year.Months[static_cast<std::size_t>(m)];
    if (!MarkedBytes(year, month, bytes, problem)) return false;
    AppendAdditions(m, month.Count, additions, bytes);
    if (!StageBytes(files, month.Path, month.Shown, bytes, problem)) return false;
  }
  // Marks alone do not move the balance, so the account file is then left out of the set.
  if (additions.empty()) return true;
  return AccountBytes(year, additions, bytes, problem) && StageBytes(files, AccountPath, year.Shown, bytes, problem);
}

bool CommitMonths(const AccountYear& year, const std::vector<int>& months, const std::vector<Addition>& additions,
                  Problem& problem) {
  FileSet files("Import", AccountPath);
  if (!StageImport(year, months, additions, files, problem)) return false;
  // The record goes into the same set as the files it describes, so that one Commit replaces them
  // together.
  if (!StageBalanceRecord(files, AccountPath) || !files.Commit())
    return FailWrite(problem, year.Shown, "the account's files could not be replaced",
                     "; they are as they were, or the next run completes the change");
  return true;
}

bool CheckOwnMonthFiles(const AccountYear& year, Problem& problem) {
  const std::size_t dirLength = AccountDirectoryLength();
  char dir[PathBufferSize];
  // The first dirLength characters of AccountPath are its directory and the rest is the file's
  // name; the precision copies just that prefix.
  std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(dirLength), AccountPath);
  char other[PathBufferSize];
  switch (FindMonthFileClash(dir, AccountPath + dirLength, other, sizeof other)) {
    case MonthFileClash::None:
      return true;
    // A directory that cannot be listed leaves the question open, and that is refused just as a
    // clash is.
    case MonthFileClash::Unknown:
      return Fail(problem, year.Shown, 0, "its directory cannot be listed to check the month files are its own");
    default:
      return Fail(problem, year.Shown, 0,
                  "its month files are also those of the account " + Utf8FromAnsi(other) + "; nothing was changed");
  }
}
