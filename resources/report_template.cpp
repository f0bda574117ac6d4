// Dialog 160, "Reconciliation Report": seven figures under their "$" signs,
// with a rule under the second, fourth and sixth.
#include "platform/resource.h"
#include "resources/resources.h"

// The figures have ids 100 to 160 in steps of 10, from top to bottom, so code can address each by
// its row; labels, signs and rules share -1.
void RegisterReportTemplate() {
  using K = ControlKind;
  // As the labels read, an ending balance of 500.00 less 120.00 of outstanding checks leaves a
  // subtotal of 380.00, and 50.00 of deposits brings it to 430.00; a balance of 425.00 then
  // differs by 5.00. The template computes nothing. The text -99999.99 shows the widest figure the
  // columns are drawn for. SS_RIGHT ends each figure at 110 + 35 = 145, which keeps the decimal
  // points in line, and the OK button ends there as well.
  RegisterDialogResource(160, DialogTemplate{
      "Reconciliation Report", 18, 18, 154, 119, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {
          {-1, K::Static, "Ending balance....................", 10, 5, 95, 8, SS_LEFT},
          {-1, K::Static, "- Outstanding checks............", 10, 15, 95, 8, SS_LEFT},
          {-1, K::Static, "Subtotal................................", 10, 30, 95, 8, SS_LEFT},
          {-1, K::Static, "+ Outstanding deposits........", 10, 40, 95, 8, SS_LEFT},
          {-1, K::Static, "Your balance should be.......", 10, 56, 95, 8, SS_LEFT},
          {-1, K::Static, "Your balance is....................", 10, 65, 95, 8, SS_LEFT},
          {-1, K::Static, "Difference.............................", 10, 80, 95, 8, SS_LEFT},
          {1, K::DefPushButton, "OK", 10, 100, 135, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
          {-1, K::Static, "$", 105, 5, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 15, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 30, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 40, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 55, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 65, 5, 8, SS_LEFT},
          {-1, K::Static, "$", 105, 80, 5, 8, SS_LEFT},
          {100, K::Static, "-99999.99", 110, 5, 35, 8, SS_RIGHT},
          {110, K::Static, "-99999.99", 110, 15, 35, 8, SS_RIGHT},
          {120, K::Static, "-99999.99", 110, 30, 35, 8, SS_RIGHT},
          {130, K::Static, "-99999.99", 110, 40, 35, 8, SS_RIGHT},
          {140, K::Static, "-99999.99", 110, 55, 35, 8, SS_RIGHT},
          {150, K::Static, "-99999.99", 110, 65, 35, 8, SS_RIGHT},
          {160, K::Static, "-99999.99", 110, 80, 35, 8, SS_RIGHT},
          {-1, K::Static, "------------------", 111, 22, 40, 5, SS_LEFT},
          {-1, K::Static, "------------------", 111, 47, 40, 5, SS_LEFT},
          {-1, K::Static, "------------------", 111, 72, 40, 5, SS_LEFT},
      }});
}
