#include "platform/qt/file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/dialog.h"
#include "platform/host_path.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/kept_on_screen.h"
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

// The texts the file list shows at their widest: sizes as the list writes
// them up to just under a gigabyte, a text file's type, and times of change
// in the locale's short form on the 28th of every month at 23:58:58.
QStringList SizeSamples() {
  QLocale locale = QLocale::system();
  return {locale.formattedDataSize(1023), locale.formattedDataSize(1048565), locale.formattedDataSize(1073731823)};
}

QStringList TypeSamples() { return {QStringLiteral("plain text document"), QStringLiteral("empty document")}; }

QStringList DateSamples() {
  QLocale locale = QLocale::system();
  QStringList dates;
  for (int month = 1; month <= 12; ++month)
    dates << locale.toString(QDateTime(QDate(2026, month, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
  return dates;
}

// A column of the list at least as wide as its widest sample and its heading.
void WidenColumn(QTreeView& list, int column, const QStringList& samples) {
  QFontMetrics metrics(list.font());
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  int wanted = list.header()->sectionSizeHint(column);
  for (const QString& sample : samples) wanted = std::max(wanted, metrics.horizontalAdvance(sample) + 2 * margin + 1);
  if (list.header()->sectionSize(column) < wanted) list.header()->resizeSection(column, wanted);
}

// The dialog grows, about its middle and within the screen, until its list
// shows every column whole beside the side bar.
void GrowToColumns(QFileDialog& files, QTreeView& list) {
  int columns = 0;
  for (int c = 0; c < list.header()->count(); ++c)
    if (!list.header()->isSectionHidden(c)) columns += list.header()->sectionSize(c);
  const int bar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
  const int extra = columns + 2 * list.frameWidth() + bar - list.width();
  if (extra <= 0) return;
  // In frame coordinates: the window's border counts against the screen.
  const int border = files.frameGeometry().width() - files.geometry().width();
  QRect wider = files.frameGeometry().adjusted(-extra / 2, 0, extra - extra / 2, 0);
  if (QScreen* screen = files.screen()) {
    const QRect room = screen->availableGeometry();
    wider.setWidth(std::min(wider.width(), room.width()));
    wider.moveLeft(std::max(room.left(), std::min(wider.left(), room.right() + 1 - wider.width())));
  }
  files.resize(wider.width() - border, files.height());
  files.move(wider.topLeft());
}

// The dialog's frame centred over the owner's frame (the screen's middle
// without an owner), kept on the screen.
void CentreOverOwner(QFileDialog& files) {
  QWidget* owner = files.parentWidget() ? files.parentWidget()->window() : nullptr;
  QScreen* screen = owner ? owner->screen() : files.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  const QPoint centre = owner ? owner->frameGeometry().center() : room.center();
  QRect frame = files.frameGeometry();
  frame.moveCenter(centre);
  if (!room.isNull()) frame = KeptOnScreen(frame, room);
  files.move(frame.topLeft());
}

// The width the name column needs for the longest name listed under root.
int NameColumnWanted(const QTreeView& list, const QModelIndex& root) {
  QStyleOptionViewItem option;
  option.initFrom(&list);
  option.font = list.font();
  option.fontMetrics = QFontMetrics(list.font());
  const int icon = list.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list);
  option.decorationSize = list.iconSize().isValid() ? list.iconSize() : QSize(icon, icon);
  option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  const QAbstractItemModel* model = list.model();
  int wanted = list.header()->sectionSizeHint(0);
  for (int row = 0; row < model->rowCount(root); ++row) {
    const QModelIndex index = model->index(row, 0, root);
    wanted = std::max(wanted, list.itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  return wanted;
}

// Once the dialog is laid out (when it is shown) it is sized for its
// columns and placed over its owner; once a folder is listed, the name
// column takes the longest name, up to the list's whole width.
class FitToColumns : public QObject {
 public:
  FitToColumns(QFileDialog* files, QTreeView* list, QFileSystemModel* model)
      : QObject(files), files_(files), list_(list) {
    if (model) connect(model, &QFileSystemModel::directoryLoaded, this, [this] { FitNames(); });
  }

  // The dialog may still grow to the screen's width; the list with it.
  void FitNames() {
    if (!files_->isVisible()) return;
    int room = 0;
    if (QScreen* screen = files_->screen()) room = std::max(0, screen->availableGeometry().width() - files_->frameGeometry().width());
    const int wanted = std::min(NameColumnWanted(*list_, list_->rootIndex()), list_->viewport()->width() + room);
    if (list_->header()->sectionSize(0) >= wanted) return;
    list_->header()->resizeSection(0, wanted);
    GrowToColumns(*files_, *list_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != files_ || event->type() != QEvent::Show) return false;
    files_->removeEventFilter(this);
    GrowToColumns(*files_, *list_);
    CentreOverOwner(*files_);
    FitNames();
    return false;
  }

 private:
  QFileDialog* files_;
  QTreeView* list_;
};

// The list's name, size, type and date columns (in that order) wide enough
// for what they show, and the dialog for them.
void FitColumns(QFileDialog& files) {
  auto* list = files.findChild<QTreeView*>();
  if (!list || list->header()->count() < 4) return;
  WidenColumn(*list, 1, SizeSamples());
  WidenColumn(*list, 2, TypeSamples());
  WidenColumn(*list, 3, DateSamples());
  files.installEventFilter(new FitToColumns(&files, list, files.findChild<QFileSystemModel*>()));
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

// The designed dialog gives the path in lower case. Where the lower-case
// path would find another file than the one chosen (a name or folder beside
// it that differs only in case), or none, the chosen spelling is kept.
static QString ReturnedPath(const QString& full) {
  const QString lower = full.toLower();
  if (!FitsAnsi(lower)) return full;
  std::string chosen, lowered;
  const Lookup found = Resolve(HostPathFromAnsi(ToAnsi(full)), chosen);
  if (found == Lookup::Missing) return lower;  // a name not made yet: as designed
  if (found != Lookup::Found) return full;     // typed in a case several names match: refused as typed
  return Resolve(HostPathFromAnsi(ToAnsi(lower)), lowered) == Lookup::Found && lowered == chosen ? lower : full;
}

bool StoreChosenFile(FileOpenDialog& dialog, const QString& path, QString* problem) {
  QString full = QDir::cleanPath(QFileInfo(QString(path).replace(u'\\', u'/')).absoluteFilePath());
  if (!FitsAnsi(full)) {
    if (problem) *problem = QStringLiteral("The path %1 holds characters that cannot be used.").arg(full);
    return false;
  }
  std::string bytes = ToAnsi(ReturnedPath(full));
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
  FitColumns(*files);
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

bool AnswerFileDialog(FileOpenDialog& dialog, const char* hostPath, std::string& problem) {
  QString reason;
  if (!platform::StoreChosenFile(dialog, QFile::decodeName(hostPath ? hostPath : ""), &reason)) {
    problem = reason.toStdString();
    return false;
  }
  platform::Finish(dialog, IDOK);
  return true;
}
