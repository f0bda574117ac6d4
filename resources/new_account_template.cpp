// Dialog 130, "New Account": the holder's name and address, the starting
// balance and the account's file name. OK is control 117.
#include "platform/resource.h"
#include "resources/resources.h"

namespace {
// ES_AUTOHSCROLL lets the text run past the box's width, so the width drawn here does not limit
// what can be typed.
constexpr DWORD EditStyle = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
}

void RegisterNewAccountTemplate() {
  using K = ControlKind;
  // Button 117 does not have the standard id IDOK (1), so pressing it arrives as command 117 and
  // the dialog must handle that id itself. Cancel keeps IDCANCEL (2). State and Zip share one
  // line, whose right edge, 92 + 49 = 141, meets that of the longer boxes above, 30 + 111.
  RegisterDialogResource(130, DialogTemplate{
      "New Account", 64, 22, 149, 148, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {101, K::Edit, "", 30, 10, 111, 12, EditStyle},
          {102, K::Static, "&Name:", 5, 12, 22, 9, SS_LEFT},
          {103, K::Static, "&Street:", 5, 28, 22, 9, SS_LEFT},
          {104, K::Edit, "", 30, 26, 111, 13, EditStyle},
          {105, K::Static, "&City:", 11, 44, 17, 10, SS_LEFT},
          {107, K::Edit, "", 30, 43, 111, 12, EditStyle},
          {108, K::Static, "S&tate:", 7, 61, 19, 8, SS_LEFT},
          {109, K::Edit, "", 30, 59, 38, 12, EditStyle},
          {110, K::Static, "&Zip:", 77, 61, 13, 8, SS_LEFT},
          {111, K::Edit, "", 92, 59, 49, 12, EditStyle},
          {112, K::Static, "&Balance:", 28, 78, 29, 9, SS_LEFT},
          {113, K::Edit, "", 62, 77, 53, 12, EditStyle},
          {114, K::Static, "&File Name:", 39, 96, 37, 9, SS_LEFT},
          {115, K::Edit, "", 82, 94, 33, 12, EditStyle},
          {117, K::DefPushButton, "OK", 17, 122, 47, 18, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "CANCEL", 85, 122, 47, 18, BS_PUSHBUTTON | WS_TABSTOP},
      }});
}
