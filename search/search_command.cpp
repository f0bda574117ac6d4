/*
 * Sets SearchData to its defaults on each call, then lends it to a modal SearchDialog.
 */
#include "search/search_command.h"

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "search/search_dialog.h"
#include "search/search_parameters.h"

void SearchCommand(Window* frame) {
  SetSearchDefaults(SearchData);
  SearchDialog dialog(frame);
  dialog.TransferBuffer = &SearchData;
  TheApp->ExecDialog(&dialog);
}
