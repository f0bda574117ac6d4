// The state behind platform/accessible.h, the current row and its keys, and
// the events that tell assistive technology what changed.
#include "platform/qt/accessible_state.h"

#include <QAccessibleEvent>
#include <algorithm>

#include "platform/qt/accessible_table.h"
#include "platform/qt/client_widget.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

namespace platform {
namespace {

// Headings are row -1, so one is added to keep keys non-negative: heading column 2 gets key 2, and
// row 0 column 2 gets 4098. Keys stay distinct as long as column numbers are below 4096.
long long CellKey(long row, int column) { return (static_cast<long long>(row) + 1) * 4096 + column; }

AccessibleEventSink eventSink = nullptr;

// An event whose interface does not resolve is dropped, so neither receiver gets one without a
// subject. The event lives on the caller's stack: a sink must copy what it wants to keep.
void Send(QAccessibleEvent& event) {
  if (!event.accessibleInterface()) return;
  if (eventSink)
    eventSink(&event);
  else
    QAccessible::updateAccessibility(&event);
}

// A null interface is ignored, so callers can pass the result of Cell or of an id lookup
// unchecked.
void SendAbout(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!iface) return;
  QAccessibleEvent event(iface, type);
  Send(event);
}

// Only looks up, unlike For: asking about a window that was never given rows or texts creates no
// state.
AccessibleState* StateOf(HWND wnd) {
  WindowNative* w = AsWindowNative(wnd);
  return w && w->client ? AccessibleState::Of(w->client) : nullptr;
}

}  // namespace

AccessibleState::AccessibleState(ClientWidget* client) : QObject(client) {}

// Registered interfaces belong to the toolkit's cache, which does not know when this state goes,
// so they are released here by id. An id of 0 means none was made.
AccessibleState::~AccessibleState() {
  DropCells();
  for (const Text& t : texts) {
    if (t.announcement) QAccessible::deleteAccessibleInterface(t.announcement);
    if (t.iface) QAccessible::deleteAccessibleInterface(t.iface);
  }
}

// The class has no meta-object of its own (findChild would take any
// QObject child for it), so the children are looked at one by one.
AccessibleState* AccessibleState::Of(const QWidget* client) {
  if (!client) return nullptr;
  for (QObject* child : client->children())
    if (auto* state = dynamic_cast<AccessibleState*>(child)) return state;
  return nullptr;
}

AccessibleState* AccessibleState::For(HWND wnd) {
  WindowNative* w = AsWindowNative(wnd);
  if (!w || !w->client) return nullptr;
  if (AccessibleState* s = Of(w->client)) return s;
  return new AccessibleState(w->client);
}

ClientWidget* AccessibleState::Client() const { return static_cast<ClientWidget*>(parent()); }

// Liveness is asked before the owner's object is read. Without a scroller, FirstVisible takes the
// view as unscrolled and CellRect takes a row as one pixel high.
Scroller* AccessibleState::ViewScroller() const {
  WindowNative* owner = Client()->owner;
  return owner && NativeWindow::IsLive(owner) && owner->object ? owner->object->AttachedScroller : nullptr;
}

bool AccessibleState::HasKeyboard() const {
  WindowNative* owner = Client()->owner;
  return owner && FocusRecord() == owner;
}

long AccessibleState::FirstVisible() const {
  Scroller* s = ViewScroller();
  return s ? s->YPos : 0;
}

// Counts whole rows only: a height of 105 with a unit of 20 gives 5. A view lower than one row
// gives 0, which is why InView and MoveCurrent raise the result to 1.
long AccessibleState::RowsInView() const {
  Scroller* s = ViewScroller();
  int unit = s && s->YUnit > 0 ? s->YUnit : 1;
  return Client()->height() / unit;
}

bool AccessibleState::InView(long row) const {
  const long first = FirstVisible();
  return row >= first && row < first + std::max(1L, RowsInView());
}

QRect AccessibleState::CellRect(long row, int column) const {
  int left = 0, right = 0;
  if (rows) rows->ColumnSpan(column, left, right);
  Scroller* s = ViewScroller();
  int unit = s && s->YUnit > 0 ? s->YUnit : 1;
  // A heading is placed one row height above the client area's top edge, however far the list is
  // scrolled.
  if (row < 0) return QRect(left, -unit, right - left, unit);
  long y = (row - FirstVisible()) * unit;
  // Bounded before the narrowing to int, so that a row far away keeps its side of the view and the
  // rectangle's bottom edge still fits. Near rows are untouched: row 12 with row 10 on top and a
  // unit of 20 gives 40.
  y = std::clamp(y, -(1L << 28), 1L << 28);
  return QRect(left, static_cast<int>(y), right - left, unit);
}

// The map holds ids, not pointers: an interface the toolkit has already deleted comes back as
// nullptr, and Cell then makes a new one under the same key.
QAccessibleInterface* AccessibleState::CachedCell(long row, int column) const {
  auto it = cells_.find(CellKey(row, column));
  return it == cells_.end() ? nullptr : QAccessible::accessibleInterface(it->second);
}

QAccessibleInterface* AccessibleState::Cell(long row, int column) {
  if (!rows || row < -1 || row >= rows->RowCount() || column < 0 || column >= rows->ColumnCount()) return nullptr;
  if (QAccessibleInterface* cached = CachedCell(row, column)) return cached;
  auto* cell = new CellAccessible(Client(), row, column);
  cells_[CellKey(row, column)] = QAccessible::registerAccessibleInterface(cell);
  return cell;
}

void AccessibleState::DropCells() {
  // The map is emptied before anything is deleted, so a call that comes back in during a deletion
  // cannot find an id that is about to go.
  auto cells = std::move(cells_);
  cells_.clear();
  for (const auto& [key, id] : cells) QAccessible::deleteAccessibleInterface(id);
}

void AccessibleState::MoveCurrent(long row, bool speak) {
  if (!rows || rows->RowCount() == 0) {
    current = -1;
    return;
  }
  // Callers may pass rows beyond either end: with 30 rows, -3 becomes 0 and 45 becomes 29. The
  // empty table was dealt with above, as it would leave no valid range here.
  row = std::clamp(row, 0L, rows->RowCount() - 1);
  bool moved = row != current;
  // Set before scrolling, so that a scroll that reports back through AccessibleViewMoved tests the
  // new row and not the old one.
  current = row;
  if (Scroller* s = ViewScroller()) {
    // Scrolls no further than needed: with row 10 on top and 5 rows shown, row 17 scrolls to 13
    // and becomes the last in view, while row 7 becomes the first.
    long first = s->YPos, shown = std::max(1L, RowsInView());
    if (row < first)
      s->ScrollTo(s->XPos, row);
    else if (row >= first + shown)
      s->ScrollTo(s->XPos, row - shown + 1);
  }
  if (speak && moved) SpeakCurrent();
}

// A row is spoken as a focus event on its first cell, the same cell that
// ClientAccessible::focusChild reports. Without the keyboard the window has no focus to report, so
// nothing is sent.
void AccessibleState::SpeakCurrent() {
  if (!AccessibilityListening() || current < 0 || !HasKeyboard()) return;
  SendAbout(Cell(current, 0), QAccessible::Focus);
}

bool AccessibilityListening() { return eventSink || QAccessible::isActive(); }

void SetAccessibleEventSink(AccessibleEventSink sink) { eventSink = sink; }

bool AccessibleTableKey(ClientWidget* client, int key, Qt::KeyboardModifiers mods) {
  AccessibleState* s = AccessibleState::Of(client);
  if (!s || !s->rows || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) return false;
  Scroller* scroller = s->ViewScroller();
  long page = scroller ? std::max(1, scroller->YPage) : 1;
  long last = s->rows->RowCount() - 1;
  // With no current row, movement starts from the top of the view: Down makes that row itself
  // current, not the one after it.
  long from = s->current < 0 ? s->FirstVisible() : s->current;
  switch (key) {
    case Qt::Key_Down: s->MoveCurrent(s->current < 0 ? from : from + 1); return true;
    case Qt::Key_Up: s->MoveCurrent(from - 1); return true;
    case Qt::Key_PageDown: s->MoveCurrent(from + page); return true;
    case Qt::Key_PageUp: s->MoveCurrent(from - page); return true;
    case Qt::Key_Home: s->MoveCurrent(0); return true;
    case Qt::Key_End: s->MoveCurrent(last); return true;
    default: return false;
  }
}

bool AccessibleEnter(int key, Qt::KeyboardModifiers mods) {
  // The keypad's Enter carries the keypad modifier, so that one is let through; any other modifier
  // leaves the key to the caller.
  if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (mods & ~Qt::KeypadModifier)) return false;
  if (!AccessibilityListening()) return false;
  AccessibleState* s = StateOf(FocusRecord());
  if (!s || !s->rows || s->current < 0 || !s->HasKeyboard()) return false;
  s->rows->Activate(s->current);
  return true;
}

void AccessibleRowClicked(ClientWidget* client, int y) {
  AccessibleState* s = AccessibleState::Of(client);
  Scroller* scroller = s ? s->ViewScroller() : nullptr;
  // Negative y is refused because division rounds toward zero: -5 / 20 is 0 and would pick the top
  // row.
  if (!s || !s->rows || !scroller || scroller->YUnit <= 0 || y < 0) return;
  long row = s->FirstVisible() + y / scroller->YUnit;
  if (row < s->rows->RowCount()) s->MoveCurrent(row, false);
}

void AccessibleViewMoved(HWND wnd) {
  AccessibleState* s = StateOf(wnd);
  if (!s || !s->rows || s->current < 0) return;
  if (s->InView(s->current)) return;
  // The view can start beyond the last row: with 8 rows and row 10 on top, row 7 is taken. If that
  // is already current, the test below keeps it from being spoken again.
  long row = std::min(s->FirstVisible(), s->rows->RowCount() - 1);
  if (row == s->current) return;
  // Assigned directly because MoveCurrent could scroll the view while it is still reporting a
  // move.
  s->current = row;
  s->SpeakCurrent();
}

}  // namespace platform

// The rows object is held by bare pointer and not deleted by the state, so the caller must pass
// nullptr here before it goes away. Cells go first, as they were made for the old rows.
void SetAccessibleRows(HWND wnd, AccessibleRows* rows) {
  using platform::AccessibleState;
  AccessibleState* s = rows ? AccessibleState::For(wnd) : platform::StateOf(wnd);
  if (!s) return;
  s->DropCells();
  s->rows = rows;
  s->current = -1;
}

namespace {

// Tells a listening screen reader that the table's rows are new.
void SendRowsReset(platform::AccessibleState* s) {
  if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s->Client())) {
    QAccessibleTableModelChangeEvent reset(table, QAccessibleTableModelChangeEvent::ModelReset);
    platform::Send(reset);
  }
}

}  // namespace

// The current row restarts at the top of the view and is spoken. It is set even when nobody
// listens, so that AccessibleCurrentRow stays right.
void AccessibleRowsReset(HWND wnd) {
  platform::AccessibleState* s = platform::StateOf(wnd);
  if (!s || !s->rows) return;
  s->DropCells();
  s->current = s->rows->RowCount() > 0 ? std::min(s->FirstVisible(), s->rows->RowCount() - 1) : -1;
  if (!platform::AccessibilityListening()) return;
  SendRowsReset(s);
  s->SpeakCurrent();
}

// Unlike a reset, this keeps the current row's number while it still exists, and speaks nothing.
// If row 9 was current and only 6 rows remain with row 2 on top, row 2 becomes current.
void AccessibleRowsChanged(HWND wnd) {
  platform::AccessibleState* s = platform::StateOf(wnd);
  if (!s || !s->rows) return;
  long count = s->rows->RowCount();
  s->DropCells();
  if (count == 0)
    s->current = -1;
  else if (s->current < 0 || s->current >= count)
    s->current = std::min(s->FirstVisible(), count - 1);
  if (platform::AccessibilityListening()) SendRowsReset(s);
}

void AccessibleRowMarkChanged(HWND wnd, long row) {
  platform::AccessibleState* s = platform::StateOf(wnd);
  if (!s || !s->rows || !platform::AccessibilityListening()) return;
  for (int column = 0; column < s->rows->ColumnCount(); ++column) {
    if (!s->rows->IsMarkColumn(column)) continue;
    QAccessibleInterface* cell = s->Cell(row, column);
    if (!cell) continue;
    // The flag says which state changed, not its new value; a listener reads that from the cell.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    platform::Send(event);
    // A mark cell is named after its column only while marked, so its name changes along with its
    // check.
    platform::SendAbout(cell, QAccessible::NameChanged);
  }
}

long AccessibleCurrentRow(HWND wnd) {
  platform::AccessibleState* s = platform::StateOf(wnd);
  return s && s->rows ? s->current : -1;
}

namespace {

// A status's new text is spoken: its notification shows.
void Announce(const platform::AccessibleState::Text& t) {
  if (t.announcement) platform::SendAbout(QAccessible::accessibleInterface(t.announcement), QAccessible::ObjectShow);
}

}  // namespace

void SetAccessibleText(HWND wnd, int id, const char* text, const RECT& where, AccessibleTextKind kind) {
  using platform::AccessibleState;
  QString shown = text ? platform::FromAnsi(text) : QString();
  // Removing a text must not create a state for a window that has none.
  AccessibleState* s = shown.isEmpty() ? platform::StateOf(wnd) : AccessibleState::For(wnd);
  if (!s) return;
  auto it = std::find_if(s->texts.begin(), s->texts.end(), [id](const auto& t) { return t.id == id; });
  QRect place(where.left, where.top, where.right - where.left, where.bottom - where.top);
  if (shown.isEmpty()) {
    if (it == s->texts.end()) return;
    // Copied out because erasing the entry invalidates the iterator.
    QAccessible::Id iface = it->iface, announcement = it->announcement;
    // Sent while the entry is still listed, so a listener can still read the text's name and
    // place.
    platform::SendAbout(QAccessible::accessibleInterface(iface), QAccessible::ObjectDestroyed);
    s->texts.erase(it);
    if (announcement) QAccessible::deleteAccessibleInterface(announcement);
    QAccessible::deleteAccessibleInterface(iface);
    return;
  }
  if (it != s->texts.end()) {
    it->where = place;
    it->kind = kind;
    // A window may set the same text again without it being spoken again; its place and kind have
    // been refreshed by now.
    if (it->text == shown) return;
    it->text = shown;
    platform::SendAbout(QAccessible::accessibleInterface(it->iface), QAccessible::NameChanged);
    Announce(*it);
    return;
  }
  auto* iface = new platform::TextAccessible(s->Client(), id);
  AccessibleState::Text added{id, shown, place, kind, QAccessible::registerAccessibleInterface(iface)};
  if (kind == AccessibleTextKind::Status)
    added.announcement = QAccessible::registerAccessibleInterface(new platform::AnnouncementAccessible(s->Client(), id));
  s->texts.push_back(added);
  // Sent only after the entry is in the list: the interfaces look their text up there by id and
  // would have no name before that.
  platform::SendAbout(iface, QAccessible::ObjectCreated);
  Announce(s->texts.back());
}
