// The user interface of the running program: Qt's modal message boxes, Qt's
// own file dialog, and dialogs built from their templates run with
// QDialog::exec until EndDialog. Internal to the platform.
#pragma once

#include "platform/qt/user_interface.h"

namespace platform {

class RealUserInterface : public UserInterface {
 public:
  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) override;
  int ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) override;
  int RunDialog(Dialog& dialog) override;
};

}  // namespace platform
