/*
 * Lends callers the installed user interface, or else a real one built on the first call and kept
 * until exit.
 */
#include "platform/qt/user_interface.h"

#include <QString>

#include "platform/qt/cp1252.h"
#include "platform/qt/real_user_interface.h"

namespace platform {
namespace {
UserInterface* installed = nullptr;
}  // namespace

UserInterface& CurrentUserInterface() {
  static RealUserInterface real;
  return installed ? *installed : real;
}

// Only the pointer is kept, so ui must outlive its installation.
void InstallUserInterface(UserInterface* ui) { installed = ui; }

int UserInterface::ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) {
  return ShowMessageBox(owner, ToAnsi(QString::fromUtf8(text)).c_str(), caption, style);
}

}  // namespace platform
