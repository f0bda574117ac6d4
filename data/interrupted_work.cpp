#include "data/interrupted_work.h"

#include <cstdio>
#include <string>

#include "platform/file_set.h"
#include "platform/services.h"

bool FinishInterruptedWork(HWND owner, const char* accountPath) {
  const RecoveryResult result = RecoverAccountFiles(accountPath);
  if (result.Outcome == Recovery::Nothing) return true;
  const char* command = result.Command.empty() ? "work" : result.Command.c_str();
  char text[PathBufferSize + 200];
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
    default:
      std::snprintf(text, sizeof text,
                    "The interrupted %s of %s could not be completed. Its files are left as they are; "
                    "try again once the disk can be written.",
                    command, accountPath);
      MessageBox(owner, text, "Error", MB_OK | MB_ICONEXCLAMATION);
      return false;
  }
}

void FinishInterruptedWorkIn(HWND owner, const char* dir) {
  for (const std::string& account : AccountsWithJournals(dir)) FinishInterruptedWork(owner, account.c_str());
}
