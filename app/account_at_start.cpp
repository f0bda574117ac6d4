// Start-up with an account path: the frame's Open, with the path in place
// of the person at the file dialog.
#include "app/account_at_start.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/qf_window.h"
#include "data/open_account_state.h"
#include "platform/dialog.h"
#include "platform/services.h"
#include "statement/import_statement_command.h"

QFAppWithAccount::QFAppWithAccount(std::string path) : path_(std::move(path)) {}

void QFAppWithAccount::InitInstance() {
  QFApp::InitInstance();
  auto* frame = dynamic_cast<QFWindow*>(MainWindow);
  if (frame && IsWindow(frame->HWindow)) OpenAccountAtStart(*frame, path_.c_str());
}

void OpenAccountAtStart(QFWindow& frame, const char* hostPath) {
  std::strcpy(AccountPath, "*.QFN");
  FileOpenDialog files(&frame, AccountPath, sizeof AccountPath);
  std::string problem;
  if (!AnswerFileDialog(files, hostPath, problem)) {
    // The refused path as the user typed it, whatever its characters.
    MessageBoxUtf8(frame.HWindow, problem.c_str(), "Open", MB_ICONEXCLAMATION);
    return;
  }
  frame.OpenAccountAtPath();
}

QFAppWithStatement::QFAppWithStatement(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  path_ = error ? path : absolute.string();
}

void QFAppWithStatement::InitInstance() {
  QFApp::InitInstance();
  auto* frame = dynamic_cast<QFWindow*>(MainWindow);
  if (!frame || !IsWindow(frame->HWindow)) return;
  frame->OpenAccount();
  if (AccountOpen) ImportStatementFile(frame, path_.c_str());
}
