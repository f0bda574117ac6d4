// Dialog 180, "Import Statement": the preview of a statement's import.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterImportTemplate() {
  using K = ControlKind;
  RegisterDialogResource(180, DialogTemplate{
      "Import Statement", 10, 10, 420, 250, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {101, K::Static, "", 6, 4, 408, 9, SS_LEFT},
          {-1, K::Static, "&Lines and entries (space ticks; Add adds the line as a ticked entry):", 6, 16, 408, 9,
           SS_LEFT},
          {102, K::Table, "", 6, 27, 408, 160, WS_BORDER | WS_TABSTOP},
          {103, K::Static, "", 6, 192, 408, 20, SS_LEFT},
          {-1, K::Static, "Tick the entries and add the lines?", 6, 222, 200, 9, SS_LEFT},
          {1, K::DefPushButton, "&Yes", 300, 228, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "&No", 360, 228, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
      }});
}
