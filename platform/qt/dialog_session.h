// One modal run's window of a dialog object: built from the dialog's
// template, given to the dialog as its handle and title, set up by the
// dialog's SetupWindow; destroyed (and the handle cleared) at the end of
// the run. Both user interfaces, real and scripted, run dialogs through it.
// Internal to the platform.
//
// Does not: show the window or wait for the user.
#pragma once

#include <memory>

#include "platform/qt/dialog_window.h"

namespace platform {

class DialogSession {
 public:
  explicit DialogSession(Dialog& dialog);
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  // Null when the dialog's template is not registered.
  DialogWindow* Window() const { return window_.get(); }

 private:
  Dialog& dialog_;
  std::unique_ptr<DialogWindow> window_;
};

}  // namespace platform
