// MessageBox: through the one user interface (real or scripted).
#include "platform/qt/user_interface.h"
#include "platform/services.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  // A box without a title is titled "Error", as the window system does.
  return platform::CurrentUserInterface().ShowMessageBox(owner, text ? text : "", caption ? caption : "Error", style);
}

int MessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) {
  return platform::CurrentUserInterface().ShowMessageBoxUtf8(owner, text ? text : "", caption ? caption : "Error", style);
}
