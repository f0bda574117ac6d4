// The application object: start-up steps, the message loop, creating
// windows for window objects and running dialogs modally.
//
// Start-up (Initialize): the first-instance step (InitApplication) when no
// other instance runs, then the per-instance step (InitInstance), whose base
// runs InitMainWindow and then creates and shows MainWindow. Whether another
// instance of the program runs for this user (a per-user lock in the runtime
// directory; a dead process's lock is broken) is PrevInstance.
// Run: Initialize, then the message loop until the main window has been
// destroyed; returns the exit code. The loop translates key presses in the
// main window through the accelerator table (HAccTable) into commands, and
// gives the MDI keyboard interface: Ctrl+F4 closes the active MDI child,
// Ctrl+F6 activates the next.
//
// Tests call Initialize and then drive the program through the test seam
// (platform/testing/) instead of Run.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "platform/window.h"

class Application {
 public:
  explicit Application(const char* name);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  virtual void InitApplication();
  virtual void InitInstance();
  virtual void InitMainWindow();

  // Start-up steps; false when they made no main window.
  bool Initialize();
  int Run();

  // Creates the native window of a window object (and of its children).
  bool MakeWindow(Window* window);
  // Runs a dialog object modally; the id of the button that ended it. The
  // dialog object stays the caller's (it may live on the stack).
  int ExecDialog(Dialog* dialog);

  std::string Name;
  bool PrevInstance = false;
  Window* MainWindow = nullptr;
  HACCEL HAccTable = nullptr;
};

namespace platform {
// Makes the toolkit's application for the process (once, before any
// window). main() and the test main call it.
void InitPlatform(int& argc, char** argv);
// The same for a program whose windows are laid out for a screen of
// designedWidth by designedHeight pixels at 96 dpi: where the scale the
// desktop or QUILLFEN_SCALE asks for leaves the screen too small for that,
// the whole program is drawn at the largest smaller scale at which it
// fits (see FittingScale). The toolkit's own QT_SCALE_FACTOR is kept.
void InitPlatform(int& argc, char** argv, int designedWidth, int designedHeight);
// Names the desktop entry the program's windows belong to (its file name
// without ".desktop"), so that the desktop shows them with its name and icon.
void SetDesktopEntryName(const char* name);
// Handles pending events (repaints, posted work) without waiting.
void ProcessEvents();
}  // namespace platform
