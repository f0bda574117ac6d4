/*
 * Fills CheckEntryData before the modal view takes it as transfer buffer; an ending other than
 * Cancel means go on.
 */
#include "search/match_view.h"

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "register/check_entry_dialog.h"
#include "register/check_entry_steps.h"

bool ShowMatch(Window* parent, const MonthFileRecord& match) {
  CopyAddressLines();
  CopyMatchToEntry(match);
  MatchViewDialog view(parent);
  view.TransferBuffer = &CheckEntryData;
  return TheApp->ExecDialog(&view) != IDCANCEL;
}
