// Names a dialog's edits by the label before each, by the controls' places.
#include "platform/qt/accessible_dialog.h"

#include <climits>
#include <optional>

#include "platform/qt/control_window.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/mnemonic.h"

namespace platform {
namespace {

bool SameLine(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool SameColumn(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// The control nearest to r by gap(its rectangle), which is nothing for one
// that does not stand there (group boxes frame, they do not stand before
// anything).
template <class Gap>
ControlWindow* Nearest(const DialogWindow& window, const ControlWindow* self, const Gap& gap) {
  ControlWindow* nearest = nullptr;
  int best = INT_MAX;
  for (const auto& other : window.Controls()) {
    if (other.get() == self || other->Kind() == ControlKind::GroupBox || !other->widget) continue;
    const std::optional<int> apart = gap(other->widget->geometry());
    if (apart && *apart < best) {
      best = *apart;
      nearest = other.get();
    }
  }
  return nearest;
}

// The nearest control ending above r in its column.
ControlWindow* Above(const DialogWindow& window, const QRect& r, const ControlWindow* self) {
  return Nearest(window, self, [&r](const QRect& o) -> std::optional<int> {
    if (SameColumn(o, r) && o.bottom() < r.top()) return r.top() - o.bottom();
    return std::nullopt;
  });
}

// The nearest control beginning left of r on its line.
ControlWindow* Left(const DialogWindow& window, const QRect& r, const ControlWindow* self) {
  return Nearest(window, self, [&r](const QRect& o) -> std::optional<int> {
    if (SameLine(o, r) && o.left() < r.left()) return r.left() - o.right();
    return std::nullopt;
  });
}

StaticWindow* AsLabel(ControlWindow* control) { return dynamic_cast<StaticWindow*>(control); }

// The text of a label over an edit and of the label lines stacked on it,
// each no further above than a line's height.
QString StackedText(const DialogWindow& window, StaticWindow* label) {
  QString text = WithoutMnemonicMarks(label->Text());
  for (int lines = 0; lines < 4; ++lines) {
    QRect r = label->widget->geometry();
    StaticWindow* over = AsLabel(Above(window, r, label));
    if (!over || r.top() - over->widget->geometry().bottom() > r.height()) break;
    text = WithoutMnemonicMarks(over->Text()) + QChar(' ') + text;
    label = over;
  }
  return text;
}

}  // namespace

void NameEditsByLabels(DialogWindow& window) {
  for (const auto& control : window.Controls()) {
    if (control->Kind() != ControlKind::Edit || !control->widget) continue;
    QRect own = control->widget->geometry();
    ControlWindow* left = Left(window, own, control.get());
    StaticWindow* label = AsLabel(left);
    QString name;
    if (label) {
      name = WithoutMnemonicMarks(label->Text());
    } else if (!left && (label = AsLabel(Above(window, own, control.get())))) {
      name = StackedText(window, label);
    }
    if (!label || name.trimmed().isEmpty()) continue;
    control->widget->setAccessibleName(name);
  }
}

}  // namespace platform
