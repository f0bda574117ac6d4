// What an import prints: the statement in one line with its account, what
// its reading went past, the table of matches (each ticked, to be ticked on
// a dry run, or already cleared), the statement lines with no entry, the
// lines it gives twice, the entries the statement does not show, the
// entries added for lines with none (and the lines that could not be),
// what was changed, and the reconciliation as Reconcile computes it,
// against the statement's ledger balance when there is one.
//
// Does not: change anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/account_year.h"
#include "cli/matching.h"
#include "cli/statement.h"
#include "cli/statement_additions.h"
#include "reconcile/reconcile_sums.h"

struct ImportSummary {
  const Statement& Bank;
  const AccountYear& Year;          // with the marks as they are now
  const Matching& Matched;
  std::vector<bool> AlreadyCleared;  // per match, before the import
  std::vector<int> ChangedMonths;
  bool DryRun = false;
  std::optional<std::int32_t> EndingBalance;
  std::string EndingSource;         // where the ending balance comes from
  std::vector<Addition> Added;      // the entries added (to add, on a dry run)
  // Lines asked to be added that cannot be, each with why.
  std::vector<std::pair<std::size_t, std::string>> NotAdded;
};

std::string ImportReport(const ImportSummary& summary);
// The report's first part: the statement in one line with its account and
// days, then a line for each thing its reading went past.
std::string StatementHeading(const Statement& statement);
// The report's line of what was changed ("Ticked 6 entries and added 1
// entry in months 0, 1, 2."), without its line ends.
std::string ChangesLine(const ImportSummary& summary);

// The reconciliation after the import: the sums of the entries left
// outstanding, the balance after the additions, and the figures against
// the ending balance when there is one.
struct ImportReconciliation {
  OutstandingTotals Totals;
  std::int32_t Balance = 0;
  std::optional<ReconcileFigures> Figures;
};
ImportReconciliation ReconciliationOf(const ImportSummary& summary);
