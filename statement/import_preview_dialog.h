// Dialog 180, "Import Statement": the preview. The statement in a line
// (101), the table of its lines and the entries (102: a match ticked to be
// marked, a line with no entry offered for adding, unticked), the
// reconciliation as the import would leave it (103). Yes (1) takes the
// ticks as they are; No (2) changes nothing.
//
// Does not: change the account (import_statement_command.cpp commits the
// choice once the dialog has closed).
#pragma once

#include <vector>

#include "platform/dialog.h"
#include "statement/import_preview.h"

inline constexpr int PreviewDialogId = 180;
inline constexpr int PreviewHeadingId = 101;
inline constexpr int PreviewTableId = 102;
inline constexpr int PreviewReconciliationId = 103;

class ImportPreviewDialog : public Dialog {
 public:
  ImportPreviewDialog(Window* parent, ImportWork& work);
  void SetupWindow() override;
  void Ok() override;

  std::vector<PreviewRow> Rows;
  ImportChoice Chosen;  // once Yes ended it

 private:
  ImportWork& work_;
};
