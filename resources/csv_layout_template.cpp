// Dialog 190, "CSV Layout": how Import Statement reads a CSV statement.
#include "platform/resource.h"
#include "resources/resources.h"

// The edits stand in the order of CsvLayoutRecord's fields, which is also the order in which
// CsvLayoutDialog creates its controls: 127 comes between 123 and 124 as Direction comes between
// Credit and Payee. The texts 101 and 102 start empty and are filled in SetupWindow.
void RegisterCsvLayoutTemplate() {
  using K = ControlKind;
  // ES_AUTOHSCROLL lets a name wider than the box scroll along as it is typed.
  constexpr DWORD Box = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  // WS_GROUP on 110 opens the radio buttons' group and on the Date label ends it, so the arrow
  // keys stay among 110 to 112. A label's mnemonic moves to the next control that takes the focus,
  // so a label must stay just before its edit.
  RegisterDialogResource(190, DialogTemplate{
      "CSV Layout", 6, 6, 252, 172, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {-1, K::Static, "Header:", 6, 4, 34, 9, SS_LEFT},
          {101, K::Static, "", 42, 4, 204, 9, SS_LEFT},
          {102, K::Static, "", 6, 15, 240, 27, SS_LEFT},
          {110, K::AutoRadioButton, "&US: comma, 01/31/2024, one signed amount", 6, 45, 240, 10, WS_GROUP | WS_TABSTOP},
          {111, K::AutoRadioButton, "&European: semicolon, 31.01.2024, debit and credit", 6, 55, 240, 10, 0},
          {112, K::AutoRadioButton, "By the &columns the header names:", 6, 65, 240, 10, 0},
          {-1, K::Static, "&Date:", 6, 80, 36, 9, SS_LEFT | WS_GROUP},
          {120, K::Edit, "", 44, 78, 80, 12, Box},
          {-1, K::Static, "&Amount:", 6, 94, 36, 9, SS_LEFT},
          {121, K::Edit, "", 44, 92, 80, 12, Box},
          {-1, K::Static, "De&bit:", 6, 108, 36, 9, SS_LEFT},
          {122, K::Edit, "", 44, 106, 80, 12, Box},
          {-1, K::Static, "C&redit:", 6, 122, 36, 9, SS_LEFT},
          {123, K::Edit, "", 44, 120, 80, 12, Box},
          {-1, K::Static, "Direc&tion:", 6, 136, 36, 9, SS_LEFT},
          {127, K::Edit, "", 44, 134, 80, 12, Box},
          {-1, K::Static, "&Payee:", 128, 80, 36, 9, SS_LEFT},
          {124, K::Edit, "", 166, 78, 80, 12, Box},
          {-1, K::Static, "&Number:", 128, 94, 36, 9, SS_LEFT},
          {125, K::Edit, "", 166, 92, 80, 12, Box},
          {-1, K::Static, "&Memo:", 128, 108, 36, 9, SS_LEFT},
          {126, K::Edit, "", 166, 106, 80, 12, Box},
          {-1, K::Static, "Date &format:", 128, 122, 36, 9, SS_LEFT},
          {130, K::Edit, "", 166, 120, 80, 12, Box},
          {-1, K::Static, "Deli&miter:", 128, 136, 36, 9, SS_LEFT},
          {131, K::Edit, "", 166, 134, 20, 12, Box},
          {132, K::CheckBox, "Decimal c&omma", 6, 152, 80, 10, WS_TABSTOP},
          {1, K::DefPushButton, "OK", 140, 153, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "Cancel", 196, 153, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      }});
}
