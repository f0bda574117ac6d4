// The standard file-open dialog: Qt's own file dialog (not the desktop's),
// starting in the current directory with the filter the path buffer holds
// ("*.QFN"), matched without regard to case. On OK the chosen file's full
// path goes into the buffer in lower case and the file's directory becomes
// the process's current directory. A path the buffer cannot hold (too long,
// or with characters code page 1252 has not) is refused with a message and
// the dialog stays open. It opens centred over its owner's frame, wide
// enough to show the name, size, type and date columns of its list whole
// (the name column as wide as the longest name listed, up to the list's
// width), and writes no settings file (Qt's own
// dialog would keep its history in the user's settings). Internal to the
// platform.
#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

class FileOpenDialog;

namespace platform {

// The name pattern the dialog lists, from the buffer ("*" when it is empty).
QString FileDialogFilter(const FileOpenDialog& dialog);
// Stores a chosen path (absolute, or relative to the current directory) as
// the dialog's answer and makes its directory current. False, with the
// reason in problem, when the buffer cannot hold it; nothing then changes.
bool StoreChosenFile(FileOpenDialog& dialog, const QString& path, QString* problem);
// Qt's file dialog for the buffer's filter, in the current directory, its
// columns sized for what they show.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileOpenDialog& dialog);
// Runs Qt's file dialog; IDOK or IDCANCEL.
int RunFileOpenDialog(FileOpenDialog& dialog);

}  // namespace platform
