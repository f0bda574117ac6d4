// Control objects of dialogs and their transfer: texts of at most
// TextLength - 1 characters, zero-terminated, and 16-bit check states.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"

namespace {

// The field is textLength bytes with its terminating zero included. Without a control or any room,
// neither side is touched.
void TransferText(HWND control, char* field, int textLength, int direction) {
  if (!control || textLength <= 0) return;
  std::size_t room = static_cast<std::size_t>(textLength);
  if (direction == TF_SETDATA) {
    // The search for the zero stops at room - 1, so a field that lacks one is not read past its
    // end.
    control->SetText(platform::FromAnsi(std::string_view(field, strnlen(field, room - 1))));
    return;
  }
  std::string text = platform::ToAnsi(control->Text());
  std::size_t n = std::min(text.size(), room - 1);
  std::memcpy(field, text.data(), n);
  // Clears the whole rest of the field, so no tail of a longer earlier text stays in the record.
  // With room 5, "123456" is stored as "1234" and one zero, "12" as two characters and three
  // zeros.
  std::memset(field + n, 0, room - n);
}

// The field is a 16-bit state copied bytewise, so it needs no alignment. A missing control or one
// that is not a button leaves it as it was.
void TransferCheck(HWND control, void* field, int direction) {
  auto* button = dynamic_cast<platform::ButtonWindow*>(control);
  if (!button) return;
  WORD state = 0;
  if (direction == TF_SETDATA) {
    std::memcpy(&state, field, sizeof state);
    // Only the value 1 checks the button; any other value clears it.
    button->SetChecked(state == 1);
    return;
  }
  state = button->Checked() ? 1 : 0;
  std::memcpy(field, &state, sizeof state);
}

}  // namespace

Control::Control(Dialog* dialog, int resourceId) : Owner(dialog), ResourceId(resourceId) {
  Owner->BoundControls.push_back(this);
}

// Leaves no dangling pointer in the dialog's list. The dialog must still be alive here, and a loop
// over BoundControls that deletes controls sees the list shrink.
Control::~Control() {
  auto& bound = Owner->BoundControls;
  bound.erase(std::remove(bound.begin(), bound.end(), this), bound.end());
}

// Looked up afresh on each call; null before the dialog has its window, which turns a transfer
// into a no-op.
HWND Control::GetHandle() const { return Owner->HWindow ? platform::FindDialogControl(Owner->HWindow, ResourceId) : nullptr; }

Static::Static(Dialog* dialog, int resourceId, int textLength) : Control(dialog, resourceId), TextLength(textLength) {}

void Static::Transfer(void* field, int direction) {
  TransferText(GetHandle(), static_cast<char*>(field), TextLength, direction);
}

Edit::Edit(Dialog* dialog, int resourceId, int textLength) : Control(dialog, resourceId), TextLength(textLength) {}

void Edit::Transfer(void* field, int direction) {
  TransferText(GetHandle(), static_cast<char*>(field), TextLength, direction);
}

CheckBox::CheckBox(Dialog* dialog, int resourceId) : Control(dialog, resourceId) {}

void CheckBox::Transfer(void* field, int direction) { TransferCheck(GetHandle(), field, direction); }

RadioButton::RadioButton(Dialog* dialog, int resourceId) : Control(dialog, resourceId) {}

void RadioButton::Transfer(void* field, int direction) { TransferCheck(GetHandle(), field, direction); }
