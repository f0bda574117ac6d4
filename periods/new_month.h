// New Month: the dialog of template 120 that picks one of the thirteen
// months and loads its file into the check list, and command 115, which
// offers to save the open month first.
//
// Does not: repaint the register itself (the frame's ShowMonth does), or
// reset NewMonthData: the dialog opens on the month chosen last.
#pragma once

#include "platform/dialog.h"

class QFWindow;

class NewMonthDialog : public Dialog {
 public:
  explicit NewMonthDialog(Window* parent);
  // A chosen month's file could not be loaded whole: the check list is
  // empty and MonthPath names that file until the command puts the month
  // open before it back.
  bool LoadFailed = false;
  // The New Month command's load first offers the chosen month's conflict
  // copies (Open has offered every file's already).
  bool OfferCopies = false;

 private:
  void LoadMonth();
};

// The month (0 to 12) that NewMonthData selects.
int ChosenMonth();

void NewMonthCommand(QFWindow* frame);

// Tells the user that the file at path is not a month (its count line,
// countText as read, is not a number), and what came of it (outcome).
void ReportNotAMonth(HWND owner, const char* path, const char* countText, const char* outcome);
