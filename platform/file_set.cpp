// A set of files replaced all at once, through a journal.
#include "platform/file_set.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/file_calls.h"
#include "platform/file_diagnostics.h"
#include "platform/file_family.h"
#include "platform/file_set_steps.h"
#include "platform/file_staging.h"
#include "platform/file_target.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/host_path.h"
#include "platform/journal.h"

using namespace platform::set_steps;

namespace {

bool WriteJournal(const std::string& path, const platform::Journal& journal, platform::StagedFile& staged) {
  const HFILE file = platform::CreateStaged(path, &staged);
  if (file == HFILE_ERROR) return false;
  const std::string text = platform::FormatJournal(journal);
  const bool written = _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
  return _lclose(file) != HFILE_ERROR && written && staged.complete;
}

}  // namespace

// What holds in the set's state (the list at the top of file_set.h).
void FileSet::CheckState() const {
  switch (state_) {
    case State::Staging:
      assert(lock_ && !lock_->HeldElsewhere());
      [[fallthrough]];
    case State::Broken:
      assert(std::all_of(files_.begin(), files_.end(), [](const auto& file) {
        return file && !file->staged.empty() && DirOf(file->staged) == file->dir &&
               platform::IsStagingNameOf(NameOf(file->staged), NameOf(file->target));
      }));
      break;
    case State::Abandoned:
    case State::Committed:
    case State::Recorded:
      assert(files_.empty());
      break;
  }
}

void FileSet::Enter(State next) {
  assert(!Final());
  assert(next != State::Staging);
  assert(state_ == State::Staging || next == State::Broken || next == State::Abandoned);
  state_ = next;
}

FileSet::FileSet(const char* command, const char* accountPath) : command_(command) {
  std::string name;
  if (accountPath == nullptr || !AccountPlace(accountPath, dir_, name)) {
    Enter(State::Broken);
    return;
  }
  lock_ = std::make_unique<platform::FolderLock>(dir_);
  if (lock_->HeldElsewhere()) {
    std::fprintf(stderr, "%s: %s: another copy of Quillfen or quillfen-cli is working in this folder\n",
                 platform::DiagnosticName(), dir_.c_str());
    Enter(State::Broken);
    return;
  }
  journal_ = Join(dir_, JournalName(name));
  // An earlier command whose completion failed is completed first: its
  // journal must never be replaced by this one's.
  struct stat st;
  if (::lstat(journal_.c_str(), &st) != 0 && errno == ENOENT) return;
  const Recovery outcome = RecoverAccountFiles(accountPath).Outcome;
  if (outcome != Recovery::Nothing && outcome != Recovery::Completed && outcome != Recovery::Undone &&
      outcome != Recovery::Elsewhere) {
    std::fprintf(stderr, "%s: %s: an interrupted command cannot be completed\n", platform::DiagnosticName(),
                 journal_.c_str());
    Enter(State::Broken);
  }
  CheckState();
}

FileSet::~FileSet() {
  if (!Final()) Abandon();
}

HFILE FileSet::Create(const char* path) {
  if (state_ != State::Staging || path == nullptr) return HFILE_ERROR;
  // Every file of the set is one of the account's own, in its folder: the
  // journal names them by name alone.
  std::string given, name, dir;
  platform::SplitHostPath(platform::HostPathFromAnsi(path), given, name);
  FileId here, account;
  std::string accountName = NameOf(journal_);
  accountName = accountName.substr(1, accountName.size() - 1 - std::strlen(platform::kJournalSuffix));
  if (platform::Resolve(given, dir) != platform::Lookup::Found || !IdOf(dir.empty() ? "." : dir, here, true) ||
      !IdOf(dir_, account, true) || here != account || !platform::AccountFamily(accountName).Owns(name)) {
    std::fprintf(stderr, "%s: %s: not one of the files of %s\n", platform::DiagnosticName(), path, accountName.c_str());
    Enter(State::Broken);
    return HFILE_ERROR;
  }
  auto staged = std::make_unique<platform::StagedFile>();
  const HFILE file = platform::CreateStaged(platform::HostPathFromAnsi(path), staged.get());
  if (file == HFILE_ERROR) {
    Enter(State::Broken);
    return HFILE_ERROR;
  }
  files_.push_back(std::move(staged));
  CheckState();
  return file;
}

std::vector<FileSet::Staged> FileSet::StagedFiles() const {
  std::vector<Staged> staged;
  for (const auto& file : files_)
    if (file->complete) staged.push_back({file->entry, file->staged, file->content});
  return staged;
}

void FileSet::Abandon() {
  for (const auto& file : files_)
    if (!file->staged.empty()) platform::calls::Unlink(file->staged.c_str());
  files_.clear();  // and their locks dropped, once they are gone
  Enter(State::Abandoned);
  CheckState();
}

// The staged file is still the one this set wrote, where it wrote it.
static bool StillStaged(const platform::StagedFile& file) {
  FileId now;
  return IdOf(file.staged, now) && now == FileId{file.device, file.inode};
}

bool FileSet::Commit() {
  if (Final()) return false;
  bool ready = state_ == State::Staging && !files_.empty();
  platform::Journal journal{command_, {}};
  std::set<std::string> dirs;
  for (const auto& file : files_) {
    ready = ready && file->complete && StillStaged(*file);
    journal.files.push_back({NameOf(file->staged), file->entry, file->content});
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
  // From here the command has happened: the staged files belong to the journal.
  if (platform::calls::SyncDir(DirOf(journal_).c_str()) != 0) platform::calls::SyncDir(DirOf(journal_).c_str());
  const bool placed = CarryOut();
  files_.clear();
  Enter(placed ? State::Committed : State::Recorded);
  CheckState();
  return placed;
}

// Renames each staged file over its target, syncs their directories and
// removes the journal. A staged file that is missing is a failure, never
// taken for one already renamed.
bool FileSet::CarryOut() {
  std::set<std::string> dirs;
  bool placed = true;
  for (const auto& file : files_) {
    placed = PutInPlace(file->staged, file->target, {file->device, file->inode}) && placed;
    dirs.insert(DirOf(file->target));
  }
  if (!placed || !SyncDirs(dirs)) return false;  // the journal stays, to be carried out again
  RemoveJournal(journal_);
  return true;
}
