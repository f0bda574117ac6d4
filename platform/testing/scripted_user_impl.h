// The scripted user's queue and its answers to the platform: message boxes,
// the file dialog and dialog runs. Internal to the test seam.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/user_interface.h"
#include "platform/testing/scripted_user.h"

class FileOpenDialog;

namespace platform {
class DialogWindow;
}

namespace platform::test {

// One modal thing the test expects, with the user's answer.
struct Expected {
  enum Kind { Box, File, Dialog } kind = Box;
  int button = 0;                      // Box
  enum Key { NoKey, EscKey, CloseKey } key = NoKey;  // Box: pressed instead of a button
  std::optional<std::string> text;     // Box: the text it must show
  std::optional<std::string> caption;  // Box: the title it must show
  std::optional<std::string> path;     // File: the path typed; none: cancel
  int resourceId = 0;                  // Dialog
  std::vector<DialogStep> steps;       // Dialog
  std::string Describe() const;
};

std::string Describe(const ShownItem& item);

struct ScriptedUser::Impl : UserInterface {
  explicit Impl(ScriptedUser& user) : user(user) {}
  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) override;
  // Recorded with its text in UTF-8, and matched so.
  int ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) override;
  int RunDialog(Dialog& dialog) override;

  int RunFileDialog(FileOpenDialog& dialog);
  void RunSteps(Dialog& dialog, DialogWindow& window, std::vector<DialogStep> steps);
  bool HeadIs(Expected::Kind kind) const { return !queue.empty() && queue.front().kind == kind; }
  std::string Head() const { return queue.empty() ? "nothing more" : queue.front().Describe(); }
  std::string ShownSoFar() const;

  ScriptedUser& user;
  std::deque<Expected> queue;
  int standingAnswer = 0;  // for boxes met once the queue is empty; 0: none
  UserInterface* previous = nullptr;
};

// Runs one step on a dialog's window, as a person at its keyboard and mouse.
void RunDialogStep(DialogWindow& window, int resourceId, const DialogStep& step);

}  // namespace platform::test
