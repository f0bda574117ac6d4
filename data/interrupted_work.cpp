/*
 * Turns the outcome of file recovery and of a commit into a message for the user and a yes or no
 * for the caller. An account's names are checked first, then its files are recovered, and the
 * outcome picks the message box, the result and whether the stale carry file goes. A command's own
 * commit stages the balance record before committing, and treats a set that is recorded but not
 * fully in place as done, leaving the rest to the recovery at the next open.
 */
#include "data/interrupted_work.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/balance_record.h"
#include "platform/file_family.h"
#include "platform/file_set.h"
#include "platform/services.h"

// The names are checked before recovery runs, so an account that fails the check has none of its
// files touched here. True covers the quiet outcomes as well as work completed or undone.
bool FinishInterruptedWork(HWND owner, const char* accountPath) {
  std::string problem;
  if (!platform::CheckAccountNames(accountPath, problem)) {
    MessageBox(owner, problem.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const RecoveryResult result = RecoverAccountFiles(accountPath);
  // A lock error is only reported: the outcome below is still acted on, so the user may see a
  // second box and the account may still open.
  if (result.LockError != 0) {
    const std::string text = std::string("The folder of ") + accountPath + " cannot be locked (" +
                             std::strerror(result.LockError) +
                             "). Quillfen goes on without its lock, so it cannot keep another copy of Quillfen or "
                             "quillfen-cli from changing this account at the same time.";
    MessageBox(owner, text.c_str(), "Quillfen", MB_OK | MB_ICONEXCLAMATION);
  }
  // After any other outcome, such as Busy or Refused, the carry file stays where it is.
  if (result.Outcome == Recovery::Nothing || result.Outcome == Recovery::Completed ||
      result.Outcome == Recovery::Undone)
    RemoveStaleCarryFile(accountPath);
  if (result.Outcome == Recovery::Nothing || result.Outcome == Recovery::Elsewhere) return true;
  // The pointer looks into result, which must outlive every use of it below. The fallback keeps
  // the sentence whole: "The interrupted work of ...".
  const char* command = result.Command.empty() ? "work" : result.Command.c_str();
  char text[PathBufferSize + 300];
  switch (result.Outcome) {
    case Recovery::Completed:
      std::snprintf(text, sizeof text, "The interrupted %s of %s was completed.", command, accountPath);
      MessageBox(owner, text, "Quillfen", MB_OK | MB_ICONINFORMATION);
      return true;
    case Recovery::Undone:
      std::snprintf(text, sizeof text, "The interrupted %s of %s was undone: its files are as they were before it.",
                    command, accountPath);
      MessageBox(owner, text, "Quillfen", MB_OK | MB_ICONINFORMATION);
      return true;
    case Recovery::Refused: {
      // Names of any length: the message is never cut short.
      const std::string refused = "The journal " + result.Journal + " of an interrupted " + command +
                                  " was not carried out: " + result.Reason +
                                  ". It was left as it is, and no file was changed. Check the account's files, then "
                                  "remove the journal to open the account.";
      MessageBox(owner, refused.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    case Recovery::Busy:
      std::snprintf(text, sizeof text,
                    "The folder of %s is in use by another copy of Quillfen or by quillfen-cli. "
                    "Try again once it has finished.",
                    accountPath);
      MessageBox(owner, text, "Error", MB_OK | MB_ICONEXCLAMATION);
      return false;
    // Every outcome not named above ends here as a failure, so a value added to Recovery later
    // keeps the account closed until it gets its own case.
    default:
      std::snprintf(text, sizeof text,
                    "The interrupted %s of %s could not be completed. Its files are left as they are; "
                    "try again once the disk can be written.",
                    command, accountPath);
      MessageBox(owner, text, "Error", MB_OK | MB_ICONEXCLAMATION);
      return false;
  }
}

bool CommitOrReportRecorded(FileSet& files, const char* accountPath) {
  return CommitOrReportRecorded(files, accountPath, RecordBasis::Carried);
}

bool CommitOrReportRecorded(FileSet& files, const char* accountPath, RecordBasis basis) {
  // When staging fails, nothing has been committed and the command has not happened.
  if (!StageBalanceRecord(files, accountPath, basis)) return false;
  if (files.Commit()) return true;
  // A failed Commit has two meanings, and Recorded tells them apart: not recorded means the
  // command did not happen, recorded means it did and only the placing of files is behind.
  if (!files.Recorded()) return false;
  char text[PathBufferSize + 300];
  std::snprintf(text, sizeof text,
                "The %s of %s is recorded, but not all of its files could be put in place now. "
                "It will be completed when the account is next opened.",
                files.Command().c_str(), accountPath);
  MessageBox(nullptr, text, "Quillfen", MB_OK | MB_ICONINFORMATION);
  return true;
}

void FinishInterruptedWorkIn(HWND owner, const char* dir) {
  // The result is not used, so an account that cannot be finished does not keep the others from
  // their turn.
  for (const std::string& account : AccountsWithJournals(dir)) FinishInterruptedWork(owner, account.c_str());
}
