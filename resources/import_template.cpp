// Dialog 180, "Import Statement": the preview of a statement's import.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterImportTemplate() {
  using K = ControlKind;
  // The button identifiers are those of IDOK and IDCANCEL, so Enter on the default button answers
  // Yes and Esc answers No. The label above the table must stay just before it, or its mnemonic
  // would lead to another control.
  RegisterDialogResource(180, DialogTemplate{
      "Import Statement", 4, 4, 264, 182, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {101, K::Static, "", 6, 4, 252, 18, SS_LEFT},
          {-1, K::Static, "&Lines and entries (space ticks; Add adds the line, ticked):", 6, 24, 252, 9, SS_LEFT},
          {102, K::Table, "", 6, 35, 252, 95, WS_BORDER | WS_TABSTOP},
          {103, K::Static, "", 6, 133, 252, 27, SS_LEFT},
          {-1, K::Static, "Tick and add?", 6, 166, 80, 9, SS_LEFT},
          {1, K::DefPushButton, "&Yes", 150, 163, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "&No", 206, 163, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      }});
}
