// Small dialog templates registered by the platform's dialog tests, with the
// transfer record of the first.
#pragma once

#include <cstring>

#include "platform/dialog.h"
#include "platform/resource.h"

namespace dialog_test {

// Template 9001: a label narrower than its text, three edits (202 scrolls,
// 203 and the unbound 209 do not; 203 and 209 show five digits across),
// a check box, a static that shares the check box's id, three radio buttons
// in two groups, and Next (default), OK and Cancel.
constexpr int FormId = 9001;
// Template 9002: one static and no buttons at all.
constexpr int BareId = 9002;

struct FormRecord {
  char Name[21];
  char Code[5];
  WORD Flag;
  WORD Left;
  WORD Right;
  WORD Other;
};
static_assert(sizeof(FormRecord) == 34);

inline void RegisterTestTemplates() {
  using K = ControlKind;
  constexpr DWORD Box = WS_BORDER | WS_TABSTOP;
  RegisterDialogResource(
      FormId, DialogTemplate{
                  "Test Form", 10, 10, 200, 120, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                  {
                      {201, K::Static, "&Name:", 5, 7, 12, 9, SS_LEFT},
                      {202, K::Edit, "", 40, 5, 100, 12, Box | ES_AUTOHSCROLL},
                      {203, K::Edit, "", 40, 22, 20, 12, Box},
                      {209, K::Edit, "", 150, 22, 20, 12, Box},
                      {204, K::CheckBox, "Fla&g", 70, 22, 40, 12, BS_AUTOCHECKBOX},
                      {204, K::Static, "Code:", 5, 24, 30, 9, SS_RIGHT},
                      {205, K::GroupBox, "Sides && ends", 5, 40, 190, 30, WS_GROUP},
                      {206, K::AutoRadioButton, "Left", 10, 52, 40, 12, BS_AUTORADIOBUTTON},
                      {207, K::AutoRadioButton, "Right", 60, 52, 40, 12, BS_AUTORADIOBUTTON},
                      {208, K::AutoRadioButton, "Other", 110, 52, 40, 12, BS_AUTORADIOBUTTON | WS_GROUP},
                      {119, K::DefPushButton, "Next", 10, 95, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                      {1, K::PushButton, "OK", 60, 95, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
                      {2, K::PushButton, "Cancel", 110, 95, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
                  }});
  RegisterDialogResource(BareId, DialogTemplate{"Bare", 20, 20, 80, 40, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                {{-1, K::Static, "Tom && Jerry", 5, 5, 70, 8, SS_LEFT}}});
}

// A dialog on template 9001 with its controls bound to a FormRecord.
class FormDialog : public Dialog {
 public:
  explicit FormDialog(Window* parent, FormRecord* record) : Dialog(parent, FormId) {
    new Edit(this, 202, sizeof record->Name);
    new Edit(this, 203, sizeof record->Code);
    new CheckBox(this, 204);
    new RadioButton(this, 206);
    new RadioButton(this, 207);
    new RadioButton(this, 208);
    TransferBuffer = record;
  }
};

}  // namespace dialog_test
