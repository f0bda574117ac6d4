#include "print/print_commands.h"

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "platform/window.h"
#include "print/print_all_months.h"
#include "print/print_lines.h"
#include "print/printer_job.h"

void PrintWindowCommand(Window* frame) {
  if (StartPrinting() <= 0) {
    MessageBox(frame->HWindow, "Print Error", "Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  PrintedPage page;
  char line[PrintLineSize];
  for (const CheckRec* check = CheckHead; check != nullptr; check = check->Next) {
    BuildWindowLine(*check, line);
    page.PrintEntryLine(line);
  }
  EndPrinting();
}

void PrintRegisterCommand(Window* frame) {
  if (!MonthSaved && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
    MessageBox(frame->HWindow, "File save error!", "Warning!", MB_OK);
    return;
  }
  if (StartPrinting() <= 0) return;
  PrintAllMonths(frame->HWindow);
}
