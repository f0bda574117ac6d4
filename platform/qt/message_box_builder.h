// The Qt message box for a MessageBox call: the exact text and title (code
// page 1252), the buttons of MB_OK, MB_OKCANCEL, MB_YESNO and
// MB_YESNOCANCEL with the first as default, the question, exclamation or
// information icon, and the owner's window (none for MB_TASKMODAL or no
// owner). Esc and the window's Close give the Cancel button where there is
// one, No for MB_YESNO, OK for MB_OK. Internal to the platform.
#pragma once

#include <QMessageBox>
#include <memory>

#include "platform/wintypes.h"

namespace platform {

std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const char* text, const char* caption, UINT style);
// The answer (IDOK, IDCANCEL, IDYES, IDNO) of a box that has been closed.
int MessageBoxAnswer(const QMessageBox& box, UINT style);
// The answer of Esc or the window's Close for a style.
int EscapeAnswer(UINT style);

}  // namespace platform
