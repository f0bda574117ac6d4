#include "platform/qt/edit_validator.h"

#include "platform/qt/cp1252.h"

namespace platform {

EditValidator::EditValidator(QLineEdit* edit) : QValidator(edit), edit_(edit), accepted_(edit->text()) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

void EditValidator::SetProgramText(const QString& text) {
  programText_ = true;
  edit_->setText(text);
  programText_ = false;
}

QValidator::State EditValidator::validate(QString& input, int& /*pos*/) const {
  if (programText_) return Acceptable;
  if (!FitsAnsi(input)) return Invalid;
  qsizetype length = input.size();
  if (length < accepted_.size()) return Acceptable;
  if (limit_ > 0 && length > limit_) return Invalid;
  if (widthChars_ > 0 && length > widthChars_) return Invalid;
  return Acceptable;
}

}  // namespace platform
