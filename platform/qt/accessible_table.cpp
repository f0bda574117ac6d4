// A painted window as a table of cells, or a pane of drawn texts, read
// from the window's AccessibleState.
#include "platform/qt/accessible_table.h"

#include <QWindow>

#include "platform/qt/cp1252.h"
#include "platform/qt/window_native.h"

namespace platform {
namespace {

// Assistive technology can hold an interface longer than its window lives, so the owner is checked
// before rows or texts are read.
bool Alive(const ClientWidget* client) { return client && client->owner && NativeWindow::IsLive(client->owner); }

QRect OnScreen(const ClientWidget* client, const QRect& r) {
  return QRect(client->mapToGlobal(r.topLeft()), r.size());
}

QWindow* WindowOf(const QWidget* w) { return w ? w->window()->windowHandle() : nullptr; }

// Activating a row is offered under the toolkit's standard press action, which assistive
// technology already knows how to invoke.
const QString& ActivateAction() {
  static const QString name = QAccessibleActionInterface::pressAction();
  return name;
}

}  // namespace

// The window: a table while it shows rows, a pane otherwise.

ClientAccessible::ClientAccessible(ClientWidget* client) : QAccessibleWidget(client, QAccessible::Client) {}

// Decides between table and pane for the whole class. A non-null result also means State() is
// non-null, and the methods below use the state unchecked on that ground.
AccessibleRows* ClientAccessible::Rows() const {
  AccessibleState* s = State();
  return s && Alive(Client()) ? s->rows : nullptr;
}

// Children the toolkit counts itself come first; drawn texts are numbered after them.
int ClientAccessible::BaseChildren() const { return QAccessibleWidget::childCount(); }

QAccessible::Role ClientAccessible::role() const {
  if (Rows()) return QAccessible::Table;
  AccessibleState* s = State();
  return s && !s->texts.empty() ? QAccessible::Pane : QAccessible::Client;
}

// The window's own title comes first; an empty one falls back to the toolkit's name for the
// widget.
QString ClientAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && Alive(Client())) {
    QString title = Client()->owner->Text();
    if (!title.isEmpty()) return title;
  }
  return QAccessibleWidget::text(t);
}

QAccessible::State ClientAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  if (Rows()) s.readOnly = true;
  return s;
}

// A table's children: the column headings, then every cell row by row.
int ClientAccessible::childCount() const {
  // The extra row is the headings: 3 columns and 10 rows give 33 children. While rows are shown,
  // the toolkit's own children and the drawn texts are not counted.
  if (AccessibleRows* rows = Rows()) return static_cast<int>(rows->ColumnCount() * (rows->RowCount() + 1));
  AccessibleState* s = State();
  return BaseChildren() + (s ? static_cast<int>(s->texts.size()) : 0);
}

QAccessibleInterface* ClientAccessible::child(int index) const {
  if (index < 0) return nullptr;
  AccessibleState* s = State();
  if (AccessibleRows* rows = Rows()) {
    int columns = rows->ColumnCount();
    // A table without columns must stop here, before the division.
    if (columns <= 0 || index >= childCount()) return nullptr;
    // The first run of indexes is the heading row: with 3 columns, 0 to 2 give row -1, and 7 gives
    // 7 / 3 - 1 = row 1, column 1.
    return s->Cell(index / columns - 1, index % columns);
  }
  int base = BaseChildren();
  if (index < base) return QAccessibleWidget::child(index);
  if (!s || index - base >= static_cast<int>(s->texts.size())) return nullptr;
  return QAccessible::accessibleInterface(s->texts[static_cast<std::size_t>(index - base)].iface);
}

int ClientAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  AccessibleState* s = State();
  if (AccessibleRows* rows = Rows()) {
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    // Cells of another table also have a cell interface, so the parent is compared to tell them
    // apart.
    if (!cell || child->parent() != this) return -1;
    // The inverse of child(): row 1, column 1 of 3 columns gives 2 * 3 + 1 = 7. The two must
    // change together.
    return (cell->rowIndex() + 1) * rows->ColumnCount() + cell->columnIndex();
  }
  if (s) {
    QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    for (std::size_t i = 0; i < s->texts.size(); ++i)
      if (s->texts[i].iface == id) return BaseChildren() + static_cast<int>(i);
  }
  return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* ClientAccessible::childAt(int x, int y) const {
  AccessibleState* s = State();
  QPoint local = Client()->mapFromGlobal(QPoint(x, y));
  if (AccessibleRows* rows = Rows()) {
    // Headings have negative y and fall outside this rectangle, so a point never finds one.
    if (!Client()->rect().contains(local)) return nullptr;
    // Taken from CellRect so that hit testing agrees with the places the cells report. With a unit
    // of 20 and row 10 on top, y 47 falls in row 12.
    long unit = std::max(1L, static_cast<long>(s->CellRect(0, 0).height()));
    long row = s->FirstVisible() + local.y() / unit;
    if (row >= rows->RowCount()) return nullptr;
    for (int c = 0; c < rows->ColumnCount(); ++c)
      if (s->CellRect(row, c).contains(local)) return s->Cell(row, c);
    return nullptr;
  }
  // Where drawn texts overlap, the one added first wins.
  if (s)
    for (const auto& t : s->texts)
      if (t.where.contains(local)) return QAccessible::accessibleInterface(t.iface);
  return QAccessibleWidget::childAt(x, y);
}

// The focus is on the current row's first cell, the one SpeakCurrent sends its event for, so an
// event and a later query agree.
QAccessibleInterface* ClientAccessible::focusChild() const {
  AccessibleState* s = State();
  if (Rows() && s->current >= 0 && s->HasKeyboard()) return s->Cell(s->current, 0);
  return QAccessibleWidget::focusChild();
}

void* ClientAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The table interface comes and goes with the rows, in step with role(), so a pane is not asked
  // for cells.
  if (t == QAccessible::TableInterface) return Rows() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
  return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* ClientAccessible::cellAt(int row, int column) const {
  AccessibleRows* rows = Rows();
  // Row -1 is refused here although Cell accepts it: headings are reached through child() and
  // columnHeaderCells().
  if (!rows || row < 0 || row >= rows->RowCount() || column < 0 || column >= rows->ColumnCount()) return nullptr;
  return State()->Cell(row, column);
}

QString ClientAccessible::columnDescription(int column) const {
  AccessibleRows* rows = Rows();
  return rows && column >= 0 && column < rows->ColumnCount() ? FromAnsi(rows->ColumnName(column).c_str()) : QString();
}

int ClientAccessible::columnCount() const {
  AccessibleRows* rows = Rows();
  return rows ? rows->ColumnCount() : 0;
}

int ClientAccessible::rowCount() const {
  AccessibleRows* rows = Rows();
  return rows ? static_cast<int>(rows->RowCount()) : 0;
}

// Cells are known by row and column, which may mean something else after a change, so they are
// dropped and made again when next asked for.
void ClientAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
  if (AccessibleState* s = State()) s->DropCells();
}

QStringList ClientAccessible::actionNames() const {
  AccessibleState* s = State();
  QStringList names = QAccessibleWidget::actionNames();
  // Press acts on the current row, so it is offered only while there is one; doAction tests the
  // same condition again, since the row may have gone in between.
  if (Rows() && s->current >= 0) names.prepend(ActivateAction());
  return names;
}

void ClientAccessible::doAction(const QString& name) {
  AccessibleState* s = State();
  if (name == ActivateAction() && Rows() && s->current >= 0)
    Rows()->Activate(s->current);
  else
    QAccessibleWidget::doAction(name);
}

// A cell, or a column heading (row -1).

QWindow* ClientLeafAccessible::window() const { return WindowOf(client_); }

// The toolkit keeps one interface for each object, so this gives the same pointer that
// ClientAccessible::indexOfChild compares with itself.
QAccessibleInterface* ClientLeafAccessible::parent() const { return QAccessible::queryAccessibleInterface(client_.data()); }

CellAccessible::CellAccessible(ClientWidget* client, long row, int column)
    : ClientLeafAccessible(client), row_(row), column_(column) {}

// Looked up on each call and not stored, so a cell held after its window or rows are gone finds
// nullptr and reports itself invalid.
AccessibleRows* CellAccessible::Rows() const {
  if (!Alive(client_)) return nullptr;
  AccessibleState* s = AccessibleState::Of(client_);
  return s ? s->rows : nullptr;
}

// Only upper bounds are tested, as Cell makes no interface below row -1 or column 0. A heading
// stays valid in a table with no rows.
bool CellAccessible::isValid() const {
  AccessibleRows* rows = Rows();
  return rows && row_ < rows->RowCount() && column_ < rows->ColumnCount();
}

// Any non-empty text counts as a mark, whatever character the window draws.
bool CellAccessible::Marked() const {
  AccessibleRows* rows = Rows();
  return rows && !Heading() && rows->IsMarkColumn(column_) && !rows->CellText(row_, column_).empty();
}

// A mark cell reads as its column's name while it is marked, and as
// nothing while it is not: the drawn "*" says nothing when spoken.
QString CellAccessible::text(QAccessible::Text t) const {
  AccessibleRows* rows = Rows();
  if (!isValid()) return {};
  bool mark = rows->IsMarkColumn(column_);
  switch (t) {
    case QAccessible::Name:
      if (Heading()) return FromAnsi(rows->ColumnName(column_).c_str());
      if (mark) return Marked() ? FromAnsi(rows->ColumnName(column_).c_str()) : QString();
      return FromAnsi(rows->CellText(row_, column_).c_str());
    // The drawn mark itself is still available here, since the name replaces it with the column's
    // name.
    case QAccessible::Description:
      return !Heading() && mark ? FromAnsi(rows->CellText(row_, column_).c_str()) : QString();
    default:
      return {};
  }
}

QRect CellAccessible::rect() const {
  if (!isValid()) return {};
  // The state needs no null test: isValid has just found rows through it.
  AccessibleState* s = AccessibleState::Of(client_);
  return OnScreen(client_, s->CellRect(row_, column_));
}

QAccessible::Role CellAccessible::role() const { return Heading() ? QAccessible::ColumnHeader : QAccessible::Cell; }

QAccessible::State CellAccessible::state() const {
  QAccessible::State s;
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.readOnly = true;
  // Headings stop here because being in view, current or marked has meaning only for real rows.
  if (Heading()) return s;
  AccessibleState* state = AccessibleState::Of(client_);
  s.invisible = !state->InView(row_);
  s.offscreen = s.invisible;
  // Only the first column takes the focus, as it stands for the whole row.
  s.focusable = column_ == 0;
  s.focused = column_ == 0 && row_ == state->current && state->HasKeyboard();
  if (Rows()->IsMarkColumn(column_)) {
    s.checkable = true;
    s.checked = Marked();
  }
  return s;
}

void* CellAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
  // A heading has no row to activate or make current, so it offers no actions.
  if (t == QAccessible::ActionInterface && !Heading()) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
  AccessibleState* s = Alive(client_) ? AccessibleState::Of(client_) : nullptr;
  if (!s || Heading() || !isValid()) return {};
  return {s->Cell(-1, column_)};
}

QStringList CellAccessible::actionNames() const {
  return isValid() ? QStringList{ActivateAction(), QAccessibleActionInterface::setFocusAction()} : QStringList{};
}

void CellAccessible::doAction(const QString& name) {
  if (!isValid()) return;
  AccessibleState* s = AccessibleState::Of(client_);
  if (name == QAccessibleActionInterface::setFocusAction()) {
    // Makes the row current and scrolls to it, but does not give the window the keyboard; the row
    // is spoken only if the window already has it.
    s->MoveCurrent(row_);
  } else if (name == ActivateAction()) {
    // Made current first, so that code run by Activate finds this row through
    // AccessibleCurrentRow. It is not spoken, since the activation follows at once.
    s->MoveCurrent(row_, false);
    Rows()->Activate(row_);
  }
}

// A drawn text.

TextAccessible::TextAccessible(ClientWidget* client, int id) : ClientLeafAccessible(client), id_(id) {}

// Searched by id because entries shift when another text is removed. The pointer leads into the
// state's vector, so it must not be kept beyond the call: adding or removing a text can invalidate
// it.
const AccessibleState::Text* TextAccessible::Find() const {
  AccessibleState* s = Alive(client_) ? AccessibleState::Of(client_) : nullptr;
  if (!s) return nullptr;
  for (const auto& t : s->texts)
    if (t.id == id_) return &t;
  return nullptr;
}

QString TextAccessible::text(QAccessible::Text t) const {
  const AccessibleState::Text* found = Find();
  return found && t == QAccessible::Name ? found->text : QString();
}

QRect TextAccessible::rect() const {
  const AccessibleState::Text* found = Find();
  return found ? OnScreen(client_, found->where) : QRect();
}

QAccessible::Role TextAccessible::role() const {
  const AccessibleState::Text* found = Find();
  if (!found) return QAccessible::StaticText;
  switch (found->kind) {
    case AccessibleTextKind::ColumnHeading: return QAccessible::ColumnHeader;
    case AccessibleTextKind::Status: return QAccessible::StatusBar;
    default: return QAccessible::StaticText;
  }
}

// The announcement is the only child, and only a text that was given one has it.
QAccessibleInterface* TextAccessible::child(int index) const {
  const AccessibleState::Text* found = Find();
  return found && index == 0 && found->announcement ? QAccessible::accessibleInterface(found->announcement) : nullptr;
}

int TextAccessible::childCount() const {
  const AccessibleState::Text* found = Find();
  return found && found->announcement ? 1 : 0;
}

int TextAccessible::indexOfChild(const QAccessibleInterface* c) const {
  // Comparing pointers is enough, as the id resolves to the one registered interface. The null
  // test matters: child(0) is also null when there is no announcement.
  return c && c == child(0) ? 0 : -1;
}

// Shares the status's entry, so it has the same text and place and turns invalid once that entry
// is removed.
const AccessibleState::Text* AnnouncementAccessible::Find() const {
  AccessibleState* s = Alive(client_) ? AccessibleState::Of(client_) : nullptr;
  if (!s) return nullptr;
  for (const auto& t : s->texts)
    if (t.id == id_ && t.announcement) return &t;
  return nullptr;
}

// The parent is the status text and not the window, matching TextAccessible::child.
QAccessibleInterface* AnnouncementAccessible::parent() const {
  const AccessibleState::Text* found = Find();
  return found ? QAccessible::accessibleInterface(found->iface) : nullptr;
}

QString AnnouncementAccessible::text(QAccessible::Text t) const {
  const AccessibleState::Text* found = Find();
  return found && t == QAccessible::Name ? found->text : QString();
}

QRect AnnouncementAccessible::rect() const {
  const AccessibleState::Text* found = Find();
  return found ? OnScreen(client_, found->where) : QRect();
}

QAccessible::State AnnouncementAccessible::state() const {
  QAccessible::State s;
  s.readOnly = true;
  if (!Find()) s.invalid = true;
  return s;
}

QAccessible::State TextAccessible::state() const {
  QAccessible::State s;
  s.readOnly = true;
  // Covers an interface still held after its text was removed or its window closed: name and
  // rectangle are then empty, and this flag tells the holder why.
  if (!Find()) s.invalid = true;
  return s;
}

}  // namespace platform
