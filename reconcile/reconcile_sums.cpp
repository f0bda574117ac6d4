/*
 * Totals the uncleared entries and derives the report's figures, all in cents. Each AddOutstanding
 * overload reduces its input for the next: a record to three texts, the texts to two booleans and
 * cents, and the last one picks the sum. SumOutstanding feeds records from the month files into
 * the first.
 */
#include "reconcile/reconcile_sums.h"

#include <cstdio>

#include "data/check_list.h"
#include "data/money.h"
#include "data/month_file_pass.h"

namespace {

// An entry the bank has not yet cleared: the one rule for the sums and the
// pass's test.
bool NotYetCleared(const char* flag) { return flag[0] == '0'; }

}  // namespace

void AddOutstanding(OutstandingTotals& totals, const MonthFileRecord& record) {
  AddOutstanding(totals, record.Flag, record.Number, record.Amount);
}

void AddOutstanding(OutstandingTotals& totals, const char* flag, const char* number, const char* amount) {
  // Tested before the conversion, so the amount text of a cleared entry is not parsed.
  if (!NotYetCleared(flag)) return;
  AddOutstanding(totals, true, IsDeposit(number), AmountToCents(amount));
}

void AddOutstanding(OutstandingTotals& totals, bool outstanding, bool deposit, std::int32_t cents) {
  if (!outstanding) return;
  std::int32_t& sum = deposit ? totals.Deposits : totals.Checks;
  sum = CentsPlus(sum, cents);
}

OutstandingTotals SumOutstanding(HWND owner) {
  OutstandingTotals totals;
  MonthPassOptions options;
  options.Owner = owner;
  // The same test that AddOutstanding repeats, so the filter does not change the totals.
  options.Match = [](const MonthFileRecord& record) { return NotYetCleared(record.Flag); };
  ForEachMonthRecord(options, [&](const MonthFileRecord& record) {
    AddOutstanding(totals, record);
    return true;
  });
  return totals;
}

ReconcileFigures FiguresOf(std::int32_t endingBalance, const OutstandingTotals& totals, std::int32_t balance) {
  ReconcileFigures f;
  f.EndingBalance = endingBalance;
  f.OutstandingChecks = totals.Checks;
  f.Subtotal = CentsMinus(endingBalance, totals.Checks);
  f.OutstandingDeposits = totals.Deposits;
  f.ShouldBe = CentsPlus(f.Subtotal, totals.Deposits);
  f.Balance = balance;
  f.Difference = CentsMinus(f.ShouldBe, balance);
  return f;
}

void FormatReportAmount(std::int32_t cents, char* out) {
  const long long value = cents;  // the most negative value has no 32-bit magnitude
  const char* sign = value < 0 ? "-" : "";
  const long long magnitude = value < 0 ? -value : value;
  // The sign is written apart from the digits because -5 / 100 is 0 and would lose it: -5 gives
  // "-0.05".
  std::snprintf(out, ReportAmountSize, "%s%lld.%02lld", sign, magnitude / 100, magnitude % 100);
}
