// Builds the native window of a dialog from its template: the Qt dialog in
// the system font, placed in dialog units from its owner's client origin,
// and its controls in template order (which is the tab order), with radio
// buttons grouped by the template's group marks, mnemonics of statics
// moving the focus to the next control, and the first tab stop focused.
// Internal to the platform.
//
// Does not: show the window or copy any transfer record (the dialog's
// SetupWindow does that).
#pragma once

#include <memory>

#include "platform/qt/dialog_window.h"
#include "platform/resource.h"

namespace platform {

std::unique_ptr<DialogWindow> BuildDialogWindow(Dialog& dialog, const DialogTemplate& dialogTemplate);

}  // namespace platform
