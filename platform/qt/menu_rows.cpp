#include "platform/qt/menu_rows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace platform {
namespace {

// A row's bar: its style option for a title, which the toolkit keeps
// to the bar itself.
class RowBar : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;
  // Measures the text alone, then lets the style add its own padding for a menu bar item, so the
  // result follows the current style and font.
  int TitleWidth(QAction* title) const {
    QStyleOptionMenuItem option;
    initStyleOption(&option, title);
    const QSize text = style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, true, title->text()).size();
    return style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this).width();
  }
};

}  // namespace

MenuRows::MenuRows(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // Made at once because measuring, hints and AddMenu all use bars_.front(), even before there is
  // a title.
  Bar(0);
  shown_ = 1;
}

// Creates bars up to the row asked for and never removes any. They are children of this widget,
// which deletes them. Each stays inside the window, as a native menu bar could not be stacked in
// rows.
QMenuBar* MenuRows::Bar(std::size_t row) {
  while (bars_.size() <= row) {
    auto* bar = new RowBar(this);
    bar->setNativeMenuBar(false);
    bars_.push_back(bar);
  }
  return bars_[row];
}

void MenuRows::AddMenu(QMenu* menu) {
  titles_.push_back(menu->menuAction());
  // Every title joins the first bar, and Reflow moves it to its proper row. Before the widget has
  // a width there is nothing to wrap against, so that waits for the first resize.
  bars_.front()->addMenu(menu);
  menu->installEventFilter(this);
  if (width() > 0) Reflow(width());
}

// The cast holds because Bar is where bars are made, and it makes RowBar objects.
int MenuRows::TitleWidth(QAction* title) const { return static_cast<RowBar*>(bars_.front())->TitleWidth(title); }

int MenuRows::RowWidth(int titles) const {
  const QStyle* style = bars_.front()->style();
  const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bars_.front());
  const int margins = 2 * (style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bars_.front()) +
                           style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bars_.front()));
  // The bar leaves its spacing before the first title and after each, and
  // a pixel or two more than it measures keeps it from folding.
  constexpr int kSlack = 2;
  // The width a row needs besides its titles. With spacing 4, horizontal margin 2 and panel width
  // 1, three titles need 6 + 4 * 4 + 2 = 24 pixels.
  return margins + spacing * (titles + 1) + kSlack;
}

// Titles fill a row from the left; the first that does not fit begins the
// next. A title wider than the whole frame has a row of its own.
std::vector<std::vector<QAction*>> MenuRows::Wrap(int width) const {
  // Starts with one empty row, so a bar without visible titles still counts as one row high.
  std::vector<std::vector<QAction*>> rows(1);
  int used = 0;
  for (QAction* title : titles_) {
    if (!title->isVisible()) continue;
    const int w = TitleWidth(title);
    const int count = static_cast<int>(rows.back().size());
    // If RowWidth gives 2 and the width is 100, titles of 40 and 50 share a row (92), while a
    // third of 30 would make 122 and starts the next. The count test keeps an overlong first title
    // from leaving an empty row before it.
    if (count > 0 && RowWidth(count + 1) + used + w > width) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(title);
    used += w;
  }
  return rows;
}

int MenuRows::RowsFor(int width) const { return static_cast<int>(Wrap(width).size()); }

int MenuRows::heightForWidth(int width) const { return RowsFor(width) * bars_.front()->sizeHint().height(); }

QSize MenuRows::sizeHint() const {
  int wide = RowWidth(static_cast<int>(titles_.size()));
  for (QAction* title : titles_) wide += TitleWidth(title);
  return QSize(wide, bars_.front()->sizeHint().height());
}

QSize MenuRows::minimumSizeHint() const {
  int widest = 0;
  for (QAction* title : titles_) widest = std::max(widest, TitleWidth(title));
  // Room for the widest title alone in a row. The smaller value is taken because without titles
  // RowWidth(1) can exceed the one-row hint.
  return QSize(std::min(widest + RowWidth(1), sizeHint().width()), bars_.front()->sizeHint().height());
}

std::vector<QMenuBar*> MenuRows::Rows() const {
  return std::vector<QMenuBar*>(bars_.begin(), bars_.begin() + shown_);
}

QAction* MenuRows::AcrossRows(QAction* title, int step) const {
  const auto rows = Rows();
  const int count = static_cast<int>(rows.size());
  if (count < 2) return nullptr;
  for (int r = 0; r < count; ++r) {
    const QList<QAction*> titles = rows[r]->actions();
    if (titles.isEmpty() || titles.indexOf(title) < 0) continue;
    // Inside a row the menu bar itself steps to the neighbour, so only the title at the row's end
    // is handled here.
    if (title != (step > 0 ? titles.back() : titles.front())) return nullptr;
    // Adding count keeps the index from going negative: from row 0 of 3 with step -1, (0 - 1 + 3)
    // % 3 gives row 2.
    const QList<QAction*> next = rows[(r + step + count) % count]->actions();
    if (next.isEmpty()) return nullptr;
    return step > 0 ? next.front() : next.back();
  }
  return nullptr;
}

// A screen reader's bridge holds each key until the reader has seen it and
// then hands it back: the Alt of Alt+F comes back after F opened the menu,
// and the menu takes it for an Alt pressed to close it. An Alt handed back
// to a menu opened with Alt held, before Alt came up, is that late one.
bool MenuRows::LateAlt(QMenu* menu, QEvent* event) {
  if (event->type() == QEvent::Show) {
    openedWithAlt_ = (QGuiApplication::keyboardModifiers() & Qt::AltModifier) ? menu : nullptr;
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Alt || openedWithAlt_ != menu) return false;
  if (event->type() == QEvent::KeyRelease) {
    openedWithAlt_ = nullptr;
    return false;
  }
  return !event->spontaneous();
}

bool MenuRows::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu && LateAlt(menu, event)) return true;
  if (!menu || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int step = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
  if (step == 0 || (key->modifiers() & ~Qt::KeypadModifier)) return false;
  // Right on an item with a pop-up of its own opens that one.
  if (step > 0 && menu->activeAction() && menu->activeAction()->menu()) return false;
  QAction* next = AcrossRows(menu->menuAction(), step);
  if (!next) return false;
  for (QMenuBar* bar : Rows()) {
    if (!bar->actions().contains(next)) continue;
    menu->hide();
    bar->setActiveAction(next);
    return true;
  }
  return false;
}

void MenuRows::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Reflow(event->size().width());
}

void MenuRows::Reflow(int width) {
  const auto rows = Wrap(width);
  const int height = bars_.front()->sizeHint().height();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    QMenuBar* bar = Bar(r);
    // Only the titles that moved change bars, in their order.
    const QList<QAction*> now = bar->actions();
    // Rows that already hold the right titles are left alone, so an ordinary resize only sets
    // geometry.
    if (now != QList<QAction*>(rows[r].begin(), rows[r].end())) {
      for (QAction* title : now) bar->removeAction(title);
      for (QAction* title : rows[r]) {
        // Qt lets an action belong to several widgets at once, so without this removal a moved
        // title would show in both rows.
        for (QMenuBar* other : bars_)
          if (other != bar) other->removeAction(title);
        bar->addAction(title);
      }
    }
    bar->setGeometry(0, static_cast<int>(r) * height, width, height);
    bar->show();
  }
  // Surplus bars are emptied and hidden but kept for when the frame narrows again.
  for (std::size_t r = rows.size(); r < bars_.size(); ++r) {
    for (QAction* title : bars_[r]->actions()) bars_[r]->removeAction(title);
    bars_[r]->hide();
  }
  if (shown_ != static_cast<int>(rows.size())) {
    shown_ = static_cast<int>(rows.size());
    // Needed only when the height changes; it makes the parent layout ask for the new height.
    updateGeometry();
  }
}

}  // namespace platform
