#include "search/match_view.h"

#include <cstring>

#include "app/qf_app.h"
#include "data/money.h"
#include "data/open_account_state.h"
#include "register/check_entry_dialog.h"

namespace {

template <std::size_t N>
void CopyField(char (&to)[N], const char* from) {
  std::strncpy(to, from, N - 1);
  to[N - 1] = 0;
}

void FillCheckEntryData(const MonthFileRecord& match) {
  CopyField(CheckEntryData.NameLine, NameLine);
  CopyField(CheckEntryData.StreetLine, StreetLine);
  CopyField(CheckEntryData.CityLine, CityLine);
  CopyField(CheckEntryData.Payee, match.Payee);
  CopyField(CheckEntryData.Number, match.Number);
  CopyField(CheckEntryData.Date, match.Date);
  CopyField(CheckEntryData.Amount, match.Amount);
  CopyField(CheckEntryData.Memo, match.Memo);
  CheckEntryData.Cancelled = static_cast<WORD>(WholeNumber(match.Flag));
}

}  // namespace

bool ShowMatch(Window* parent, const MonthFileRecord& match) {
  FillCheckEntryData(match);
  MatchViewDialog view(parent);
  view.TransferBuffer = &CheckEntryData;
  return TheApp->ExecDialog(&view) != IDCANCEL;
}
