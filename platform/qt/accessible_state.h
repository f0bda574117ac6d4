// What a client window has told assistive technology (platform/accessible.h):
// its rows and current row, its drawn texts, and the cell interfaces made
// for the rows read so far. Kept as a child object of the client widget, so
// that it goes with the window. Internal to the platform.
//
// Does not: make the window's own interface (accessible_factory.cpp), or
// send anything while no assistive technology listens.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QRect>
#include <QString>
#include <unordered_map>
#include <vector>

#include "platform/accessible.h"

class Scroller;

namespace platform {

class ClientWidget;

class AccessibleState : public QObject {
 public:
  explicit AccessibleState(ClientWidget* client);
  ~AccessibleState() override;

  // The state of a client widget (nullptr when it was never told anything).
  static AccessibleState* Of(const QWidget* client);
  // The state of a window's client widget, made on first use; nullptr for
  // a handle that is no painted window.
  static AccessibleState* For(HWND wnd);

  ClientWidget* Client() const;
  Scroller* ViewScroller() const;
  // Rows of the list scrolled off the top, and full rows in view.
  long FirstVisible() const;
  long RowsInView() const;
  // Whether the row is shown (a view shows one row at the least).
  bool InView(long row) const;
  // The pixel rectangle of a cell in the client widget (row -1: heading).
  QRect CellRect(long row, int column) const;

  // The interface of a cell (row -1: the column's heading), made when first
  // asked for and kept until the rows change.
  QAccessibleInterface* Cell(long row, int column);
  QAccessibleInterface* CachedCell(long row, int column) const;
  void DropCells();
  std::size_t CellsMade() const { return cells_.size(); }

  // The window has the keyboard, as the window code keeps it (which does
  // not wait for the desktop to activate the frame).
  bool HasKeyboard() const;

  // Moves the current row (clamped to the rows), scrolls it into view and
  // speaks it; with speak false it only moves.
  void MoveCurrent(long row, bool speak = true);
  void SpeakCurrent();

  struct Text {
    int id;
    QString text;
    QRect where;
    AccessibleTextKind kind;
    QAccessible::Id iface = 0;
    QAccessible::Id announcement = 0;  // a status's notification
  };

  AccessibleRows* rows = nullptr;
  long current = -1;
  std::vector<Text> texts;

 private:
  std::unordered_map<long long, QAccessible::Id> cells_;
};

// The keys of a table window (arrows, page keys, Home, End); true when the
// key was one.
bool AccessibleTableKey(ClientWidget* client, int key, Qt::KeyboardModifiers mods);
// Enter while an assistive technology listens and the focused window is a
// table with a current row: that row is activated. True when it was.
bool AccessibleEnter(int key, Qt::KeyboardModifiers mods);
// A double-click at y in a table window: the row under it becomes current.
void AccessibleRowClicked(ClientWidget* client, int y);
// The view of a window moved: a current row scrolled out of view becomes
// the first visible row.
void AccessibleViewMoved(HWND wnd);
// Registers the interfaces of our windows and controls with the toolkit.
void InstallAccessibleFactory();

// True while an assistive technology listens (the toolkit's bridge is
// active) or a test records the events.
bool AccessibilityListening();
// Where the events go: to the toolkit's bridge, or (for tests, which run
// without one) to a recorder; nullptr gives them back to the toolkit.
using AccessibleEventSink = void (*)(QAccessibleEvent* event);
void SetAccessibleEventSink(AccessibleEventSink sink);

}  // namespace platform
