// The reconciliation's arithmetic, without windows: the outstanding (not
// cancelled) checks and deposits of the month files, and the report's seven
// figures from them, the ending balance and the account's balance. Reconcile
// and the companion command's import compute with this one code.
//
// Does not: show anything, change any file or global, or save the open
// month (the command does that first).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/month_file.h"
#include "platform/wintypes.h"

struct OutstandingTotals {
  std::int32_t Checks = 0;
  std::int32_t Deposits = 0;
};

// Adds one record of a month file: a flag "0" adds its amount to the
// deposits when its number is "9999", to the checks otherwise; any other
// flag adds nothing. Signed 32-bit sums that wrap rather than overflow.
void AddOutstanding(OutstandingTotals& totals, const MonthFileRecord& record);
// The same from the record's three lines that count: flag, number, amount.
void AddOutstanding(OutstandingTotals& totals, const char* flag, const char* number, const char* amount);
// The same from what those lines say: whether the flag is "0", whether the
// number is "9999" (IsDeposit), and the amount's cents (AmountToCents).
void AddOutstanding(OutstandingTotals& totals, bool outstanding, bool deposit, std::int32_t cents);

// Sums months 0 to 12 of the open account on disk; a month file that does
// not open gives "File open error!" / "Error" on owner and adds nothing.
OutstandingTotals SumOutstanding(HWND owner);

// The report's figures, top to bottom.
struct ReconcileFigures {
  std::int32_t EndingBalance = 0;
  std::int32_t OutstandingChecks = 0;
  std::int32_t Subtotal = 0;             // EndingBalance - OutstandingChecks
  std::int32_t OutstandingDeposits = 0;
  std::int32_t ShouldBe = 0;             // Subtotal + OutstandingDeposits
  std::int32_t Balance = 0;              // the account's balance
  std::int32_t Difference = 0;           // ShouldBe - Balance
};
ReconcileFigures FiguresOf(std::int32_t endingBalance, const OutstandingTotals& totals, std::int32_t balance);

// Room of one figure's text: at most 12 characters ("-21474836.48").
inline constexpr std::size_t ReportAmountSize = 13;
// Cents as dollars with a point and two decimals, a leading '-' when negative.
void FormatReportAmount(std::int32_t cents, char* out /* ReportAmountSize */);
