#include "platform/qt/dialog_session.h"

#include "platform/dialog.h"
#include "platform/qt/dialog_builder.h"

namespace platform {

DialogSession::DialogSession(Dialog& dialog) : dialog_(dialog) {
  dialog.Result = 0;
  dialog.Ended = false;
  const DialogTemplate* dialogTemplate = FindDialogResource(dialog.ResourceId);
  if (!dialogTemplate) return;
  window_ = BuildDialogWindow(dialog, *dialogTemplate);
  dialog.HWindow = window_.get();
  dialog.SetTitleText(dialogTemplate->caption);
  dialog.SetupWindow();
  // The edit that has the focus when the dialog opens shows its text
  // selected, from its start (the caret at the start of the selection).
  if (auto* edit = qobject_cast<QLineEdit*>(window_->Widget()->focusWidget()))
    edit->setSelection(static_cast<int>(edit->text().size()), -static_cast<int>(edit->text().size()));
}

DialogSession::~DialogSession() {
  if (!window_) return;
  if (dialog_.HWindow == window_.get()) dialog_.HWindow = nullptr;
  window_.reset();
}

}  // namespace platform
