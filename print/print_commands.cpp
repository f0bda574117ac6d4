#include "print/print_commands.h"

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "platform/window.h"
#include "platform/write_failure.h"
#include "print/print_all_months.h"
#include "print/print_lines.h"
#include "print/printer_job.h"

namespace {

// A document the printer did not take (a page end or the end of the
// document failed: the queue refused the job, the file could not be
// written) is reported once it has ended, never passed over as printed.
void PrintErrorBox(Window* frame) { MessageBox(frame->HWindow, "Print Error", "Error", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

void PrintWindowCommand(Window* frame) {
  if (StartPrinting() <= 0) {
    PrintErrorBox(frame);
    return;
  }
  PrintedPage page;
  char line[PrintLineSize];
  for (const CheckRec* check = CheckHead; check != nullptr; check = check->Next) {
    BuildWindowLine(*check, line);
    page.PrintEntryLine(line);
  }
  if (!EndPrinting()) PrintErrorBox(frame);
}

void PrintRegisterCommand(Window* frame) {
  if (!MonthSaved && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
    MessageBox(frame->HWindow, platform::WithWriteFailureReason("File save error!").c_str(), "Warning!", MB_OK);
    return;
  }
  if (StartPrinting() <= 0) return;
  if (!PrintAllMonths(frame->HWindow)) PrintErrorBox(frame);
}
