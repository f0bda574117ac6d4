// The texts and limits of a dialog's controls by id (the first control of
// an id), in code page 1252.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  platform::ControlWindow* control = platform::FindDialogControl(dialog, id);
  if (!control) return FALSE;
  control->SetText(platform::FromAnsi(text));
  return TRUE;
}

// The result counts the characters copied, without the terminating zero, which takes one place of
// size: with size 5, "Savings" comes back as "Savi" and 4.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the lookup, so that an id without a control still leaves the caller a
  // terminated text.
  buffer[0] = '\0';
  platform::ControlWindow* control = platform::FindDialogControl(dialog, id);
  if (!control) return 0;
  std::string text = platform::ToAnsi(control->Text());
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

void LimitEditText(HWND edit, int maxChars) {
  if (!platform::NativeWindow::IsLive(edit)) return;
  // A negative limit is raised to 0, which means none: SetupWindow passes TextLength - 1, so -1
  // for a length of 0.
  if (auto* control = dynamic_cast<platform::EditWindow*>(edit)) control->Validator()->SetLimit(std::max(0, maxChars));
}
