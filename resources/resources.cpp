/*
 * Registers the menu, accelerators, icon and dialog templates in one call, with a static flag that
 * turns later calls into no-ops.
 */
#include "resources/resources.h"

void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMainMenu();
  RegisterAcceleratorTable();
  RegisterIcon();
  RegisterCheckEntryTemplate();
  RegisterNewMonthTemplate();
  RegisterNewAccountTemplate();
  RegisterReconcileTemplate();
  RegisterSearchTemplate();
  RegisterReportTemplate();
  RegisterAboutTemplate();
  RegisterImportTemplate();
  RegisterCsvLayoutTemplate();
}
