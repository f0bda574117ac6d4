// The printed register's texts: the heading, the rule and one entry line,
// and the page-break rule that places the lines down the page.
//
// Does not: talk to the printer beyond PrintText and NewPage.
#pragma once

#include <cstddef>

struct CheckRec;
struct MonthFileRecord;

inline constexpr char PrintHeading[] = "  NUM PAYEE                          AMOUNT   DATE     MEMO";
inline constexpr char PrintRule[] = "-----------------------------------------------------------------------";
inline constexpr int PrintLeftMargin = 10;
// Room of one entry line: the longest is 81 characters; fields longer than
// the layout's are never cut, so leave space for them.
inline constexpr std::size_t PrintLineSize = 128;

// Appends count single spaces to line (room PrintLineSize); nothing when
// count is 0 or less.
//
// Entry lines print a tab of a field as one blank.
void AppendSpaces(char* line, int count);

// An entry line of the open month (one-character marker).
void BuildWindowLine(const CheckRec& check, char* line /* PrintLineSize */);
// An entry line read from a month file (two-character marker).
void BuildRegisterLine(const MonthFileRecord& record, char* line /* PrintLineSize */);

// Where the next entry line goes, page after page.
class PrintedPage {
 public:
  // Prints the heading and the rule (first page only) and starts the lines.
  PrintedPage();
  // Prints the line at the current y, then moves down; a new page when the
  // next line would not end within the page height (PrintTextHeight below
  // its top).
  void PrintEntryLine(const char* line);

 private:
  int y_;
};
