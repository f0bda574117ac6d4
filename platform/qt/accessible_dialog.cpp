#include "platform/qt/accessible_dialog.h"

#include <climits>

#include "platform/qt/control_window.h"
#include "platform/qt/dialog_window.h"

namespace platform {
namespace {

bool SameLine(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }
bool SameColumn(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// The control that stands before the edit: the nearest one ending left of
// it on its line, or failing that the nearest one ending above it in its
// column. Only a static text names it; any other control in between means
// the edit has no label.
ControlWindow* Before(const DialogWindow& window, const ControlWindow& edit) {
  const QRect own = edit.widget->geometry();
  ControlWindow* left = nullptr;
  ControlWindow* above = nullptr;
  int leftGap = INT_MAX, aboveGap = INT_MAX;
  for (const auto& other : window.Controls()) {
    if (other.get() == &edit || other->Kind() == ControlKind::GroupBox || !other->widget) continue;
    const QRect r = other->widget->geometry();
    if (SameLine(r, own) && r.left() < own.left()) {
      int gap = own.left() - r.right();
      if (gap < leftGap) leftGap = gap, left = other.get();
    } else if (SameColumn(r, own) && r.bottom() < own.top()) {
      int gap = own.top() - r.bottom();
      if (gap < aboveGap) aboveGap = gap, above = other.get();
    }
  }
  return left ? left : above;
}

}  // namespace

void NameEditsByLabels(DialogWindow& window) {
  for (const auto& control : window.Controls()) {
    if (control->Kind() != ControlKind::Edit) continue;
    auto* label = dynamic_cast<StaticWindow*>(Before(window, *control));
    if (!label || !label->widget) continue;
    if (static_cast<QLabel*>(label->widget.data())->buddy()) continue;
    label->SetBuddy(control->widget);
  }
}

}  // namespace platform
