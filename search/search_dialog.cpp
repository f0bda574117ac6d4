/*
 * Collects the search parameters and runs the search from the dialog's OK. Ok transfers the edits,
 * has SearchData checked and passes the result to RunSearch, which hands SearchMonthFiles an
 * action that shows a match through ShowMatch. The action's answer goes back to the pass, where
 * false ends it.
 */
#include "search/search_dialog.h"

#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/services.h"
#include "platform/write_failure.h"
#include "search/match_view.h"
#include "search/search_pass.h"

namespace {

struct EditBinding {
  int id;
  int size;
};
// In the order of SearchData's fields.
constexpr EditBinding SearchEdits[] = {{100, 3}, {102, 3}, {104, 5}, {106, 5},
                                       {108, 9}, {110, 9}, {112, 31}, {114, 31}};

// Saves the open month when it has unsaved changes; false (after the
// message) when that fails.
bool SaveOpenMonth(HWND owner) {
  if (MonthSaved || SaveMonthAndAccount(MonthPath, MonthHandle)) return true;
  MessageBox(owner, platform::WithWriteFailureReason("Error").c_str(), "File save error!", MB_ICONEXCLAMATION);
  return false;
}

void RunSearch(Dialog& dialog, const SearchParameters& p) {
  // The pass reads month files, so unsaved changes must be written first or the search would miss
  // them; when that fails nothing is searched.
  if (!SaveOpenMonth(dialog.HWindow)) return;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SearchMonthFiles(p, dialog.HWindow, [&](const MonthFileRecord& match) {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    const bool goOn = ShowMatch(&dialog, match);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return goOn;
  });
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace

SearchDialog::SearchDialog(Window* parent) : Dialog(parent, 150) {
  for (const EditBinding& e : SearchEdits) new Edit(this, e.id, e.size);
}

void SearchDialog::Ok() {
  TransferData(TF_GETDATA);
  SearchParameters p;
  if (!ReadSearchParameters(SearchData, p)) {
    MessageBox(HWindow, "Parameters no Good!", "Error", MB_ICONEXCLAMATION);
    // Returns without Dialog::Ok, so the dialog stays open for another try.
    return;
  }
  RunSearch(*this, p);
  Dialog::Ok();
}
