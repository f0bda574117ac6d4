/*
 * Shows the rows made from the import's work and, on Ok, turns the table's ticks into Chosen for
 * the caller to commit.
 */
#include "statement/import_preview_dialog.h"

#include "platform/table.h"

ImportPreviewDialog::ImportPreviewDialog(Window* parent, ImportWork& work)
    : Dialog(parent, PreviewDialogId), Rows(PreviewRows(work)), work_(work) {}

void ImportPreviewDialog::SetupWindow() {
  Dialog::SetupWindow();
  SetDlgItemText(HWindow, PreviewHeadingId, PreviewHeading(work_).c_str());
  SetDlgItemText(HWindow, PreviewReconciliationId, PreviewReconciliation(work_).c_str());
  SetTableColumns(HWindow, PreviewTableId, PreviewHeadings());
  // Added in the order of Rows, because Ok asks for each tick by the row's position there.
  for (const PreviewRow& row : Rows) AddTableRow(HWindow, PreviewTableId, row.Cells, row.Tick);
  FitTableColumns(HWindow, PreviewTableId);
}

void ImportPreviewDialog::Ok() {
  std::vector<bool> ticked;
  for (int i = 0; i < static_cast<int>(Rows.size()); ++i) ticked.push_back(TableRowTicked(HWindow, PreviewTableId, i));
  Chosen = ChoiceOf(Rows, ticked);
  EndDialog(IDOK);
}
