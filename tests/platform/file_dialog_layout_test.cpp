// Where Qt's file dialog opens and how its list shows long names: centred
// over the frame that opens it, and the Name column as wide as the longest
// name listed (up to the list's width), so a name of 39 or 50 characters
// shows whole, not cut in its middle. Read from the list's own pixels.
#include <QApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <cstring>

#include "platform/qt/file_dialog.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::TempDir;
using platform::test::WriteFileBytes;

void WaitForListing(QFileDialog& files, const QString& directory) {
  auto* model = files.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  QEventLoop loop;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // never wait for ever
  if (model->rowCount(model->index(directory)) == 0) loop.exec();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The rightmost dark pixel of the list's row showing name, in list pixels.
int InkEnd(QTreeView& list, const QString& name) {
  const QModelIndexList found =
      list.model()->match(list.model()->index(0, 0, list.rootIndex()), Qt::DisplayRole, name, 1, Qt::MatchExactly);
  if (found.isEmpty()) return -1;
  list.scrollTo(found.front());
  QApplication::processEvents();
  const QRect row = list.visualRect(found.front());
  const QImage image = list.viewport()->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  int end = -1;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = 0; x < list.viewport()->width(); ++x)
      if (qGray(image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio))) < 110) end = std::max(end, x);
  return end;
}

using FileDialogLayout = WindowTest;

TEST_F(FileDialogLayout, LongNamesShowWholeAndTheDialogIsCentredOverTheFrame) {
  TempDir dir;
  const QString name39 = QStringLiteral("Household-budget-for-the-year-2026x.qfn");
  const QString name50 = QStringLiteral("Household-budget-of-Jane-and-John-Doe-for-2026.qfn");
  ASSERT_EQ(name39.size(), 39);
  ASSERT_EQ(name50.size(), 50);
  for (const QString& name : {name39, name50, QStringLiteral("a.qfn")}) WriteFileBytes(dir.File(name.toStdString()), "x");
  MoveWindow(app->frame->HWindow, 60, 100, 500, 400, TRUE);
  char path[PathBufferSize] = "*.QFN";
  FileOpenDialog dialog(app->frame, path, sizeof path);
  auto files = platform::MakeFileDialog(dialog);
  files->show();
  WaitForListing(*files, QString::fromStdString(dir.Path()));
  auto* list = files->findChild<QTreeView*>();
  ASSERT_NE(list, nullptr);

  // Centred over the frame in each direction, unless the screen's edge
  // holds it back.
  const QPoint frameCentre = files->parentWidget()->window()->frameGeometry().center();
  const QRect screen = files->screen()->availableGeometry(), placed = files->frameGeometry();
  EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  EXPECT_TRUE(std::abs(placed.center().x() - frameCentre.x()) <= 1 || placed.left() == screen.left() ||
              placed.right() == screen.right())
      << placed.center().x() << " " << frameCentre.x();
  EXPECT_TRUE(std::abs(placed.center().y() - frameCentre.y()) <= 1 || placed.top() == screen.top() ||
              placed.bottom() == screen.bottom())
      << placed.center().y() << " " << frameCentre.y();

  const QFontMetrics metrics(list->font());
  const int iconAndMargins = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
  for (const QString& name : {name39, name50}) {
    SCOPED_TRACE(name.toStdString());
    const int text = metrics.horizontalAdvance(name);
    EXPECT_GE(list->header()->sectionSize(0), text + iconAndMargins);
    // The whole name is drawn: its ink reaches as far as its text does.
    EXPECT_GE(InkEnd(*list, name), text + iconAndMargins - 4);
  }
  EXPECT_LE(list->header()->sectionSize(0), list->viewport()->width());
}

// A name longer than the list is wide: the dialog grows to the screen's
// width and the name column takes the list's whole width, no more.
TEST_F(FileDialogLayout, TheNameColumnGrowsNoWiderThanTheList) {
  TempDir dir;
  WriteFileBytes(dir.File(std::string(200, 'n') + ".qfn"), "x");
  char path[PathBufferSize] = "*.QFN";
  FileOpenDialog dialog(app->frame, path, sizeof path);
  auto files = platform::MakeFileDialog(dialog);
  files->show();
  WaitForListing(*files, QString::fromStdString(dir.Path()));
  auto* list = files->findChild<QTreeView*>();
  ASSERT_NE(list, nullptr);
  EXPECT_NEAR(list->header()->sectionSize(0), list->viewport()->width(), 2);
  EXPECT_EQ(files->frameGeometry().width(), files->screen()->availableGeometry().width());
}

}  // namespace
}  // namespace window_test
