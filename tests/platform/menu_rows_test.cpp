// The frame's menu bar in a narrow frame: its titles wrap onto more rows in
// their order, none folds into an overflow button, and the client area
// (ribbons and register) moves down by the rows added; widened again, the
// titles stand in one row.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "platform/qt/client_widget.h"
#include "platform/qt/menu_rows.h"
#include "platform/qt/window_native.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

struct Bars {
  std::vector<std::vector<QString>> titles;  // per row
  int height = 0;                            // of one row
  int clientTop = 0;                         // the client area's top, in the frame
  bool folded = false;                       // some row shows its overflow button
  bool allInside = true;                     // every title lies within its row
};

Bars Read(HWND frameWnd) {
  Bars bars;
  auto* frame = dynamic_cast<platform::FrameWidget*>(frameWnd->widget.data());
  if (!frame || !frame->menus) return bars;
  for (QMenuBar* row : frame->menus->Rows()) {
    bars.titles.emplace_back();
    bars.height = row->height();
    for (QAction* title : row->actions()) {
      bars.titles.back().push_back(QString(title->text()).remove(u'&'));
      if (!row->rect().contains(row->actionGeometry(title))) bars.allInside = false;
    }
    for (QToolButton* button : row->findChildren<QToolButton*>())
      if (button->isVisible()) bars.folded = true;
  }
  QWidget* client = platform::ClientArea(frameWnd);
  bars.clientTop = client ? client->mapTo(frame, QPoint(0, 0)).y() : -1;
  return bars;
}

std::vector<QString> AllTitles(const Bars& bars) {
  std::vector<QString> all;
  for (const auto& row : bars.titles) all.insert(all.end(), row.begin(), row.end());
  return all;
}

TEST(MenuRows, ANarrowFrameWrapsTheMenuBarAndTheClientMovesDown) {
  Session s;
  s.Open();
  const std::vector<QString> titles = {"File", "Checks", "Utilities", "Options", "Help"};
  SetClientSize(s.frameWnd, 640, 400);
  const Bars wide = Read(s.frameWnd);
  ASSERT_EQ(wide.titles.size(), 1u);
  EXPECT_EQ(AllTitles(wide), titles);
  EXPECT_FALSE(wide.folded);

  SetClientSize(s.frameWnd, 120, 400);
  const Bars narrow = Read(s.frameWnd);
  EXPECT_GE(narrow.titles.size(), 2u);
  EXPECT_EQ(AllTitles(narrow), titles);
  EXPECT_FALSE(narrow.folded);
  EXPECT_TRUE(narrow.allInside);
  EXPECT_EQ(narrow.clientTop, wide.clientTop + static_cast<int>(narrow.titles.size() - 1) * narrow.height);
  // The ribbons and the register keep their places in the client area.
  const RECT ribbon = WindowRect(s.RibbonWnd());
  EXPECT_EQ(ribbon.left, -1);
  EXPECT_EQ(ribbon.top, -1);
  EXPECT_TRUE(ChooseMenu(175));  // a title on a later row still works
  EXPECT_FALSE(s.frame->BalanceShown);

  SetClientSize(s.frameWnd, 640, 400);
  const Bars again = Read(s.frameWnd);
  EXPECT_EQ(again.titles.size(), 1u);
  EXPECT_EQ(again.clientTop, wide.clientTop);
}

// The title whose pop-up is open now, or "".
QString OpenTitle() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu ? QString(menu->menuAction()->text()).remove(u'&') : QString();
}

void PressInPopup(Qt::Key key) {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(popup, &press);
  QApplication::processEvents();
}

// With a pop-up open, Right and Left go through the titles of every row in
// their order and round, as through one bar.
TEST(MenuRows, ArrowKeysGoFromRowToRow) {
  Session s;
  SetClientSize(s.frameWnd, 120, 400);
  auto* frame = dynamic_cast<platform::FrameWidget*>(s.frameWnd->widget.data());
  ASSERT_NE(frame, nullptr);
  const std::vector<QMenuBar*> rows = frame->menus->Rows();
  ASSERT_GE(rows.size(), 2u);
  std::vector<QString> order;
  for (QMenuBar* row : rows)
    for (QAction* title : row->actions()) order.push_back(QString(title->text()).remove(u'&'));
  rows.front()->setActiveAction(rows.front()->actions().front());
  QApplication::processEvents();
  ASSERT_EQ(OpenTitle(), order.front());
  for (std::size_t i = 1; i <= order.size(); ++i) {
    PressInPopup(Qt::Key_Right);
    EXPECT_EQ(OpenTitle(), order[i % order.size()]) << i;
  }
  for (std::size_t i = order.size(); i-- > 0;) {
    PressInPopup(Qt::Key_Left);
    EXPECT_EQ(OpenTitle(), order[i]) << i;
  }
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace
}  // namespace qftest
