// Dialog 140, "Reconcile": the statement's ending balance in control 100.
#include "platform/resource.h"
#include "resources/resources.h"

void RegisterReconcileTemplate() {
  using K = ControlKind;
  // The prompt is one sentence split over two statics, whose id of -1 marks them as controls no
  // code looks up. The box has no ES_AUTOHSCROLL, so typing stops at its width of 60 units.
  RegisterDialogResource(140, DialogTemplate{
      "Reconcile", 112, 54, 80, 75, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {-1, K::Static, "Please enter your", 10, 5, 63, 8, SS_LEFT},
          {-1, K::Static, "ending balance:", 10, 15, 60, 8, SS_LEFT},
          {100, K::Edit, "", 8, 30, 60, 12, WS_BORDER | WS_TABSTOP},
          {1, K::DefPushButton, "OK", 5, 55, 30, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {2, K::PushButton, "Cancel", 45, 55, 30, 14, BS_PUSHBUTTON | WS_TABSTOP},
      }});
}
