// Finding the sync tools' conflict copies of an account's files, and taking
// their entries in.
#include "data/conflict_copies.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/account_file.h"
#include "data/balance_record.h"
#include "data/check_list.h"
#include "data/interrupted_work.h"
#include "data/money.h"
#include "data/month_file_pass.h"
#include "data/month_text_check.h"
#include "data/open_account_state.h"
#include "platform/file_family.h"
#include "platform/file_set.h"
#include "platform/file_sum.h"
#include "platform/files.h"
#include "platform/host_path.h"

namespace {

bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What a sync tool puts between a name's stem and its extension.
bool IsConflictMark(const std::string& middle) {
  static const std::string syncthing = ".sync-conflict-";
  if (middle.compare(0, syncthing.size(), syncthing) == 0) {
    const std::size_t at = syncthing.size();  // DATE-TIME-DEVICE
    return AllDigits(middle, at, 8) && middle.size() > at + 16 && middle[at + 8] == '-' &&
           AllDigits(middle, at + 9, 6) && middle[at + 15] == '-' && middle.find('.', at + 16) == std::string::npos;
  }
  // Nextcloud, ownCloud: " (conflicted copy DATE TIME)"; Dropbox: " (HOST's conflicted copy DATE)".
  return middle.size() > 3 && middle.compare(0, 2, " (") == 0 && middle.back() == ')' &&
         Lower(middle).find("conflicted copy") != std::string::npos;
}

// Whether a name holds a mark some sync tool puts in a copy's name: what
// IsConflictMark asks of a name's middle, asked of the whole name.
bool MayBeConflictCopy(const std::string& entry) {
  return entry.find(".sync-conflict-") != std::string::npos || Lower(entry).find("conflicted copy") != std::string::npos;
}

// A hash of the fields that make an entry the same entry (all but its mark).
std::size_t KeyHash(const MonthFileRecord& r) {
  std::size_t hash = 0;
  for (const char* field : {r.Number, r.Date, r.Payee, r.Amount, r.Memo})
    hash = hash * 1000003u ^ std::hash<std::string_view>{}(std::string_view(field));
  return hash;
}

bool Cleared(const MonthFileRecord& r) { return r.Flag[0] == '1'; }

std::int64_t NetOf(const std::vector<MonthFileRecord>& records) {
  std::int64_t net = 0;
  for (const MonthFileRecord& r : records) {
    const std::int64_t cents = AmountToCents(r.Amount);
    net += std::strcmp(r.Number, DepositNumber) == 0 ? cents : -cents;
  }
  return net;
}

// Room for as many entries as a file of size bytes can hold (each at least
// six short lines), a month's at most: a list that grows moves its entries.
std::size_t RoomFor(const std::string& path) {
  constexpr std::uint64_t kShortestEntry = 12;
  platform::FileStamp stamp;
  if (!platform::StampOfFile(path.c_str(), stamp)) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(stamp.Size / kShortestEntry, MaxMonthEntries));
}

bool ReadRecords(const std::string& path, std::vector<MonthFileRecord>& records) {
  records.clear();
  if (platform::StateOfFile(path.c_str()) == platform::FileState::Missing) return true;
  records.reserve(RoomFor(path));
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  // Every record taken: a large month is then read whole, on several threads.
  ForEachRecordInFile(
      file, CountLineLimit,
      [&](const MonthFileRecord& r) {
        records.push_back(r);
        return true;
      },
      [](const MonthFileRecord&) { return true; });
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  return !failed;
}

template <std::size_t N>
void Put(char (&field)[N], std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// A copy read whole and strictly: a month file exactly as the program
// writes one, or not a month.
bool ReadCopy(const std::string& path, std::vector<MonthFileRecord>& records) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  std::string text;
  platform::FileStamp stamp;  // room for the whole file (a hint only: it is read to its end)
  if (platform::StampOfFile(path.c_str(), stamp)) text.reserve(std::min<std::uint64_t>(stamp.Size, 1u << 26));
  char buffer[1 << 16];
  UINT got;
  while ((got = _lread(file, buffer, sizeof buffer)) > 0 && got != static_cast<UINT>(HFILE_ERROR))
    text.append(buffer, got);
  const bool failed = platform::ReadFailed(file);
  _lclose(file);
  if (failed) return false;
  records.clear();
  // Room for the entries its count line names (a month's at most), so that
  // a full month is not moved as the list grows.
  const long stated = std::strtol(text.c_str(), nullptr, 10);
  records.reserve(static_cast<std::size_t>(std::clamp<long>(stated, 0, MaxMonthEntries)));
  const TextCheck check = CheckMonthText(text, [&](const CheckedEntry& e) {
    MonthFileRecord r{};
    Put(r.Number, e.Lines[0]);
    Put(r.Date, e.Lines[1]);
    Put(r.Payee, e.Lines[2]);
    Put(r.Amount, e.Lines[3]);
    Put(r.Memo, e.Lines[4]);
    Put(r.Flag, e.Lines[5]);
    records.push_back(r);
  });
  return static_cast<bool>(check);
}

bool SameEntry(const MonthFileRecord& a, const MonthFileRecord& b) {
  return std::strcmp(a.Number, b.Number) == 0 && std::strcmp(a.Date, b.Date) == 0 && std::strcmp(a.Payee, b.Payee) == 0 &&
         std::strcmp(a.Amount, b.Amount) == 0 && std::strcmp(a.Memo, b.Memo) == 0;
}

// What the copy would take into merged: the entries it lacks (in found.Adds)
// and the entries to clear (their places in merged); merged is unchanged.
// Entries are found by a hash of their fields in an open table, each one
// matched once; of like entries the first in merged unmatched is taken.
std::vector<std::size_t> Compare(const std::vector<MonthFileRecord>& copy, const std::vector<MonthFileRecord>& merged,
                                 ConflictCopy& found) {
  std::size_t size = 16;
  while (size < 2 * merged.size()) size <<= 1;
  const std::size_t mask = size - 1;
  std::vector<std::size_t> slots(size, 0);  // a place in merged + 1; 0 for none
  std::vector<std::size_t> hashes(merged.size());
  for (std::size_t i = 0; i < merged.size(); ++i) {
    hashes[i] = KeyHash(merged[i]);
    std::size_t at = hashes[i] & mask;
    while (slots[at] != 0) at = (at + 1) & mask;  // like entries lie along the probe in merged's order
    slots[at] = i + 1;
  }
  std::vector<bool> matched(merged.size(), false);
  std::vector<std::size_t> clears;
  for (const MonthFileRecord& entry : copy) {
    const std::size_t hash = KeyHash(entry);
    std::size_t place = merged.size();
    for (std::size_t at = hash & mask; slots[at] != 0; at = (at + 1) & mask) {
      const std::size_t i = slots[at] - 1;
      if (hashes[i] == hash && !matched[i] && SameEntry(merged[i], entry)) {
        place = i;
        break;
      }
    }
    if (place == merged.size()) {
      found.Adds.push_back(entry);
      continue;
    }
    matched[place] = true;
    if (Cleared(entry) && !Cleared(merged[place])) clears.push_back(place);
  }
  found.Clears = static_cast<int>(clears.size());
  return clears;
}

std::string DirOfPath(const char* accountPath) {
  std::string dir, name, resolved;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountPath), dir, name);
  return platform::Resolve(dir, resolved) == platform::Lookup::Found ? resolved : dir;
}

}  // namespace

std::string ConflictCopiesFolder(const char* accountPath) {
  std::string dir, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountPath), dir, name);
  const std::string ansi = platform::AnsiFromHostPath(name);
  return ansi.substr(0, ansi.find('.')) + " conflict copies";
}

bool IsConflictCopyName(const std::string& entry, const std::string& own) {
  const std::size_t point = own.rfind('.');
  if (point == std::string::npos || point == 0 || entry.size() <= own.size()) return false;
  const std::string stem = own.substr(0, point), extension = own.substr(point);
  const std::size_t middle = entry.size() - extension.size();
  if (!platform::SameNameIgnoringCase(entry.substr(0, stem.size()), stem) ||
      !platform::SameNameIgnoringCase(entry.substr(middle), extension))
    return false;
  return IsConflictMark(entry.substr(stem.size(), middle - stem.size()));
}

bool MergePlan::AnyToTake() const {
  return std::any_of(Copies.begin(), Copies.end(), [](const ConflictCopy& c) { return c.Readable; });
}

bool PlanConflictCopies(const char* accountPath, int month, MergePlan& plan) {
  plan = MergePlan{};
  std::string given, name;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountPath), given, name);
  const std::string dir = DirOfPath(accountPath);
  std::vector<std::string> entries;
  if (!platform::ListEntries(dir, entries)) return true;  // nothing to be found where nothing can be listed
  std::sort(entries.begin(), entries.end());
  const platform::AccountFamily family(name);
  const auto& own = family.Names();  // the account file, months 0 to 12, the carry file, the record
  bool recordCopies = false;
  for (const std::string& entry : entries) {
    if (!MayBeConflictCopy(entry)) continue;  // most names of a folder: not held against each own name
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (own[i] == platform::kCarryFileName || !IsConflictCopyName(entry, own[i])) continue;
      const int of = i >= 1 && i <= 13 ? static_cast<int>(i) - 1 : -1;
      recordCopies = recordCopies || own[i] == family.BalanceRecordName();
      ConflictCopy copy;
      copy.Name = platform::AnsiFromHostPath(entry);
      copy.Month = of;
      if (month < 0 || of == month) plan.Copies.push_back(std::move(copy));
      break;
    }
  }
  if (plan.Copies.empty()) return true;
  const std::string prefix = dir.empty() ? "" : platform::AnsiFromHostPath(dir) + "/";
  // Only among copies of the record do the files on disk have to tell which is the basis.
  const BalanceFinding recorded = recordCopies ? CheckBalanceRecord(accountPath) : RecordBasisWithoutCopies(accountPath);
  std::int64_t balance = 0;
  bool known = true;
  if (recorded.State == BalanceState::Whole || recorded.State == BalanceState::Torn) {
    balance = recorded.Opening;
  } else {
    known = AccountFileBalance(accountPath, balance);
  }
  for (int m = 0; m <= 12; ++m) {
    const std::string path = MonthPathOf(accountPath, m);
    std::vector<MonthFileRecord> merged;
    if (!ReadRecords(path, merged)) return false;
    const std::int64_t before = NetOf(merged);
    bool touched = false;
    for (ConflictCopy& copy : plan.Copies) {
      if (copy.Month != m) continue;
      std::vector<MonthFileRecord> records;
      copy.Readable = ReadCopy(prefix + copy.Name, records);
      if (!copy.Readable) continue;
      const std::vector<std::size_t> clears = Compare(records, merged, copy);
      if (merged.size() + copy.Adds.size() > static_cast<std::size_t>(MaxMonthEntries)) {
        copy.Readable = false;  // more than a month holds: left as it is
        copy.Adds.clear();
        copy.Clears = 0;
        continue;
      }
      for (std::size_t i : clears) std::strcpy(merged[i].Flag, "1");
      merged.insert(merged.end(), copy.Adds.begin(), copy.Adds.end());
      touched = touched || !copy.Adds.empty() || copy.Clears > 0;
    }
    const std::int64_t after = NetOf(merged);
    // Without a record the account file's balance stands for the months as
    // they are: only what the copies add moves it.
    balance += recorded.State == BalanceState::Whole || recorded.State == BalanceState::Torn ? after : after - before;
    if (touched) plan.Months.emplace_back(m, std::move(merged));
  }
  plan.Balance = balance;
  plan.BalanceKnown = known && !recorded.Unread;
  return true;
}

bool TakeInConflictCopies(const char* accountPath, const MergePlan& plan, std::vector<std::string>& notMoved,
                          std::string& folder) {
  notMoved.clear();
  if (!plan.BalanceKnown) return false;
  const std::int32_t was = Balance;
  Balance = static_cast<std::int32_t>(plan.Balance);
  bool staged = true;
  {
    FileSet files("Take In Copies", accountPath);
    for (const auto& [month, records] : plan.Months)
      staged = staged && StageMonthRecords(files, MonthPathOf(accountPath, month).c_str(), records);
    staged = staged && StageAccountFile(files) && CommitOrReportRecorded(files, accountPath, RecordBasis::OnDisk);
  }
  if (!staged) {
    Balance = was;
    return false;
  }
  const std::string dir = platform::AnsiFromHostPath(DirOfPath(accountPath));
  folder = ConflictCopiesFolder(accountPath);
  for (const ConflictCopy& copy : plan.Copies) {
    std::string moved;
    if (copy.Readable && !platform::PutFileAway(dir, copy.Name, folder, moved)) notMoved.push_back(copy.Name);
  }
  return true;
}
