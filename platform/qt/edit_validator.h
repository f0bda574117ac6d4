// What a user may type or paste into a dialog's edit control: no character
// that code page 1252 cannot hold, no more characters than the edit's
// limit, and, in an edit that does not scroll, no more than its width
// holds. A keystroke that does not fit is refused; a paste brings the part
// of its text that fits. Text the program sets is not checked (as the limit
// does not apply to it), and removing text is always allowed, so a text
// longer than the limit can still be corrected. Internal to the platform.
//
// The width an edit holds is counted in average character widths of the
// system font, the unit its box was laid out in: a box holds the longest
// text it was designed for (a date of 8 characters, 99999.99) whatever the
// real widths of the glyphs.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace platform {

class EditValidator : public QValidator {
 public:
  explicit EditValidator(QLineEdit* edit);
  State validate(QString& input, int& pos) const override;
  // Sets the edit's text as the program does: no rule applies, and the
  // text shows from its start.
  void SetProgramText(const QString& text);

  void SetLimit(int maxChars) { limit_ = maxChars; }  // 0: none
  int Limit() const { return limit_; }
  // Characters the box holds when it does not scroll; 0: it scrolls.
  void SetWidthInChars(int chars) { widthChars_ = chars; }
  int WidthInChars() const { return widthChars_; }

 private:
  QLineEdit* edit_;
  QString accepted_;  // the text before the edit being validated
  bool programText_ = false;
  int limit_ = 0;
  int widthChars_ = 0;
};

}  // namespace platform
