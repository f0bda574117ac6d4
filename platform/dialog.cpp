// Dialog objects: construction, the base set-up (edit limits, then the
// transfer record into the controls), the standard OK and Cancel, the
// transfer in both directions, and the end of the modal run.
#include "platform/dialog.h"

#include <algorithm>

#include "platform/qt/dialog_window.h"

Dialog::Dialog(Window* parent, int resourceId) : Window(parent, ""), ResourceId(resourceId) {
  // A dialog is a pop-up window of its own, even over an MDI frame.
  Attr.MDIChild = false;
  Attr.Style = WS_POPUP;
}

Dialog::~Dialog() {
  // Each control takes itself off the list as it goes.
  while (!BoundControls.empty()) delete BoundControls.back();
}

void Dialog::SetupWindow() {
  Window::SetupWindow();
  for (Control* control : BoundControls)
    if (auto* edit = dynamic_cast<Edit*>(control)) LimitEditText(edit->GetHandle(), edit->TextLength - 1);
  TransferData(TF_SETDATA);
}

void Dialog::Ok() {
  if (!CanClose()) return;
  TransferData(TF_GETDATA);
  EndDialog(IDOK);
}

void Dialog::Cancel() { EndDialog(IDCANCEL); }

void Dialog::TransferData(int direction) {
  if (!TransferBuffer) return;
  auto* field = static_cast<char*>(TransferBuffer);
  for (Control* control : BoundControls) {
    control->Transfer(field, direction);
    field += control->TransferSize();
  }
}

void Dialog::EndDialog(int result) {
  Result = result;
  Ended = true;
  if (auto* window = platform::AsDialogWindow(HWindow)) window->End(result);
}

FileOpenDialog::FileOpenDialog(Window* parent, char* pathBuffer, std::size_t bufferSize)
    : Dialog(parent, 0), PathBuffer(pathBuffer), BufferSize(bufferSize) {}
