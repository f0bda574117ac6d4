// Start-up with an account path from the command line.
//
// Does: once the frame is up and shown, answer Open's file dialog with the
// path without showing it and run the rest of Open, so that the account
// opens with the same steps, messages and state as when that file is chosen
// in the dialog. A path the dialog would refuse gets the dialog's own
// warning and opens nothing; the program then runs on as after a cancelled
// Open.
// Does not: read the command line (command_line.h), or open anything when
// another copy is running: that copy is refused as always, before any
// window exists.
#pragma once

#include <string>

#include "app/qf_app.h"

class QFWindow;

class QFAppWithAccount : public QFApp {
 public:
  explicit QFAppWithAccount(std::string path);
  void InitInstance() override;

 private:
  std::string path_;
};

// The open itself, on a frame that is shown; hostPath as the shell gave it.
void OpenAccountAtStart(QFWindow& frame, const char* hostPath);

// Start-up with a bank statement ("Open With" on it): once the frame is up,
// Open as the File menu's (the user picks the account and its month), then
// Import Statement of that statement into it. A cancelled Open imports
// nothing; the program runs on.
class QFAppWithStatement : public QFApp {
 public:
  explicit QFAppWithStatement(const std::string& path);
  void InitInstance() override;

 private:
  std::string path_;  // absolute: Open changes the current directory
};
