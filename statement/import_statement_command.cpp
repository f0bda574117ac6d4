#include "statement/import_statement_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "cli/csv_layout.h"
#include "cli/statement_file.h"
#include "cli/text.h"
#include "data/account_file.h"
#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/services.h"
#include "statement/csv_layout_choice.h"
#include "statement/csv_layout_dialog.h"
#include "statement/import_preview_dialog.h"

namespace {

constexpr const char kCaption[] = "Import Statement";
constexpr const char kFilter[] = "Statements (*.ofx *.qfx *.csv);;OFX (*.ofx);;QFX (*.qfx);;CSV (*.csv)";

// The profile's entry of the folder the last statement came from, where
// the next choice begins.
constexpr const char kFolderKey[] = "Folder";

// The open month saved, or its changes declined; false when the save failed.
bool SaveOrDecline(QFWindow* frame) {
  if (MonthSaved) return true;
  const int answer = MessageBox(frame->HWindow, "Save changes to current file?", "Save", MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES && !SaveMonthAndAccount(MonthPath, MonthHandle)) {
    MessageBox(frame->HWindow, "File save error!", "Error", MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void Refuse(QFWindow* frame, const std::string& utf8) {
  const std::string text = utf8 + (utf8.empty() || utf8.back() == '\n' ? "" : "\n") + "Nothing was changed.";
  MessageBoxUtf8(frame->HWindow, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The account and the open month as the files now hold them.
void ShowAsOnDisk(QFWindow* frame) {
  ReadAccountFile(frame->HWindow);
  SelectedCheck = nullptr;
  ClearCheckList();
  const HFILE file = MonthPath[0] ? _lopen(MonthPath, OF_READ) : HFILE_ERROR;
  if (file != HFILE_ERROR) {
    if (ReadMonthFile(file) != MonthLoad::Complete) ClearCheckList();
    _lclose(file);
  }
  MonthSaved = true;
  frame->ShowMonth(false);
  frame->DrawBalance();
}

void ImportChosenStatement(QFWindow* frame, const char* statementHostPath);

// The start of the statement file, as UTF-8; "" when it cannot be read
// (the import then says why).
std::string StatementHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return Utf8FromBytes(head);
}

// For a CSV statement, its layout as the user chooses it (the one chosen
// last for this account offered), remembered for the account; OFX needs
// none. False when the user cancels.
bool ChooseCsvLayout(QFWindow* frame, ImportOptions& options) {
  const std::string head = StatementHead(options.Statement);
  CsvPreset("us-signed", options.Layout);
  if (head.empty() || LooksLikeOfx(head)) return true;
  char remembered[512];
  GetProfileString(CsvLayoutSection, AccountPath, "", remembered, sizeof remembered);
  CsvLayoutChoice choice;
  if (!ReadChoiceText(remembered, choice)) choice = CsvLayoutChoice{};
  CsvLayoutDialog layout(frame, head);
  layout.Record = RecordOf(choice);
  if (TheApp->ExecDialog(&layout) != IDOK) return false;
  options.Kind = StatementKind::Csv;
  options.Layout = layout.Layout;
  // Forgetting it costs the user one choice next time; the import goes on.
  WriteProfileString(CsvLayoutSection, AccountPath, AnsiFromUtf8(ChoiceText(ChoiceOf(layout.Record))).c_str());
  return true;
}

}  // namespace

void ImportStatementCommand(QFWindow* frame) {
  if (!SaveOrDecline(frame)) return;
  char path[PathBufferSize];
  std::snprintf(path, sizeof path, "%s", kFilter);
  char folder[PathBufferSize];
  GetProfileString(CsvLayoutSection, kFolderKey, "", folder, sizeof folder);
  // A folder that is gone leaves the dialog where it is.
  if (folder[0]) [[maybe_unused]] int changed = ::chdir(platform::HostPathFromAnsi(folder).c_str());
  FileOpenDialog files(frame, path, sizeof path);
  if (TheApp->ExecDialog(&files) != IDOK) return;
  const std::string host = platform::ResolveIgnoringCase(platform::HostPathFromAnsi(path));
  const std::string chosenFolder = platform::AnsiFromHostPath(host.substr(0, host.find_last_of('/') + 1));
  WriteProfileString(CsvLayoutSection, kFolderKey, chosenFolder.c_str());
  ImportChosenStatement(frame, host.c_str());
}

void ImportStatementFile(QFWindow* frame, const char* statementHostPath) {
  if (SaveOrDecline(frame)) ImportChosenStatement(frame, statementHostPath);
}

namespace {

// The statement read and matched, the preview, and the choice committed.
void ImportChosenStatement(QFWindow* frame, const char* statementHostPath) {
  ImportOptions options;
  options.Account = platform::HostPathFromAnsi(AccountPath);
  options.Statement = statementHostPath;
  if (!ChooseCsvLayout(frame, options)) return;
  const YearReader readYear = [&](AccountYear& year, Problem& problem, const EntryFilter& keep) {
    return ReadAccountYear(options.Account, year, problem, keep);
  };
  ImportWork work;
  Problem problem;
  std::ostringstream err;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const int prepared = PrepareImport(options, readYear, work, problem, err);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (prepared != ExitDone) {
    Refuse(frame, prepared == ExitUsage ? err.str() : Describe(problem));
    return;
  }
  ImportPreviewDialog preview(frame, work);
  if (TheApp->ExecDialog(&preview) != IDOK) return;
  std::string summary;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const ImportOutcome outcome = CommitImportChoice(work, preview.Chosen, summary, problem);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (outcome == ImportOutcome::Refused) {
    Refuse(frame, Describe(problem));
    return;
  }
  if (outcome == ImportOutcome::Changed) ShowAsOnDisk(frame);
  MessageBox(frame->HWindow, summary.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
}

}  // namespace
