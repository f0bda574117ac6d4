#include "platform/qt/dialog_builder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWindow>

#include "platform/dialog.h"
#include "platform/qt/accessible_dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/kept_on_screen.h"
#include "platform/qt/device_context.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/mnemonic.h"
#include "platform/qt/table_window.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_native_size.h"

namespace platform {
namespace {

// A control without WS_TABSTOP can still be focused with the mouse; only the Tab key passes it by.
Qt::FocusPolicy FocusFor(const ControlTemplate& t) {
  return (t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// Only the low two bits choose the alignment, so the window style bits sharing the word do not
// disturb it. Any value but SS_RIGHT and SS_CENTER means left.
Qt::Alignment StaticAlignment(DWORD style) {
  switch (style & 0x3) {
    case SS_RIGHT: return Qt::AlignRight;
    case SS_CENTER: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

std::unique_ptr<ControlWindow> MakeStatic(const ControlTemplate& t, DialogWindow& window) {
  auto* label = new QLabel(window.Widget());
  // Qt would otherwise guess the format and could render a text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(StaticAlignment(t.style) | Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  return std::make_unique<StaticWindow>(label, &window, t.id);
}

std::unique_ptr<ControlWindow> MakeGroupBox(const ControlTemplate& t, DialogWindow& window) {
  auto* box = new QGroupBox(window.Widget());
  box->setFocusPolicy(Qt::NoFocus);
  // A group box only frames the controls over it; it takes no clicks.
  box->setAttribute(Qt::WA_TransparentForMouseEvents);
  return std::make_unique<GroupBoxWindow>(box, &window, t.id);
}

std::unique_ptr<ControlWindow> MakeEdit(const ControlTemplate& t, DialogWindow& window) {
  auto* edit = new QLineEdit(window.Widget());
  edit->setFrame(t.style & WS_BORDER);
  edit->setFocusPolicy(FocusFor(t));
  auto control = std::make_unique<EditWindow>(edit, &window, t.id);
  control->Validator()->SetFixedWidth(!(t.style & ES_AUTOHSCROLL));
  // A refused keystroke (the field is full, or the character is one the
  // system's text cannot hold) is not silent.
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { QApplication::beep(); });
  return control;
}

std::unique_ptr<ControlWindow> MakeButton(const ControlTemplate& t, DialogWindow& window) {
  QAbstractButton* button = nullptr;
  if (t.kind == ControlKind::CheckBox) {
    button = new QCheckBox(window.Widget());
  } else if (t.kind == ControlKind::AutoRadioButton) {
    auto* radio = new AutoRadioButton(window.Widget());
    // Qt makes radio buttons with the same parent exclusive by default. All of the dialog's
    // buttons share one parent, so choosing in one group would clear the others; GroupRadioButtons
    // does it per group instead.
    radio->setAutoExclusive(false);
    button = radio;
  } else {
    auto* push = new QPushButton(window.Widget());
    // In a QDialog a push button is autoDefault from the start and would become the default
    // whenever it has the focus. With this off, Enter stays with the DefPushButton.
    push->setAutoDefault(false);
    push->setDefault(t.kind == ControlKind::DefPushButton);
    button = push;
  }
  button->setFocusPolicy(FocusFor(t));
  int id = t.id;
  DialogWindow* dialog = &window;
  // clicked comes from a user's click but not from setChecked, so a radio button turned off by its
  // group does not report itself. The id is copied because the template entry need not outlive the
  // button.
  QObject::connect(button, &QAbstractButton::clicked, button, [dialog, id] { dialog->ControlClicked(id); });
  return std::make_unique<ButtonWindow>(button, &window, t.id, t.kind);
}

// Whole rows are selected; Tab leaves the table for the next control, as in
// every other control of a dialog.
std::unique_ptr<ControlWindow> MakeTable(const ControlTemplate& t, DialogWindow& window) {
  auto* table = new QTableView(window.Widget());
  auto* model = new TableModel(table);
  table->setModel(model);
  table->setFocusPolicy(FocusFor(t));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);
  table->setWordWrap(false);
  table->verticalHeader()->setVisible(false);
  // Rows as close as the register's lines: the text and a little room.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->horizontalHeader()->setStretchLastSection(true);
  // Columns fit the first rows' texts: a long statement is not measured whole.
  table->horizontalHeader()->setResizeContentsPrecision(200);
  return std::make_unique<TableWindow>(table, model, &window, t.id);
}

std::unique_ptr<ControlWindow> MakeControl(const ControlTemplate& t, DialogWindow& window) {
  switch (t.kind) {
    case ControlKind::Table: return MakeTable(t, window);
    case ControlKind::Static: return MakeStatic(t, window);
    case ControlKind::GroupBox: return MakeGroupBox(t, window);
    case ControlKind::Edit: return MakeEdit(t, window);
    default: return MakeButton(t, window);
  }
}

// Radio buttons between two group marks form one group: selecting one
// turns the others of the group off.
void NumberGroups(DialogWindow& window, const DialogTemplate& t) {
  // Controls before the first mark stay in group 0, and a marked control belongs to the group it
  // opens. With five controls and marks on the first and fourth, the numbers are 1, 1, 1, 2, 2.
  int group = 0;
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    if (t.controls[i].style & WS_GROUP) ++group;
    window.Controls()[i]->group = group;
  }
}

void GroupRadioButtons(DialogWindow& window) {
  // One list shared by all the handlers, which keep it alive after this function returns. It holds
  // plain pointers, so it does not own the buttons.
  auto groups = std::make_shared<std::vector<std::pair<int, AutoRadioButton*>>>();
  for (const auto& control : window.Controls())
    if (auto* radio = dynamic_cast<AutoRadioButton*>(control->widget.data())) groups->push_back({control->group, radio});
  for (auto& [number, radio] : *groups) {
    radio->selected = [groups, number = number](AutoRadioButton* chosen) {
      for (auto& [other, button] : *groups)
        if (other == number && button != chosen) button->setChecked(false);
    };
  }
}

// Centred and right-aligned labels are left out because a wider box would shift their text. Edits
// and push buttons keep their template width.
bool Grows(const ControlWindow& control) {
  if (control.Kind() == ControlKind::Static) {
    auto* label = static_cast<QLabel*>(control.widget.data());
    return label->alignment() & Qt::AlignLeft;
  }
  return control.Kind() == ControlKind::CheckBox || control.Kind() == ControlKind::AutoRadioButton;
}

// How far a control may reach to the right: up to the next control beside
// it, the right side of a group box around it, and the dialog's edge.
int RoomToTheRight(const DialogWindow& window, const QRect& own) {
  // limit is the last pixel column the control may cover, hence the + 1 in the result. In a dialog
  // 300 wide, a control at 20 with a neighbour starting at 120 gets limit 118 and room 99, leaving
  // column 119 free.
  int limit = window.Widget()->width() - 2;
  for (const auto& other : window.Controls()) {
    QRect r = other->widget->geometry();
    // The control itself is recognised by its rectangle, as only that is passed in.
    if (r == own) continue;
    bool beside = r.top() < own.bottom() && own.top() < r.bottom() && r.left() > own.left();
    if (other->Kind() == ControlKind::GroupBox && r.contains(own))
      limit = std::min(limit, r.right() - 4);
    else if (other->Kind() != ControlKind::GroupBox && beside)
      limit = std::min(limit, r.left() - 2);
  }
  return limit - own.left() + 1;
}

// The system font is wider than the one the templates were drawn for: a
// left-aligned label, check box or radio button whose text does not fit
// its box reaches into the free room beside it.
void WidenToFitTexts(DialogWindow& window) {
  // Only right edges move here, while the room depends on neighbours' left edges and on group
  // boxes, which do not grow. The order of the controls therefore does not affect the result.
  for (const auto& control : window.Controls()) {
    if (!Grows(*control)) continue;
    QRect own = control->widget->geometry();
    int wanted = control->widget->sizeHint().width();
    if (wanted <= own.width()) continue;
    // The outer max keeps a control from shrinking where the room is less than its box: a box of
    // 50 wanting 90 becomes 70 with room 70, but stays 50 with room 40.
    own.setWidth(std::max(own.width(), std::min(wanted, RoomToTheRight(window, own))));
    control->widget->setGeometry(own);
  }
}

void SetTabOrder(DialogWindow& window) {
  QWidget* previous = nullptr;
  for (const auto& control : window.Controls()) {
    if (!control->TakesFocus()) continue;
    if (previous) QWidget::setTabOrder(previous, control->widget);
    previous = control->widget;
  }
}

// A static's mnemonic gives the focus to the next control after it.
void SetMnemonicTargets(DialogWindow& window) {
  const auto& controls = window.Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    auto* label = dynamic_cast<StaticWindow*>(controls[i].get());
    if (!label || !HasMnemonic(label->Text())) continue;
    // The search wraps past the end and stops before the label itself: from index 3 of 5 it tries
    // 4, 0, 1, 2. If none takes the focus, no buddy is set.
    for (std::size_t step = 1; step < controls.size(); ++step) {
      const auto& next = controls[(i + step) % controls.size()];
      if (next->TakesFocus()) {
        label->SetBuddy(next->widget);
        break;
      }
    }
  }
}

// The window is not shown yet, but Qt remembers the focus widget; DialogSession reads it to select
// the text of an edit.
void FocusFirstTabStop(DialogWindow& window, const DialogTemplate& t) {
  for (std::size_t i = 0; i < t.controls.size(); ++i) {
    if ((t.controls[i].style & WS_TABSTOP) && window.Controls()[i]->TakesFocus()) {
      window.Controls()[i]->widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// The client area at its place from the owner's client origin (below a
// frame's menu bar, inside a window's border), kept on the screen.
void PlaceDialog(DialogWidget& widget, NativeWindow* ownerWindow, const DialogTemplate& t,
                 const DialogBaseUnits& base) {
  QRect area = DialogRectToPixels(t.x, t.y, t.cx, t.cy, base);
  QWidget* owner = ownerWindow ? ClientArea(ownerWindow) : nullptr;
  if (owner) area.translate(owner->mapToGlobal(QPoint(0, 0)));
  // Without an owner, the template's position counts from the screen origin and the primary screen
  // is used.
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) area = KeptOnScreen(area, screen->availableGeometry());
  KeepDesignedSize(widget, area.size());
  widget.setGeometry(area);
}

// The room a dialog has: the screen of its owner, less the frame the
// desktop draws around a window (as around the owner's).
QSize DialogRoom(NativeWindow* ownerWindow) {
  QWidget* owner = ownerWindow ? ClientArea(ownerWindow) : nullptr;
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QSize();
  QMargins frame;
  if (const QWindow* top = owner && owner->window() ? owner->window()->windowHandle() : nullptr)
    frame = top->frameMargins();
  return screen->availableGeometry().size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

void SetFrame(DialogWidget& widget, const DialogTemplate& t, const DialogBaseUnits& base) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (t.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (t.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  widget.setWindowFlags(flags);
  widget.setFont(DialogFont(base));
  widget.setWindowTitle(FromAnsi(t.caption));
}

}  // namespace

std::unique_ptr<DialogWindow> BuildDialogWindow(Dialog& dialog, const DialogTemplate& t) {
  NativeWindow* parent = dialog.Parent ? dialog.Parent->HWindow : nullptr;
  const DialogBaseUnits base = FittingDialogUnits(t.cx, t.cy, DialogRoom(parent));
  auto window = std::make_unique<DialogWindow>(dialog, parent);
  DialogWidget& widget = *window->Widget();
  SetFrame(widget, t, base);
  PlaceDialog(widget, parent, t, base);
  for (const ControlTemplate& c : t.controls) {
    auto control = MakeControl(c, *window);
    control->widget->setGeometry(DialogRectToPixels(c.x, c.y, c.cx, c.cy, base));
    control->SetText(FromAnsi(c.text));
    window->AddControl(std::move(control));
  }
  for (const auto& control : window->Controls())
    if (control->Kind() == ControlKind::GroupBox) control->widget->lower();
  WidenToFitTexts(*window);
  NumberGroups(*window, t);
  GroupRadioButtons(*window);
  SetTabOrder(*window);
  SetMnemonicTargets(*window);
  NameEditsByLabels(*window);
  FocusFirstTabStop(*window, t);
  return window;
}

}  // namespace platform
