#include "platform/qt/edit_validator.h"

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

namespace {

// The room a text of `rest` characters leaves for more; -1: no bound.
int RoomBeside(int rest, int limit, int widthChars) {
  int bound = -1;
  for (int b : {limit, widthChars})
    if (b > 0 && (bound < 0 || b < bound)) bound = b;
  return bound < 0 ? -1 : std::max(0, bound - rest);
}

}  // namespace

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
    if (FitsAnsi(c)) kept += c;
  const int room = RoomBeside(before + after, limit_, widthChars_);
  if (room >= 0) kept.truncate(room);
  if (kept == inserted) return Acceptable;
  const bool removes = input.size() - inserted.size() < accepted_.size();
  if (kept.isEmpty() && !removes) return Invalid;  // refused: the edit stays as it was
  input = input.left(before) + kept + input.right(after);
  pos = before + static_cast<int>(kept.size());
  return Acceptable;
}

}  // namespace platform
