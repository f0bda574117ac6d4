// The frame's menu bar as the designed one behaves: the menu titles stand
// in a row from the left, and when the frame is too narrow for them they
// wrap onto a second row (and more), never folding into an overflow button.
// Each row is a menu bar of its own, so a title keeps every behaviour of
// the toolkit's (its mnemonic, the pop-up, hovering from title to title).
// The frame's layout asks it for its height at the frame's width, so the
// client area below moves down by every row added. Internal to the
// platform.
//
// With a pop-up open, Right on the last title of a row goes on to the first
// of the next row and Left on the first back to the last of the row before
// (round the rows), as the keyboard goes through one bar.
//
// A pop-up its mnemonic opened stays open when a screen reader hands the
// Alt of that mnemonic back late.
//
// Does not: build the menus (Menu does).
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace platform {

class MenuRows : public QWidget {
 public:
  explicit MenuRows(QWidget* parent);
  void AddMenu(QMenu* menu);

  // The rows the titles take at a width, and the height they need there.
  int RowsFor(int width) const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The row bars in use, top to bottom.
  std::vector<QMenuBar*> Rows() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The titles' widths on a bar, and the bar's own margins.
  int TitleWidth(QAction* title) const;
  int RowWidth(int titles) const;
  std::vector<std::vector<QAction*>> Wrap(int width) const;
  void Reflow(int width);
  QMenuBar* Bar(std::size_t row);
  // The title step rows away from title when it ends its row that way
  // (step 1: the last of a row, -1: the first); nullptr otherwise.
  QAction* AcrossRows(QAction* title, int step) const;
  // True for the late Alt a screen reader hands back to a menu its
  // mnemonic opened (the menu would close on it).
  bool LateAlt(QMenu* menu, QEvent* event);

  std::vector<QAction*> titles_;
  std::vector<QMenuBar*> bars_;
  int shown_ = 0;  // rows in use
  QPointer<QMenu> openedWithAlt_;  // the pop-up shown while Alt was held, until Alt comes up
};

}  // namespace platform
