/*
 * Runs message boxes and dialogs modally and returns the user's answer as a dialog result. File
 * dialogs go to their own runner; other dialogs get a window from a DialogSession that lives for
 * the call.
 */
#include "platform/qt/real_user_interface.h"

#include <QDebug>

#include "platform/dialog.h"
#include "platform/qt/dialog_session.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/message_box_builder.h"

namespace platform {

int RealUserInterface::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  auto box = BuildMessageBox(owner, text, caption, style);
  box->exec();
  return MessageBoxAnswer(*box, style);
}

// Only the text is UTF-8; the caption is still code page 1252.
int RealUserInterface::ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) {
  auto box = BuildMessageBox(owner, QString::fromUtf8(text), FromAnsi(caption), style);
  box->exec();
  return MessageBoxAnswer(*box, style);
}

int RealUserInterface::RunDialog(Dialog& dialog) {
  if (auto* files = dynamic_cast<FileOpenDialog*>(&dialog)) return RunFileOpenDialog(*files);
  DialogSession session(dialog);
  if (!session.Window()) {
    qWarning("Quillfen: dialog template %d is not registered", dialog.ResourceId);
    dialog.Result = -1;
    return -1;
  }
  // A dialog can already have ended while its session was set up; exec would then wait for an end
  // that has passed.
  if (!dialog.Ended) session.Window()->Widget()->exec();
  // A run that ends without EndDialog (the application quitting) is a cancel.
  if (!dialog.Ended) dialog.Result = IDCANCEL;
  return dialog.Result;
}

}  // namespace platform
