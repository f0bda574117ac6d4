// Dialog 110, "Check Entry". The check box 115 stands before the label
// "Memo:" that shares its id, so that looking up 115 finds the check box.
#include "platform/resource.h"
#include "resources/resources.h"

namespace {
// Typing in a box with this style alone stops at the box's width; the payee and memo boxes add
// ES_AUTOHSCROLL to take longer text.
constexpr DWORD Box = WS_BORDER | WS_TABSTOP;
}

void RegisterCheckEntryTemplate() {
  using K = ControlKind;
  // The order of the list is also the Tab order, so the edits come first: number, date, payee,
  // amount, memo. Next is the default button, which makes Enter press Next rather than OK.
  // Positions and sizes are in dialog units, and labels are set against their boxes: the "#"
  // starts at 197 and is 5 wide, ending at 202 where box 108 begins. Moving a box means moving its
  // label too.
  RegisterDialogResource(
      110, DialogTemplate{
               "Check Entry", 46, 18, 231, 100,
               WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
               {
                   {108, K::Edit, "", 202, 9, 21, 12, Box},
                   {110, K::Edit, "", 189, 25, 34, 12, Box},
                   {106, K::Edit, "", 36, 44, 140, 12, Box | ES_AUTOHSCROLL},
                   {112, K::Edit, "", 189, 44, 34, 12, Box},
                   {114, K::Edit, "", 36, 62, 140, 12, Box | ES_AUTOHSCROLL},
                   {115, K::CheckBox, "Cancelled", 182, 62, 43, 13, BS_AUTOCHECKBOX},
                   {119, K::DefPushButton, "Next", 115, 80, 32, 12, BS_DEFPUSHBUTTON | WS_TABSTOP},
                   {1, K::PushButton, "OK", 152, 80, 32, 12, BS_PUSHBUTTON | WS_TABSTOP},
                   {2, K::PushButton, "Cancel", 189, 80, 32, 12, BS_PUSHBUTTON | WS_TABSTOP},
                   {101, K::Static, "Namexxxxxxxxxxxxxxxxxxxxxxxxxx", 10, 7, 126, 8, SS_LEFT},
                   {102, K::Static, "Streetxxxxxxxxxxxxxxxxxxxxxxxx", 10, 15, 124, 8, SS_LEFT},
                   {103, K::Static, "City, State 99999-9999xxxxxxxx", 10, 23, 157, 9, SS_LEFT},
                   {107, K::Static, "Payee:", 10, 46, 23, 9, SS_LEFT},
                   {109, K::Static, "#", 197, 11, 5, 8, SS_LEFT},
                   {111, K::Static, "Date:", 169, 27, 18, 9, SS_LEFT},
                   {113, K::Static, "$", 184, 46, 5, 8, SS_LEFT},
                   {115, K::Static, "Memo:", 10, 64, 22, 8, SS_LEFT},
               }});
}
