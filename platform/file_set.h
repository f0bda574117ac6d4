// A set of files replaced all together or not at all: the commit path of
// every command that writes more than one file of an account.
//
// Shape: each file of the set is staged complete beside the file it
// replaces (a temporary file, written, fsynced, locked by its writer). Commit
// then writes the intent record, the journal "." + account file name +
// ".qf-journal" beside the account file, naming every staged file and its
// target (names in the account's folder, never paths) with the staged
// file's size and checksum; it is fsynced and made visible by a rename, and
// that rename is the moment the command happens. The staged files are then
// renamed over their targets, their directories synced, and the journal
// removed. A failure before the journal is in place removes the staged
// files and leaves every target as it was; after it, a failed step is tried
// once more at once, and a crash (or a step failing twice) is completed by
// RecoverAccountFiles, which the program runs before it reads an account.
// Every file of a set is one of the account's own, in the account's folder
// (or where a symbolic link there leads); the set holds the folder's lock
// (folder_lock.h) from its start to its end.
//
// States, and what holds in each (checked by CheckState in builds with
// assertions, at every change of state):
//   Staging    taking files. The folder's lock is held (or the folder has
//              none); no journal of this set exists yet; every file of
//              files_ is a staged file written by this set under its
//              target's staging name, beside the target, not yet in place.
//   Broken     a file could not be staged, or the set could not begin: as
//              Staging, but it takes no more files and Commit abandons it.
//   Abandoned  the staged files removed (files_ empty); every target as it
//              was; no journal of this set. Final.
//   Committed  the journal was renamed into place and carried out: every
//              file in place, files_ empty, the journal removed (or, where
//              removing it failed twice, left naming files all in place,
//              which a recovery only removes). Final.
//   Recorded   the journal was renamed into place, but carrying it out
//              failed twice: files_ empty, the journal stays for
//              RecoverAccountFiles. Final, and the command has happened.
// Staging and Broken go to Abandoned, or (Staging only) through Commit's
// rename of the journal to Committed or Recorded; nothing else.
//
// The set is file_set.cpp, its recovery and clean-up file_recovery.cpp.
// Does not: read or format the files' contents, or show messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/journal.h"
#include "platform/wintypes.h"

namespace platform {
struct StagedFile;
class FolderLock;
}

class FileSet {
 public:
  // command names the work in the journal ("Save", "New Account", ...), for
  // the message of a later recovery; accountPath is the account file's path
  // (the system's text), which need not exist yet.
  FileSet(const char* command, const char* accountPath);
  ~FileSet();  // a set not committed is abandoned: its staged files removed
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Stages a file to replace (or create) path, with the rules of _lcreat:
  // HFILE_ERROR when it may not be replaced. The caller writes it with
  // _lwrite and ends it with _lclose, which makes the staged file durable
  // but does not put it in place; the set must outlive the handle.
  HFILE Create(const char* path);
  // Puts every staged file in place; true when all are. False leaves each
  // target as it was, except when the journal was written and completing it
  // failed twice (Recorded): RecoverAccountFiles then completes it.
  bool Commit();
  // After a false Commit: the command was recorded in its journal and will
  // be completed by the next recovery, so it has happened all the same.
  bool Recorded() const { return state_ == State::Recorded; }
  // The command named at the set's making.
  const std::string& Command() const { return command_; }
  // A file staged and closed so far: the name of the file it replaces, as
  // it stands in the account's folder, the staged file's host path (to
  // read back before the commit) and what it holds.
  struct Staged {
    std::string Name;
    std::string Path;
    platform::ContentSum Content;
  };
  std::vector<Staged> StagedFiles() const;

 private:
  enum class State { Staging, Broken, Abandoned, Committed, Recorded };
  void Enter(State next);
  void CheckState() const;
  bool Final() const { return state_ == State::Abandoned || state_ == State::Committed || state_ == State::Recorded; }
  void Abandon();
  bool CarryOut();
  std::string command_;
  std::string dir_;      // host path of the account's folder
  std::string journal_;  // host path of the journal
  std::unique_ptr<platform::FolderLock> lock_;
  std::vector<std::unique_ptr<platform::StagedFile>> files_;
  State state_ = State::Staging;
};

// What a recovery found for an account.
enum class Recovery {
  Nothing,    // no interrupted work
  Completed,  // an interrupted command was completed
  Undone,     // a journal cut short before any of its files was replaced: its staged files removed
  Failed,     // a journal is there but could not be completed (the disk)
  Refused,    // a journal that is not this account's, or does not match the disk: left as it is
  Busy,       // a journal is there, and another process holds the account's folder
  Elsewhere,  // another machine's journal, brought without its files by a sync tool: left alone
};
struct RecoveryResult {
  Recovery Outcome = Recovery::Nothing;
  std::string Command;     // the journal's command, for the message
  std::string Journal;     // the journal's path (the system's text)
  std::string Reason;      // why it was refused (the system's text)
  int StaleRemoved = 0;    // leftover temporary files removed
  int LockError = 0;       // why the folder cannot be locked (an errno), the first time in this process only
};

// Completes an interrupted command of the account at accountPath (the
// system's text), under the folder's lock, and removes the temporary files
// a crash left there: only this account's own staging names, that no
// journal needs and no live writer holds. A journal is carried out only
// when every line names one of the account's own files and its staging
// name, and every staged file matches its size and checksum; anything else
// is refused whole, nothing renamed or removed.
RecoveryResult RecoverAccountFiles(const char* accountPath);

// Removes the carry file of Start New Year ("TEMPQFN.DAT") that a crash
// left beside the account at accountPath: it is only ever a copy of what
// the month files hold. Under the folder's lock; nothing while another
// process holds it.
void RemoveStaleCarryFile(const char* accountPath);

// The account files (the system's text) of the journals in directory dir
// ("" for the current one): the accounts whose commands were interrupted.
std::vector<std::string> AccountsWithJournals(const char* dir);
