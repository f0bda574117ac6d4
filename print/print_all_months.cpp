/*
 * Streams the month files through one reused line buffer onto paper; constructing page prints the
 * heading before any record is read.
 */
#include "print/print_all_months.h"

#include "print/print_lines.h"
#include "print/printer_job.h"
#include "data/month_file_pass.h"

bool PrintAllMonths(HWND owner) {
  PrintedPage page;
  char line[PrintLineSize];
  MonthPassOptions options;
  options.Owner = owner;
  ForEachMonthRecord(options, [&](const MonthFileRecord& record) {
    BuildRegisterLine(record, line);
    page.PrintEntryLine(line);
    return true;
  });
  return EndPrinting();
}
