#include "platform/qt/file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/native_window.h"

namespace platform {
namespace {

QString BufferText(const FileOpenDialog& dialog) {
  if (!dialog.PathBuffer || dialog.BufferSize == 0) return QString();
  return FromAnsi(std::string_view(dialog.PathBuffer, strnlen(dialog.PathBuffer, dialog.BufferSize)));
}

QWidget* OwnerWidget(const FileOpenDialog& dialog) {
  NativeWindow* owner = dialog.Parent ? dialog.Parent->HWindow : nullptr;
  return NativeWindow::IsLive(owner) && owner->widget ? owner->widget->window() : nullptr;
}

void Finish(FileOpenDialog& dialog, int result) {
  dialog.Result = result;
  dialog.Ended = true;
}

// Qt's file dialog stores its history and view in the user's settings when
// it closes; Quillfen keeps no settings. The user's settings are placed
// under /dev/null, a file, so no folder for them can be made there and
// nothing is ever written (nor read).
void KeepNoSettings() {
  static const bool kept = [] {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    return true;
  }();
  (void)kept;
}

}  // namespace

QString FileDialogFilter(const FileOpenDialog& dialog) {
  QString pattern = BufferText(dialog).replace(u'\\', u'/').section(u'/', -1);
  return pattern.isEmpty() ? QStringLiteral("*") : pattern;
}

bool StoreChosenFile(FileOpenDialog& dialog, const QString& path, QString* problem) {
  QString full = QDir::cleanPath(QFileInfo(QString(path).replace(u'\\', u'/')).absoluteFilePath());
  QString lower = full.toLower();
  if (!FitsAnsi(lower)) {
    if (problem) *problem = QStringLiteral("The path %1 holds characters that cannot be used.").arg(full);
    return false;
  }
  std::string bytes = ToAnsi(lower);
  if (!dialog.PathBuffer || bytes.size() + 1 > dialog.BufferSize) {
    if (problem) *problem = QStringLiteral("The path %1 is too long.").arg(full);
    return false;
  }
  std::memcpy(dialog.PathBuffer, bytes.c_str(), bytes.size() + 1);
  QString directory = QFileInfo(full).absolutePath();
  // A directory that does not exist leaves the current directory as it is.
  [[maybe_unused]] int changed = ::chdir(QFile::encodeName(directory).constData());
  return true;
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileOpenDialog& dialog) {
  KeepNoSettings();
  auto files = std::make_unique<QFileDialog>(OwnerWidget(dialog), QStringLiteral("Open"), QDir::currentPath());
  files->setOption(QFileDialog::DontUseNativeDialog);
  // Any name may be typed: a missing file is the caller's to report.
  files->setFileMode(QFileDialog::AnyFile);
  files->setAcceptMode(QFileDialog::AcceptOpen);
  files->setFilter(files->filter() & ~QDir::CaseSensitive);
  files->setNameFilter(FileDialogFilter(dialog));
  return files;
}

int RunFileOpenDialog(FileOpenDialog& dialog) {
  auto files = MakeFileDialog(dialog);
  while (files->exec() == QDialog::Accepted && !files->selectedFiles().isEmpty()) {
    QString problem;
    if (StoreChosenFile(dialog, files->selectedFiles().front(), &problem)) {
      Finish(dialog, IDOK);
      return IDOK;
    }
    QMessageBox::warning(files.get(), QStringLiteral("Open"), problem);
  }
  Finish(dialog, IDCANCEL);
  return IDCANCEL;
}

}  // namespace platform
