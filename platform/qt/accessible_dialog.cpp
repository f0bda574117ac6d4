// Names a dialog's edits by the label before each, and reads its static
// texts as lines, by the controls' places.
#include "platform/qt/accessible_dialog.h"

#include <QGroupBox>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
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

// The smallest group box around r, if any.
GroupBoxWindow* FramingBox(const DialogWindow& window, const QRect& r) {
  GroupBoxWindow* best = nullptr;
  for (const auto& control : window.Controls()) {
    auto* box = dynamic_cast<GroupBoxWindow*>(control.get());
    if (!box || !box->widget || !box->widget->geometry().contains(r)) continue;
    if (!best || best->widget->geometry().contains(box->widget->geometry())) best = box;
  }
  return best;
}

// The label an edit is read by: the one to its left on its line, or else
// the one above it (with the lines stacked on that one).
QString EditLabel(const DialogWindow& window, const ControlWindow& edit, StaticWindow** label) {
  QRect own = edit.widget->geometry();
  ControlWindow* left = Left(window, own, &edit);
  *label = AsLabel(left);
  if (*label) return WithoutMnemonicMarks((*label)->Text());
  if (!left && (*label = AsLabel(Above(window, own, &edit)))) return StackedText(window, *label);
  return {};
}

// A caption with a leader ("Difference........") stands before the
// figures of its line.
bool IsCaption(const StaticWindow& label) { return label.Text().trimmed().endsWith(QLatin1String("..")); }

QString WithoutLeader(const QString& caption) {
  QString text = caption.trimmed();
  while (text.endsWith(QChar('.'))) text.chop(1);
  return text.trimmed();
}

// A rule ("-------") draws a line under figures; it reads as nothing.
bool IsRule(const StaticWindow& label) {
  const QString text = label.Text().trimmed();
  return text.size() >= 3 && std::all_of(text.begin(), text.end(), [](QChar c) { return c == QChar('-'); });
}

// The caption whose line the label stands on, right of it.
StaticWindow* CaptionOf(const DialogWindow& window, const StaticWindow& label) {
  if (IsRule(label)) return nullptr;
  const QRect r = label.widget->geometry();
  for (const auto& control : window.Controls()) {
    auto* caption = AsLabel(control.get());
    if (!caption || caption == &label || !caption->widget || !IsCaption(*caption)) continue;
    const QRect c = caption->widget->geometry();
    if (SameLine(c, r) && c.right() < r.left()) return caption;
  }
  return nullptr;
}

// The label reads an edit (before it on its line, or over it).
bool ReadsAnEdit(const DialogWindow& window, const StaticWindow& label) {
  for (const auto& control : window.Controls()) {
    if (control->Kind() != ControlKind::Edit || !control->widget) continue;
    StaticWindow* read = nullptr;
    EditLabel(window, *control, &read);
    if (read == &label) return true;
  }
  return false;
}

// A line of a block: a plain static (no caption, no figure, no edit's
// label) with text.
bool BlockLine(const DialogWindow& window, const StaticWindow* label) {
  return label && label->widget && !label->Text().trimmed().isEmpty() && !IsCaption(*label) && !IsRule(*label) &&
         !CaptionOf(window, *label) && !ReadsAnEdit(window, *label);
}

// The block line right under or over the label: the same left edge, no
// further away than a line's height.
StaticWindow* NextLine(const DialogWindow& window, const StaticWindow& label, bool down) {
  const QRect r = label.widget->geometry();
  for (const auto& control : window.Controls()) {
    auto* other = AsLabel(control.get());
    if (!other || other == &label || !other->widget) continue;
    const QRect o = other->widget->geometry();
    const int gap = down ? o.top() - r.bottom() : r.top() - o.bottom();
    if (std::abs(o.left() - r.left()) <= 2 && gap > 0 && gap <= r.height() && BlockLine(window, other)) return other;
  }
  return nullptr;
}

}  // namespace

LabelReading ReadLabel(const DialogWindow& window, const StaticWindow& label) {
  LabelReading reading{WithoutMnemonicMarks(label.Text()), nullptr};
  if (!label.widget) return reading;
  if (IsCaption(label)) {
    std::map<int, QString> figures;  // by their left edge
    for (const auto& control : window.Controls()) {
      auto* other = AsLabel(control.get());
      if (other && other != &label && other->widget && CaptionOf(window, *other) == &label &&
          !other->Text().trimmed().isEmpty())
        figures[other->widget->geometry().left()] = WithoutMnemonicMarks(other->Text()).trimmed();
    }
    reading.name = WithoutLeader(WithoutMnemonicMarks(label.Text()));
    for (const auto& [left, text] : figures) reading.name += QChar(' ') + text;
    return reading;
  }
  if (StaticWindow* caption = CaptionOf(window, label)) {
    reading.readBy = caption;
    return reading;
  }
  if (!BlockLine(window, &label)) return reading;
  // A lower line is read with the block's first.
  StaticWindow* top = nullptr;
  for (StaticWindow* over = NextLine(window, label, false); over; over = NextLine(window, *over, false)) top = over;
  if (top) {
    reading.readBy = top;
    return reading;
  }
  for (const StaticWindow* line = NextLine(window, label, true); line; line = NextLine(window, *line, true))
    reading.name += QStringLiteral(", ") + WithoutMnemonicMarks(line->Text()).trimmed();
  return reading;
}

void NameEditsByLabels(DialogWindow& window) {
  std::vector<std::pair<ControlWindow*, QString>> named;
  for (const auto& control : window.Controls()) {
    if (control->Kind() != ControlKind::Edit || !control->widget) continue;
    StaticWindow* label = nullptr;
    QString name = EditLabel(window, *control, &label);
    if (!label || name.trimmed().isEmpty()) continue;
    named.emplace_back(control.get(), name);
  }
  // A label that reads more than one edit ("From:") is told apart by the
  // group box around each.
  for (auto& [edit, name] : named) {
    const QString own = name;
    auto same = std::count_if(named.begin(), named.end(), [&own](const auto& n) { return n.second == own; });
    GroupBoxWindow* box = same > 1 ? FramingBox(window, edit->widget->geometry()) : nullptr;
    QString title = box ? WithoutMnemonicMarks(box->Text()).trimmed() : QString();
    edit->widget->setAccessibleName(title.isEmpty() ? own : title + QChar(' ') + own);
  }
}

}  // namespace platform
