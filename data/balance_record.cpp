// The balance record: its text, its staging into a commit, the check of a
// folder against it.
#include "data/balance_record.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>

#include "data/account_file.h"
#include "data/check_list.h"
#include "data/conflict_copies.h"
#include "data/money.h"
#include "data/month_format.h"
#include "data/month_file.h"
#include "data/month_file_pass.h"
#include "platform/file_family.h"
#include "platform/file_set.h"
#include "platform/file_sum.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

constexpr const char* kHeading = "quillfen balance record 1";

std::string FileLine(const char* kind, const RecordedFile& file) {
  char line[256];
  if (!file.Present) {
    std::snprintf(line, sizeof line, "%s none\r\n", kind);
  } else {
    const platform::FileStamp& t = file.Stamp;
    std::snprintf(line, sizeof line, "%s %" PRIu64 " %016" PRIx64 " %" PRId64 " %" PRIu64 " %" PRIu64 " %" PRId64 "\r\n",
                  kind, file.Content.size, file.Content.hash, file.Value, t.Device, t.Inode, t.ModifiedNs);
  }
  return line;
}

// The words of one line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole word as a number, in base.
template <class Number>
bool NumberOf(std::string_view word, Number& number, int base = 10) {
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, number, base);
  return error == std::errc() && stop == end && !word.empty();
}

// "none", or size, hash (16 hex digits), value, device, inode, time: the
// words of a file's line after its name.
bool ParseFile(const std::vector<std::string_view>& words, std::size_t from, RecordedFile& file) {
  if (words.size() == from + 1 && words[from] == "none") {
    file = RecordedFile{};
    return true;
  }
  if (words.size() != from + 6 || words[from + 1].size() != 16) return false;
  file.Present = true;
  return NumberOf(words[from], file.Content.size) && NumberOf(words[from + 1], file.Content.hash, 16) &&
         NumberOf(words[from + 2], file.Value) && NumberOf(words[from + 3], file.Stamp.Device) &&
         NumberOf(words[from + 4], file.Stamp.Inode) && NumberOf(words[from + 5], file.Stamp.ModifiedNs);
}

bool ReadText(const std::string& path, std::string& text) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  char buffer[4096];
  UINT got;
  while ((got = _lread(file, buffer, sizeof buffer)) > 0 && got != static_cast<UINT>(HFILE_ERROR))
    text.append(buffer, got);
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  return !failed;
}

bool ReadRecord(const char* accountPath, BalanceRecord& record, bool& present) {
  const std::string path = BalanceRecordPath(accountPath);
  std::string text;
  // Read first: whether it is there at all is asked only when it cannot be.
  if (ReadText(path, text)) {
    present = true;
    return ParseBalanceRecord(text, record);
  }
  present = platform::StateOfFile(path.c_str()) != platform::FileState::Missing;
  return false;
}

// The file at path as it is now: its sum and its value (balance or net).
// refused: it is there, but not a file the user may read.
bool FromDisk(const std::string& path, bool account, RecordedFile& file, bool& refused) {
  file = RecordedFile{};
  switch (platform::SumOfFile(path.c_str(), file.Content)) {
    case platform::SumOutcome::Missing:
      return true;
    case platform::SumOutcome::Refused:
      refused = true;
      return true;
    case platform::SumOutcome::Unreadable:
      return false;
    case platform::SumOutcome::Summed:
      break;
  }
  file.Present = true;
  if (platform::StampOfFile(path.c_str(), file.Stamp)) file.Stamp.Size = 0;  // the bytes' size is Content's
  return account ? AccountFileBalance(path.c_str(), file.Value) : MonthNet(path.c_str(), file.Value);
}

}  // namespace

std::int64_t BalanceRecord::Opening() const {
  std::int64_t opening = Account.Value;
  for (const RecordedFile& month : Months) opening -= month.Value;
  return opening;
}

std::string FormatBalanceRecord(const BalanceRecord& record) {
  std::string text = std::string(kHeading) + "\r\nyear " + std::to_string(record.Year) + "\r\n" +
                     FileLine("account", record.Account);
  for (int month = 0; month <= 12; ++month)
    text += FileLine(("month " + std::to_string(month)).c_str(), record.Months[static_cast<std::size_t>(month)]);
  return text + "end\r\n";
}

bool ParseBalanceRecord(const std::string& text, BalanceRecord& record) {
  std::string_view rest(text), line;
  bool ended = false;  // the text's last line was taken
  const auto next = [&] {
    if (ended) return false;
    const std::size_t end = rest.find('\n');
    line = rest.substr(0, end);
    if (end == std::string_view::npos || end + 1 == rest.size()) ended = true;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  };
  if (text.empty()) return false;
  BalanceRecord read;
  if (!next() || line != kHeading || !next()) return false;
  std::vector<std::string_view> words = Words(line);
  if (words.size() != 2 || words[0] != "year" || !NumberOf(words[1], read.Year) || !next()) return false;
  words = Words(line);
  if (words.empty() || words[0] != "account" || !ParseFile(words, 1, read.Account)) return false;
  for (int month = 0; month <= 12; ++month) {
    int n = -1;
    if (!next()) return false;
    words = Words(line);
    if (words.size() < 2 || words[0] != "month" || !NumberOf(words[1], n) || n != month) return false;
    if (!ParseFile(words, 2, read.Months[static_cast<std::size_t>(month)])) return false;
  }
  if (!next() || line != "end" || next()) return false;
  record = read;
  return true;
}

namespace {

// The record beside the account file named name (as it is spelled on disk).
std::string RecordBeside(const std::string& accountPath, const std::string& name) {
  const std::size_t slash = accountPath.find_last_of("/\\");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return accountPath.substr(0, start) + "." + name + platform::kBalanceRecordSuffix;
}

std::string NameOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The record's path for a new record: named for the account file as it
// will stand on disk (as staged, or as it stands), so that every spelling
// of its path meets one record. False when that cannot be told.
bool NewRecordPath(const char* accountPath, const std::vector<FileSet::Staged>& staged, std::string& path) {
  std::string dir, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountPath), dir, name);
  for (const FileSet::Staged& s : staged) {
    if (!platform::SameNameIgnoringCase(s.Name, name)) continue;
    path = RecordBeside(accountPath, platform::AnsiFromHostPath(s.Name));
    return true;
  }
  std::string resolved;
  if (platform::Resolve(platform::HostPathFromAnsi(accountPath), resolved) != platform::Lookup::Found) return false;
  path = RecordBeside(accountPath, NameOfPath(platform::AnsiFromHostPath(resolved)));
  return true;
}

}  // namespace

std::string BalanceRecordPath(const char* accountPath) {
  // Found without regard to case by whoever opens it.
  return RecordBeside(accountPath, NameOfPath(accountPath));
}

std::string MonthPathOf(const char* accountPath, int month) {
  const std::size_t length = std::strlen(accountPath);
  return std::string(accountPath, length >= 4 ? length - 4 : 0) + std::to_string(month) + ".DAT";
}

bool MonthNet(const char* path, std::int64_t& net) {
  net = 0;
  if (platform::StateOfFile(path) == platform::FileState::Missing) return true;
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  std::int64_t sum = 0;
  ForEachRecordInFile(file, CountLineLimit, [&](const MonthFileRecord& record) {
    const std::int64_t cents = AmountToCents(record.Amount);
    sum += std::strcmp(record.Number, DepositNumber) == 0 ? cents : -cents;
    return true;
  });
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  net = sum;
  return !failed;
}

namespace {
std::int64_t BasisYear(const char* accountPath);
}  // namespace

bool StageBalanceRecord(FileSet& files, const char* accountPath, RecordBasis basis) {
  BalanceRecord old;
  bool present = false;
  const bool carried = basis == RecordBasis::Carried && ReadRecord(accountPath, old, present);
  const std::vector<FileSet::Staged> staged = files.StagedFiles();
  bool refused = false;  // a file the commit does not write is not one the user may read
  const auto take = [&](const std::string& path, bool account, const RecordedFile& last, RecordedFile& file) {
    std::string name, dir;
    platform::SplitHostPath(platform::HostPathFromAnsi(path), dir, name);
    for (const FileSet::Staged& s : staged) {
      if (!platform::SameNameIgnoringCase(s.Name, name)) continue;
      file.Present = true;
      file.Content = s.Content;
      if (platform::StampOfHostFile(s.Path, file.Stamp)) file.Stamp.Size = 0;  // a rename keeps the rest
      const std::string stagedPath = platform::AnsiFromHostPath(s.Path);
      return account ? AccountFileBalance(stagedPath.c_str(), file.Value) : MonthNet(stagedPath.c_str(), file.Value);
    }
    if (carried) {
      file = last;
      return true;
    }
    return FromDisk(path, account, file, refused);
  };
  BalanceRecord record;
  record.Year = basis == RecordBasis::OnDisk ? BasisYear(accountPath) : carried ? old.Year : 0;
  bool ok = take(accountPath, true, old.Account, record.Account);
  bool monthsChanged = !carried;
  for (int month = 0; ok && month <= 12; ++month) {
    const std::size_t m = static_cast<std::size_t>(month);
    ok = take(MonthPathOf(accountPath, month), false, old.Months[m], record.Months[m]);
    monthsChanged = monthsChanged || record.Months[m].Content != old.Months[m].Content;
  }
  if (!ok) return false;
  // A new year begins when Start New Year changes the months; run again on
  // a year just started, it changes nothing.
  if (files.Command() == kStartNewYearCommand && monthsChanged) ++record.Year;
  // A first record that cannot know every file is not written: the account
  // goes on as one without a record. Once accepted as on disk, it must be.
  if (refused) return basis == RecordBasis::Carried;
  const std::string text = FormatBalanceRecord(record);
  std::string recordPath;
  if (!NewRecordPath(accountPath, staged, recordPath)) return false;
  const HFILE file = files.Create(recordPath.c_str());
  if (file == HFILE_ERROR) return false;
  const bool written = _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
  return _lclose(file) != HFILE_ERROR && written;
}

namespace {

// The sums of the account's files on disk, each read once.
class DiskSums {
 public:
  const std::pair<platform::SumOutcome, platform::ContentSum>& Of(const std::string& path) {
    auto at = sums_.find(path);
    if (at == sums_.end()) {
      platform::ContentSum sum;
      const platform::SumOutcome outcome = platform::SumOfFile(path.c_str(), sum);
      at = sums_.emplace(path, std::make_pair(outcome, sum)).first;
    }
    return at->second;
  }
  // The file's stamp, taken once: a record and its copies are each held against it.
  bool StampOf(const std::string& path, platform::FileStamp& now) {
    auto at = stamps_.find(path);
    if (at == stamps_.end()) {
      platform::FileStamp stamp;
      const bool found = platform::StampOfFile(path.c_str(), stamp);
      at = stamps_.emplace(path, std::make_pair(found, stamp)).first;
    }
    now = at->second.second;
    return at->second.first;
  }
  bool Same(const std::string& path, const RecordedFile& recorded) {
    platform::FileStamp now;
    if (recorded.Present && recorded.Stamp.Inode != 0 && StampOf(path, now) &&
        now.Device == recorded.Stamp.Device && now.Inode == recorded.Stamp.Inode &&
        now.ModifiedNs == recorded.Stamp.ModifiedNs && now.Size == recorded.Content.size)
      return true;  // the very file the commit put there
    const auto& [outcome, sum] = Of(path);
    return outcome == platform::SumOutcome::Missing ? !recorded.Present
                                                     : outcome == platform::SumOutcome::Summed && recorded.Present &&
                                                           sum == recorded.Content;
  }

 private:
  std::map<std::string, std::pair<platform::SumOutcome, platform::ContentSum>> sums_;
  std::map<std::string, std::pair<bool, platform::FileStamp>> stamps_;
};

// How many of the account's files are not as record has them.
int Differing(const char* accountPath, const BalanceRecord& record, DiskSums& sums) {
  int differing = sums.Same(accountPath, record.Account) ? 0 : 1;
  for (int month = 0; month <= 12; ++month)
    differing += sums.Same(MonthPathOf(accountPath, month), record.Months[static_cast<std::size_t>(month)]) ? 0 : 1;
  return differing;
}

// The records in the conflict copies of the record beside the account: a
// sync tool keeps one machine's record and sets the other's aside.
std::vector<BalanceRecord> RecordCopies(const char* accountPath) {
  std::vector<BalanceRecord> copies;
  const std::string own = BalanceRecordPath(accountPath);
  std::string given, name, dir;
  platform::SplitHostPath(platform::HostPathFromAnsi(own), given, name);
  if (platform::Resolve(given, dir) != platform::Lookup::Found) return copies;
  std::vector<std::string> entries;
  if (!platform::ListEntries(dir, entries)) return copies;
  for (const std::string& entry : entries) {
    if (!IsConflictCopyName(entry, name)) continue;
    std::string text;
    BalanceRecord record;
    if (ReadText(platform::AnsiFromHostPath(dir.empty() ? entry : dir + "/" + entry), text) &&
        ParseBalanceRecord(text, record))
      copies.push_back(record);
  }
  return copies;
}

// The year of the record the files are built on: with no copy of the
// record beside it, the record's own, known without looking at the files.
std::int64_t BasisYear(const char* accountPath) {
  BalanceRecord record;
  bool present = false;
  if (!ReadRecord(accountPath, record, present)) return 0;
  return RecordCopies(accountPath).empty() ? record.Year : CheckBalanceRecord(accountPath).Year;
}

std::string NameOnDisk(const std::string& path) {
  char resolved[PathBufferSize];
  std::string dir, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(platform::ResolvePath(path.c_str(), resolved, sizeof resolved)), dir,
                          name);
  return platform::AnsiFromHostPath(name);
}

// The record beside the account; false, with the finding's state saying
// whether it is missing or unreadable, when there is none to read.
bool ReadRecordInto(const char* accountPath, BalanceRecord& record, BalanceFinding& finding) {
  bool present = false;
  if (ReadRecord(accountPath, record, present)) return true;
  finding.State = present ? BalanceState::Unreadable : BalanceState::NoRecord;
  return false;
}

}  // namespace

BalanceFinding CheckBalanceRecord(const char* accountPath) {
  BalanceFinding finding;
  BalanceRecord record;
  if (!ReadRecordInto(accountPath, record, finding)) return finding;
  // Of this record and the ones set aside as conflict copies, the one the
  // files on disk bear out best is the commit they were built from: after
  // one machine's Start New Year, its record, not the other's of last year.
  DiskSums sums;
  int best = Differing(accountPath, record, sums);
  for (const BalanceRecord& copy : best == 0 ? std::vector<BalanceRecord>{} : RecordCopies(accountPath)) {
    if (copy.Year < record.Year) continue;
    const int differing = Differing(accountPath, copy, sums);
    if (copy.Year > record.Year || differing < best) {
      best = differing;
      record = copy;
    }
  }
  finding.Year = record.Year;
  finding.State = best == 0 ? BalanceState::Whole : BalanceState::Torn;
  finding.Opening = record.Opening();
  finding.Recorded = record.Account.Value;
  finding.FromEntries = finding.Opening;
  if (!sums.Same(accountPath, record.Account)) {
    finding.Changed.push_back(NameOnDisk(accountPath));
    if (!AccountFileBalance(accountPath, finding.Recorded)) finding.Unread = true;
  }
  for (int month = 0; month <= 12; ++month) {
    const RecordedFile& recorded = record.Months[static_cast<std::size_t>(month)];
    const std::string path = MonthPathOf(accountPath, month);
    std::int64_t net = recorded.Value;
    if (!sums.Same(path, recorded)) {
      finding.Changed.push_back(NameOnDisk(path));
      if (!MonthNet(path.c_str(), net)) finding.Unread = true;
    }
    finding.FromEntries += net;
  }
  return finding;
}

BalanceFinding RecordBasisWithoutCopies(const char* accountPath) {
  BalanceFinding finding;
  BalanceRecord record;
  if (!ReadRecordInto(accountPath, record, finding)) return finding;
  finding.State = BalanceState::Whole;
  finding.Year = record.Year;
  finding.Opening = record.Opening();
  finding.Unread = !AccountFileBalance(accountPath, finding.Recorded);
  return finding;
}
