// Dialog 150, "Search Parameters": ranges of months, numbers and amounts,
// and the payee and memo patterns.
#include "platform/resource.h"
#include "resources/resources.h"

namespace {
// There is no ES_AUTOHSCROLL, so typing also stops where a box is full.
constexpr DWORD EditStyle = WS_BORDER | WS_TABSTOP;
}

// The edits have even ids from 100 to 114, the same ids and order that SearchDialog binds to the
// fields of SearchData; a change to one list must be made in the other.
void RegisterSearchTemplate() {
  using K = ControlKind;
  // The texts in the edits span the full ranges: months 0 to 12, numbers 0000 to 9999, amounts up
  // to 99999.99, and ANY for both patterns. Edits and buttons come before the labels, so Tab runs
  // through months, numbers, amounts, payee and memo. The doubled ampersand in the last group box
  // shows as a single one; a lone one would underline the next character.
  RegisterDialogResource(150, DialogTemplate{
      "Search Parameters", 53, 15, 178, 163, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {100, K::Edit, "0", 35, 20, 12, 12, EditStyle},
          {102, K::Edit, "12", 64, 20, 12, 12, EditStyle},
          {104, K::Edit, "0000", 110, 20, 20, 12, EditStyle},
          {106, K::Edit, "9999", 150, 20, 20, 12, EditStyle},
          {108, K::Edit, "00000.00", 55, 59, 35, 12, EditStyle},
          {110, K::Edit, "99999.99", 110, 59, 35, 12, EditStyle},
          {112, K::Edit, "ANY", 40, 100, 120, 12, EditStyle},
          {114, K::Edit, "ANY", 40, 120, 120, 12, EditStyle},
          {1, K::DefPushButton, "OK", 35, 145, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "Cancel", 95, 145, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
          {-1, K::Static, "From:", 12, 20, 20, 8, SS_LEFT},
          {-1, K::Static, "From:", 30, 59, 20, 8, SS_LEFT | WS_GROUP},
          {-1, K::Static, "To:", 51, 20, 12, 9, SS_LEFT},
          {-1, K::Static, "From:", 90, 20, 20, 10, SS_LEFT},
          {-1, K::Static, "To:", 135, 20, 12, 9, SS_LEFT},
          {-1, K::GroupBox, "Months", 5, 5, 75, 35, BS_GROUPBOX},
          {-1, K::GroupBox, "Numbers", 85, 5, 90, 35, BS_GROUPBOX},
          {-1, K::GroupBox, "Amounts", 25, 45, 125, 35, BS_GROUPBOX},
          {-1, K::Static, "To:", 95, 59, 10, 8, SS_LEFT | WS_GROUP},
          {-1, K::GroupBox, "Payee && Memo", 10, 85, 160, 55, BS_GROUPBOX},
          {-1, K::Static, "Payee:", 15, 100, 25, 8, SS_LEFT | WS_GROUP},
          {-1, K::Static, "Memo:", 15, 120, 25, 8, SS_LEFT | WS_GROUP},
      }});
}
