#include "platform/qt/edit_validator.h"

#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "platform/qt/cp1252.h"

namespace platform {

EditValidator::EditValidator(QLineEdit* edit) : QValidator(edit), edit_(edit), accepted_(edit->text()) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

// The caret goes to the start, so that a text longer than the box shows
// from its beginning.
void EditValidator::SetProgramText(const QString& text) {
  programText_ = true;
  edit_->setText(text);
  edit_->setCursorPosition(0);
  programText_ = false;
}

QString TabsShown(QString text) { return text.replace(u'\t', QChar(ShownTab)); }
QString TabsRead(QString text) { return text.replace(QChar(ShownTab), u'\t'); }

namespace {

// The pixels a line edit keeps free on either side of its text, inside its
// frame (the toolkit's own, fixed margin).
constexpr int LineEditMargin = 2;

}  // namespace

bool EditValidator::Shows(const QString& text) const {
  QStyleOptionFrame option;
  option.initFrom(edit_);
  option.rect = edit_->rect();
  option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
  QRect contents =
      edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_).marginsRemoved(edit_->textMargins());
  // The caret after the last character takes one pixel more.
  return QFontMetrics(edit_->font()).horizontalAdvance(text) + 1 <= contents.width() - 2 * LineEditMargin;
}

// The edit is read as the text before the caret's old place, what was
// inserted up to the caret, and the untouched text after it. What was
// inserted keeps the characters code page 1252 holds, as many as the limit
// and the width leave room for: a paste longer than the field brings its
// first part, as a keystroke too many brings nothing.
QValidator::State EditValidator::validate(QString& input, int& pos) const {
  if (programText_) return Acceptable;
  const int after = std::clamp(static_cast<int>(input.size()) - pos, 0, static_cast<int>(accepted_.size()));
  const int end = static_cast<int>(input.size()) - after;
  int before = 0;
  const int most = std::min(end, static_cast<int>(accepted_.size()) - after);
  while (before < most && input[before] == accepted_[before]) ++before;
  const QString inserted = input.mid(before, end - before);
  QString kept;
  for (QChar c : inserted)
    if (FitsAnsi(c) || c == QChar(ShownTab)) kept += c == u'\t' ? QChar(ShownTab) : c;
  if (limit_ > 0) kept.truncate(std::max(0, limit_ - (before + after)));
  while (fixedWidth_ && !kept.isEmpty() && !Shows(input.left(before) + kept + input.right(after))) kept.chop(1);
  if (kept == inserted) return Acceptable;
  const bool removes = input.size() - inserted.size() < accepted_.size();
  if (kept.isEmpty() && !removes) return Invalid;  // refused: the edit stays as it was
  input = input.left(before) + kept + input.right(after);
  pos = before + static_cast<int>(kept.size());
  return Acceptable;
}

}  // namespace platform
