// A set of files replaced all together or not at all: the commit path of
// every command that writes more than one file of an account.
//
// Shape: each file of the set is staged complete beside its target (a
// temporary file, written, fsynced). Commit then writes the intent record,
// the journal "." + account file name + ".qf-journal" beside the account
// file, listing every staged file and its target; fsyncs it and makes it
// visible by a rename. From that moment the command has happened: the
// staged files are renamed over their targets, their directories synced,
// and the journal removed. A failure before the journal is in place removes
// the staged files and leaves every target as it was; a failure or a crash
// after it is completed by RecoverAccountFiles, which the program runs before
// it reads an account (and Commit itself tries once more at once).
//
// Does not: read or format the files' contents, or show messages.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

class FileSet {
 public:
  // command names the work in the journal ("Save", "New Account", ...), for
  // the message of a later recovery. accountPath is the account file.
  FileSet(const char* command, const char* accountPath);
  ~FileSet();  // a set not committed is abandoned: its staged files removed
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Stages a file to replace (or create) path, with the same rules as
  // _lcreat: HFILE_ERROR when it cannot be replaced. The caller writes it
  // with _lwrite and ends it with _lclose, which fsyncs the staged file but
  // does not put it in place.
  HFILE Create(const char* path);
  // Names a file to delete with the set (nothing when it does not exist).
  bool Delete(const char* path);
  // Makes every staged file visible at once; true when all are in place.
  // False leaves each target as it was (nothing staged is kept), unless
  // the journal was written and its completion failed twice: then the next
  // RecoverAccountFiles completes it.
  bool Commit();

 private:
  struct Entry {
    std::string staged;  // "" for a delete
    std::string target;
    HFILE handle = HFILE_ERROR;
  };
  std::string command_;
  std::string journal_;  // host path of the journal
  std::vector<Entry> entries_;
  bool failed_ = false;
  bool committed_ = false;
};

// What a recovery found for an account.
enum class Recovery {
  Nothing,    // no interrupted work
  Completed,  // an interrupted command was completed (rolled forward)
  Failed,     // a journal is there but could not be completed
};
struct RecoveryResult {
  Recovery Outcome = Recovery::Nothing;
  std::string Command;  // the journal's command, for the message
  int StaleRemoved = 0; // leftover temporary files removed
};

// Completes an interrupted command of the account at accountPath and
// removes the temporary files that a crash left in its directory (the
// program's own names, of no live process, named by no journal).
RecoveryResult RecoverAccountFiles(const char* accountPath);
