// The Qt message box for a MessageBox call: the exact text and title (code
// page 1252), the buttons of MB_OK, MB_OKCANCEL, MB_YESNO and
// MB_YESNOCANCEL with the first as default, the question, exclamation or
// information icon, and the owner's window (none for MB_TASKMODAL or no
// owner). Esc and the window's Close give the Cancel button where there is
// one and OK for MB_OK; a Yes/No box has no Cancel and ignores both, so a
// stray Esc never answers its question. The buttons are plain (no icons),
// centred, in the order Yes, No, Cancel or OK, Cancel. Internal to the
// platform.
#pragma once

#include <QMessageBox>
#include <memory>

#include "platform/wintypes.h"

namespace platform {

std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const char* text, const char* caption, UINT style);
std::unique_ptr<QMessageBox> BuildMessageBox(HWND owner, const QString& text, const QString& caption, UINT style);
// The answer (IDOK, IDCANCEL, IDYES, IDNO) of a box that has been closed.
int MessageBoxAnswer(const QMessageBox& box, UINT style);
// The answer of Esc or the window's Close for a style; 0 for MB_YESNO, whose
// box ignores them and stays open.
int EscapeAnswer(UINT style);
// The answer of a box closed without a button (the application quitting):
// Esc's, or No where Esc has none.
int UnansweredBoxAnswer(UINT style);

}  // namespace platform
