// The one replaceable user interface behind message boxes, the file-open
// dialog and modal dialog runs: the real one shows Qt's modal windows, the
// scripted one (testing/) answers from a test's queue. Internal to the
// platform.
#pragma once

#include "platform/wintypes.h"

class Dialog;

namespace platform {

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) = 0;
  // The text in UTF-8; by default shown as ShowMessageBox shows code page
  // 1252 (what it cannot hold becomes '?').
  virtual int ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style);
  // Builds the dialog's window from its template (or the file dialog), runs
  // it modally, returns the id that ended it; the dialog's window is gone
  // afterwards.
  virtual int RunDialog(Dialog& dialog) = 0;
};

UserInterface& CurrentUserInterface();
// nullptr puts the real user interface back.
void InstallUserInterface(UserInterface* ui);

}  // namespace platform
