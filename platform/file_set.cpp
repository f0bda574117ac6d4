// A set of files replaced all at once, through a journal; and the recovery
// of a set a crash interrupted.
#include "platform/file_set.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>

#include "platform/file_calls.h"
#include "platform/file_staging.h"
#include "platform/file_target.h"
#include "platform/files.h"
#include "platform/folder_copy.h"
#include "platform/host_path.h"
#include "platform/journal.h"

namespace {

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The account file's directory, resolved, and its name as it stands on disk
// (or as given, for an account not made yet).
bool AccountPlace(const char* accountPath, std::string& dir, std::string& name) {
  std::string given;
  platform::SplitHostPath(platform::HostPathFromAnsi(accountPath), given, name);
  std::string entry;
  if (platform::Resolve(given, dir) != platform::Lookup::Found) return false;
  if (platform::FindEntry(dir, name, entry) == platform::Lookup::Found) name = entry;
  dir = platform::AbsoluteDir(dir);
  return true;
}

std::string JournalName(const std::string& accountName) { return "." + accountName + platform::kJournalSuffix; }

bool WriteJournal(const std::string& path, const platform::Journal& journal, platform::StagedFile& staged) {
  const HFILE file = platform::CreateStaged(path, &staged);
  if (file == HFILE_ERROR) return false;
  const std::string text = platform::FormatJournal(journal);
  const bool written = _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
  return _lclose(file) != HFILE_ERROR && written && staged.complete;
}

bool ProcessAlive(long pid) { return pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The names in dir (a host path); false when it cannot be listed whole.
bool Entries(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = platform::calls::OpenDir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) return false;
  while (const dirent* entry = platform::calls::ReadDir(listing)) names.emplace_back(entry->d_name);
  const bool whole = errno == 0;
  platform::calls::CloseDir(listing);
  return whole;
}

bool IsJournalName(const std::string& entry) {
  const std::string suffix = platform::kJournalSuffix;
  return entry.size() > suffix.size() + 1 && entry[0] == '.' &&
         entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Temporary files of ours that no live process is writing and no journal
// in the directory still needs. A listing or a journal that cannot be read
// whole removes nothing: a staged file a journal needs must never go.
int RemoveStaleFiles(const std::string& dir) {
  std::vector<std::string> names;
  if (!Entries(dir, names)) return 0;
  std::set<std::string> needed;
  for (const std::string& entry : names) {
    platform::Journal journal;
    bool whole = false;
    if (!IsJournalName(entry)) continue;
    if (!platform::ReadJournal(Join(dir, entry), journal, whole)) return 0;
    for (const auto& file : journal.files) needed.insert(file.first);
  }
  int removed = 0;
  for (const std::string& entry : names) {
    long pid = 0;
    const std::string path = Join(dir, entry);
    if (!platform::IsStagingName(entry, pid) || ProcessAlive(pid) || needed.count(path) != 0) continue;
    if (platform::calls::Unlink(path.c_str()) == 0) {
      std::fprintf(stderr, "quillfen: removed %s, left by an interrupted save\n", path.c_str());
      ++removed;
    }
  }
  return removed;
}

}  // namespace

FileSet::FileSet(const char* command, const char* accountPath) : command_(command) {
  std::string dir, name;
  if (accountPath == nullptr || !AccountPlace(accountPath, dir, name)) {
    failed_ = true;
    return;
  }
  journal_ = Join(dir, JournalName(name));
  // An earlier command whose completion failed is completed first: its
  // journal must never be replaced by this one's.
  struct stat st;
  if (::lstat(journal_.c_str(), &st) != 0 && errno == ENOENT) return;
  if (RecoverAccountFiles(accountPath).Outcome == Recovery::Failed ||
      (::lstat(journal_.c_str(), &st) == 0 || errno != ENOENT)) {
    std::fprintf(stderr, "quillfen: %s: an interrupted command cannot be completed\n", journal_.c_str());
    failed_ = true;
  }
}

FileSet::~FileSet() {
  if (!done_) Abandon();
}

HFILE FileSet::Create(const char* path) {
  if (failed_ || done_ || path == nullptr) return HFILE_ERROR;
  auto staged = std::make_unique<platform::StagedFile>();
  const HFILE file = platform::CreateStaged(platform::HostPathFromAnsi(path), staged.get());
  if (file == HFILE_ERROR) {
    failed_ = true;
    return HFILE_ERROR;
  }
  // The journal names both by absolute paths, so a recovery from another
  // current directory finds them.
  const std::string dir = platform::AbsoluteDir(staged->dir);
  staged->staged = Join(dir, staged->staged.substr(staged->staged.rfind('/') + 1));
  staged->target = Join(dir, staged->target.substr(staged->target.rfind('/') + 1));
  files_.push_back(std::move(staged));
  return file;
}

void FileSet::Abandon() {
  for (const auto& file : files_)
    if (!file->staged.empty()) platform::calls::Unlink(file->staged.c_str());
  files_.clear();
  done_ = true;
}

bool FileSet::Commit() {
  if (done_) return false;
  bool ready = !failed_ && !files_.empty();
  platform::Journal journal{command_, {}};
  std::set<std::string> dirs;
  for (const auto& file : files_) {
    ready = ready && file->complete;
    journal.files.emplace_back(file->staged, file->target);
    dirs.insert(file->dir);
  }
  // The staged files' names must be on disk before a journal names them.
  for (const std::string& dir : dirs) ready = ready && platform::calls::SyncDir(dir.c_str()) == 0;
  platform::StagedFile record;
  ready = ready && WriteJournal(journal_, journal, record);
  if (ready && platform::calls::Rename(record.staged.c_str(), journal_.c_str()) != 0) ready = false;
  if (!ready) {
    if (!record.staged.empty()) platform::calls::Unlink(record.staged.c_str());
    Abandon();
    return false;
  }
  done_ = true;  // from here the command has happened: the staged files belong to the journal
  files_.clear();
  std::string journalDir, journalName;
  platform::SplitHostPath(journal_, journalDir, journalName);
  if (platform::calls::SyncDir(journalDir.c_str()) != 0) platform::calls::SyncDir(journalDir.c_str());
  return platform::CarryOutJournal(journal, journal_);
}

RecoveryResult RecoverAccountFiles(const char* accountPath) {
  RecoveryResult result;
  std::string dir, name, entry;
  if (accountPath == nullptr || !AccountPlace(accountPath, dir, name)) return result;
  if (platform::FindEntry(dir, JournalName(name), entry) == platform::Lookup::Found) {
    const std::string path = Join(dir, entry);
    platform::Journal journal;
    bool whole = false;
    if (!platform::ReadJournal(path, journal, whole)) {
      result.Outcome = Recovery::Failed;
      return result;
    }
    result.Command = journal.command;
    if (whole) {
      result.Outcome = platform::CarryOutJournal(journal, path) ? Recovery::Completed : Recovery::Failed;
    } else {
      for (const auto& file : journal.files) platform::calls::Unlink(file.first.c_str());
      result.Outcome = platform::calls::Unlink(path.c_str()) == 0 ? Recovery::Undone : Recovery::Failed;
    }
    if (result.Outcome == Recovery::Failed) return result;
  }
  result.StaleRemoved = RemoveStaleFiles(dir) + platform::RemoveStaleFolderCopies(dir, name);
  return result;
}

std::vector<std::string> AccountsWithJournals(const char* dir) {
  std::vector<std::string> accounts;
  std::string host;
  const std::string given = dir == nullptr || dir[0] == 0 ? std::string() : platform::HostPathFromAnsi(dir);
  if (platform::Resolve(given, host) != platform::Lookup::Found) return accounts;
  const std::string suffix = platform::kJournalSuffix;
  std::vector<std::string> names;
  Entries(host, names);  // what could be listed: each journal found is completed
  for (const std::string& entry : names) {
    if (!IsJournalName(entry)) continue;
    const std::string account = entry.substr(1, entry.size() - 1 - suffix.size());
    accounts.push_back(platform::AnsiFromHostPath(Join(host, account)));
  }
  return accounts;
}
