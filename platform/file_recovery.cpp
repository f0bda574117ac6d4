// The recovery of a file set a crash interrupted, which trusts a journal
// only as far as the account's own names and the staged files' checksums
// bear it out; and the clean-up of what such a set left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/file_family.h"
#include "platform/file_set.h"
#include "platform/file_set_steps.h"
#include "platform/file_target.h"
#include "platform/folder_copy.h"
#include "platform/folder_lock.h"
#include "platform/host_path.h"
#include "platform/journal.h"

using namespace platform::set_steps;

namespace {


bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Whether the plain file at path (a link is not followed) holds what sum
// says: its size is compared before a byte is read, and its bytes are
// read in pieces, so a planted file of any size costs one stat.
bool Holds(const std::string& path, const platform::ContentSum& expected) {
  const int fd = platform::calls::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == expected.size;
  platform::ContentSum sum;
  char chunk[64 * 1024];
  ssize_t n = 0;
  while (ok && sum.size <= expected.size && (n = platform::calls::Read(fd, chunk, sizeof chunk)) > 0)
    sum.Add(chunk, static_cast<std::size_t>(n));
  platform::calls::Close(fd);
  return ok && n == 0 && sum == expected;
}

// One line of a journal as recovery checked it against the disk.
struct Planned {
  std::string name;            // the target's name in the account's folder
  std::string staged, target;  // host paths, both in the account's folder
  FileId stagedId{};
  bool stagedThere = false;    // the staged file is there and matches the journal
  bool inPlace = false;        // the target already holds the journal's bytes
};

std::string Shown(const std::string& host) { return platform::AnsiFromHostPath(host); }

// What stands at path, for a message: "" for a plain file or nothing.
std::string NotAPlainFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return S_ISFIFO(st.st_mode) ? "a pipe" : "not a plain file";
}

// A line's names: its target one of the account's names (once), spelled
// as it stands in the folder, and a plain file or none; its staged file the
// program's staging name for that target, in the same folder. Recovery
// follows no link: a link, wherever it points, was not made by the
// command the journal records.
bool CheckNames(const std::string& dir, const platform::AccountFamily& own, const platform::JournalFile& line,
                const std::vector<Planned>& before, Planned& p, std::string& reason) {
  if (!PlainName(line.target) || !PlainName(line.staged)) {
    reason = "it names a path (" + Shown(PlainName(line.target) ? line.staged : line.target) +
             "), not a file of the account's folder";
    return false;
  }
  // The account file and its thirteen months: the carry file is no set's
  // file, and is shared by every account of the folder.
  if (!own.Owns(line.target) || platform::SameNameIgnoringCase(line.target, platform::kCarryFileName)) {
    reason = "it names " + Shown(line.target) + ", which is not one of this account's files";
    return false;
  }
  // Another spelling of a file that is there names that file: putting the
  // new one in place must never make a second file beside it.
  std::string entry;
  const platform::Lookup found = platform::FindEntry(dir, line.target, entry);
  if (found == platform::Lookup::Ambiguous || found == platform::Lookup::Unlisted) {
    reason = "it cannot be told which file " + Shown(line.target) + " is (several names differ only in case)";
    return false;
  }
  p.name = found == platform::Lookup::Found ? entry : line.target;
  for (const Planned& earlier : before) {
    if (platform::SameNameIgnoringCase(earlier.name, p.name)) {
      reason = "it names " + Shown(line.target) + " twice";
      return false;
    }
  }
  p.target = Join(dir, p.name);
  const std::string what = NotAPlainFile(p.target);
  if (!what.empty()) {
    reason = Shown(p.target) + " is " + what + ", and recovery replaces only the account's own plain files";
    return false;
  }
  if (!platform::IsStagingNameOf(line.staged, p.name)) {
    reason = "its new copy of " + Shown(line.target) + " is not named as the program names one";
    return false;
  }
  p.staged = Join(dir, line.staged);
  return true;
}

// A line's bytes: the staged file there with the journal's size and
// checksum, or gone and the target already holding them.
bool CheckContent(const platform::JournalFile& line, Planned& p, std::string& reason) {
  const std::string copy = "its new copy of " + Shown(line.target);
  struct stat st;
  if (::lstat(p.staged.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
      reason = copy + " is not a plain file";
      return false;
    }
    if (!Holds(p.staged, line.content)) {
      reason = copy + " does not match the journal (it is damaged or cut short)";
      return false;
    }
    p.stagedThere = true;
    p.stagedId = {st.st_dev, st.st_ino};
    return true;
  }
  if (errno != ENOENT) {
    reason = copy + " cannot be examined";
    return false;
  }
  p.inPlace = ::lstat(p.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Holds(p.target, line.content);
  if (!p.inPlace) reason = copy + " is missing, and " + Shown(line.target) + " is not the new file";
  return p.inPlace;
}

// Checks each line of a journal against the account and the disk; false
// with the reason at the first that does not bear it out.
bool PlanJournal(const std::string& dir, const platform::AccountFamily& own, const platform::Journal& journal,
                 std::vector<Planned>& plan, std::string& reason) {
  for (const platform::JournalFile& line : journal.files) {
    Planned p;
    if (!CheckNames(dir, own, line, plan, p, reason) || !CheckContent(line, p, reason)) return false;
    plan.push_back(p);
  }
  return true;
}

// A temporary file of the account's that no journal accounts for.
bool AnyOwnStaging(const std::string& dir, const platform::AccountFamily& own, const std::vector<Planned>& plan) {
  std::vector<std::string> names;
  if (!platform::ListEntries(dir, names)) return true;
  for (const std::string& entry : names) {
    if (!own.OwnsStaging(entry) || IsJournalName(entry.substr(1, entry.rfind(".qf-") - 1))) continue;
    bool planned = false;
    for (const Planned& p : plan) planned = planned || NameOf(p.staged) == entry;
    if (!planned) return true;
  }
  return false;
}

// A journal none of whose staged files is here, and whose targets are not
// all the new files: not a command of this machine (its staged files are on
// disk before its journal is), but another machine's, that a sync tool
// brought before or without the files it names. It is never carried out
// here; the other machine completes its command and the sync tool brings
// the files.
bool ArrivedWithoutItsFiles(const std::string& dir, const platform::AccountFamily& own,
                            const platform::Journal& journal) {
  std::vector<Planned> before;
  for (const platform::JournalFile& line : journal.files) {
    Planned p;
    std::string reason;
    struct stat st;
    if (!CheckNames(dir, own, line, before, p, reason) || ::lstat(p.staged.c_str(), &st) == 0 || errno != ENOENT)
      return false;
    before.push_back(p);
  }
  return !before.empty();
}

// Carries out a journal, or refuses it whole: nothing is renamed or removed
// before every line has been checked.
void RecoverJournal(const std::string& dir, const platform::AccountFamily& own, const std::string& path, RecoveryResult& result) {
  platform::Journal journal;
  platform::JournalText text = platform::JournalText::Garbage;
  result.Journal = Shown(path);
  const std::string what = NotAPlainFile(path);
  if (!what.empty()) {
    // Never opened: a device or a pipe in its place is not read at all.
    result.Outcome = Recovery::Refused;
    result.Reason = "it is " + what + ", not a journal of this program";
    return;
  }
  if (!platform::ReadJournal(path, journal, text)) {
    result.Outcome = Recovery::Failed;
    return;
  }
  result.Command = journal.command;
  std::vector<Planned> plan;
  result.Outcome = Recovery::Refused;
  if (text == platform::JournalText::Garbage) {
    result.Reason = "it is not a journal of this program, or it is damaged";
    return;
  }
  if (!PlanJournal(dir, own, journal, plan, result.Reason)) {
    if (ArrivedWithoutItsFiles(dir, own, journal)) result.Outcome = Recovery::Elsewhere;
    return;
  }
  std::size_t placed = 0;
  for (const Planned& p : plan) placed += p.inPlace ? 1 : 0;
  if (text == platform::JournalText::CutShort) {
    // The rest of the set is unknown: undone only while none of it was
    // replaced, finished only when nothing of it is left to put in place.
    if (placed == 0) {
      for (const Planned& p : plan) platform::calls::Unlink(p.staged.c_str());
      result.Outcome = platform::calls::Unlink(path.c_str()) == 0 ? Recovery::Undone : Recovery::Failed;
      return;
    }
    if (placed < plan.size() || AnyOwnStaging(dir, own, plan)) {
      result.Reason = "it is cut short, and some of its files were already replaced";
      return;
    }
  }
  std::set<std::string> dirs;
  bool ok = true;
  for (const Planned& p : plan) {
    if (p.stagedThere) ok = PutInPlace(p.staged, p.target, p.stagedId) && ok;
    dirs.insert(DirOf(p.target));
  }
  ok = ok && SyncDirs(dirs);
  if (!ok) {
    result.Outcome = Recovery::Failed;  // the journal stays, to be carried out again
    return;
  }
  struct stat st;
  RemoveJournal(path);
  // A journal whose files were all in place already, and that still cannot
  // be removed, was reported when its command ended: nothing more to say.
  const bool left = ::lstat(path.c_str(), &st) == 0;
  result.Outcome = placed == plan.size() && left ? Recovery::Nothing : Recovery::Completed;
}

// The kinds of thing a command stages in an account's folder, each with
// the test that an entry is the account's own and how a stale one goes.
struct StaleKind {
  bool (*owns)(const platform::AccountFamily& own, const std::string& entry);
  bool (*remove)(const std::string& path);
};

const StaleKind kStaleKinds[] = {
    {[](const platform::AccountFamily& own, const std::string& entry) { return own.OwnsStaging(entry); },
     [](const std::string& path) { return platform::calls::Unlink(path.c_str()) == 0; }},
};

// The account's own temporary files that no live writer holds and no
// journal in the folder still needs (told by device and inode). A listing
// or a journal that cannot be read removes nothing: a staged file a journal
// needs must never go.
int RemoveStaleFiles(const std::string& dir, const platform::AccountFamily& own) {
  std::vector<std::string> names;
  if (!platform::ListEntries(dir, names)) return 0;
  std::set<FileId> needed;
  for (const std::string& entry : names) {
    if (!IsJournalName(entry)) continue;
    platform::Journal journal;
    platform::JournalText text;
    if (!platform::ReadJournal(Join(dir, entry), journal, text)) return 0;
    for (const platform::JournalFile& file : journal.files) {
      FileId id;
      if (PlainName(file.staged) && IdOf(Join(dir, file.staged), id)) needed.insert(id);
    }
  }
  int removed = 0;
  for (const std::string& entry : names) {
    const std::string path = Join(dir, entry);
    for (const StaleKind& kind : kStaleKinds) {
      if (!kind.owns(own, entry)) continue;
      dev_t device = 0;
      ino_t inode = 0;
      if (platform::StagingFileState(path, device, inode) != platform::StagingState::Stale) break;
      if (needed.count({device, inode}) != 0) break;
      if (kind.remove(path)) {
        std::fprintf(stderr, "%s: removed %s, left by an interrupted save\n", platform::DiagnosticName(), path.c_str());
        ++removed;
      }
      break;
    }
  }
  return removed;
}

// The carry file of a Start New Year a crash stopped: only ever a copy of
// what the month files hold, so it goes once no command is writing the
// account (the caller holds the folder's lock).
void RemoveLeftCarryFile(const std::string& dir) {
  std::string entry;
  if (platform::FindEntry(dir, platform::kCarryFileName, entry) != platform::Lookup::Found) return;
  const std::string path = Join(dir, entry);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && platform::calls::Unlink(path.c_str()) == 0)
    std::fprintf(stderr, "%s: removed %s, left by an interrupted Start New Year\n", platform::DiagnosticName(),
                 path.c_str());
}

}  // namespace

RecoveryResult RecoverAccountFiles(const char* accountPath) {
  RecoveryResult result;
  std::string dir, name;
  if (accountPath == nullptr || !AccountPlace(accountPath, dir, name)) return result;
  const std::string journal = Join(dir, JournalName(name));
  struct stat st;
  const bool hasJournal = ::lstat(journal.c_str(), &st) == 0 || errno != ENOENT;
  platform::FolderLock lock(dir);
  if (lock.ClaimNotice()) result.LockError = lock.error();
  if (lock.HeldElsewhere()) {
    // Its holder is writing the account, or has it open: the work is theirs.
    if (hasJournal) {
      result.Outcome = Recovery::Busy;
      result.Journal = Shown(journal);
    }
    return result;
  }
  const platform::AccountFamily own(name);
  if (hasJournal) {
    RecoverJournal(dir, own, journal, result);
    if (result.Outcome != Recovery::Nothing && result.Outcome != Recovery::Completed &&
        result.Outcome != Recovery::Undone)
      return result;
  }
  result.StaleRemoved = RemoveStaleFiles(dir, own) + platform::RemoveStaleFolderCopies(dir, name);
  return result;
}

void RemoveStaleCarryFile(const char* accountPath) {
  std::string dir, name;
  if (accountPath == nullptr || !AccountPlace(accountPath, dir, name)) return;
  platform::FolderLock lock(dir);
  if (lock.state() == platform::FolderLock::State::Held) RemoveLeftCarryFile(dir);
}

// A journal found at start-up is an account's only where it is named for
// an account file (".NAME.QFN.qf-journal", the extension in any case) and
// that account file is there, spelled so, as a plain file: a journal named
// after any other file (a note, a link) is no account's and is left alone.
static bool IsAccountJournal(const std::string& dir, const std::string& entry, std::string& account) {
  const std::string suffix = platform::kJournalSuffix;
  if (!IsJournalName(entry)) return false;
  account = entry.substr(1, entry.size() - 1 - suffix.size());
  if (account.size() <= 4 || !platform::SameNameIgnoringCase(account.substr(account.size() - 4), ".QFN")) return false;
  struct stat st;
  return ::lstat(Join(dir, account).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> AccountsWithJournals(const char* dir) {
  std::vector<std::string> accounts;
  std::string host;
  const std::string given = dir == nullptr || dir[0] == 0 ? std::string() : platform::HostPathFromAnsi(dir);
  if (platform::Resolve(given, host) != platform::Lookup::Found) return accounts;
  std::vector<std::string> names;
  platform::ListEntries(host, names);  // what could be listed: each journal found is completed
  for (const std::string& entry : names) {
    std::string account;
    if (IsAccountJournal(host, entry, account)) accounts.push_back(platform::AnsiFromHostPath(Join(host, account)));
  }
  return accounts;
}
