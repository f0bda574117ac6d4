// What a user may type or paste into a dialog's edit control: no character
// that code page 1252 cannot hold, no more characters than the edit's
// limit, and, in an edit that does not scroll, no more text than its width
// shows whole. A keystroke that does not fit is refused; a paste brings the
// part of its text that fits. Text the program sets is not checked (as the
// limit does not apply to it), and removing text is always allowed, so a
// text longer than the limit can still be corrected. A tab pasted in shows
// as ShownTab, as one in the program's text does. Internal to the
// platform.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace platform {

// An edit shows a tab as this one blank instead of spreading it to the
// next tab stop; the keyboard cannot give it (code page 1252 lacks it), so
// the edit's text reads it back as the tab it stands for.
inline constexpr char16_t ShownTab = u'\u2004';
QString TabsShown(QString text);
QString TabsRead(QString text);

class EditValidator : public QValidator {
 public:
  explicit EditValidator(QLineEdit* edit);
  State validate(QString& input, int& pos) const override;
  // Sets the edit's text as the program does: no rule applies, and the
  // text shows from its start.
  void SetProgramText(const QString& text);

  void SetLimit(int maxChars) { limit_ = maxChars; }  // 0: none
  int Limit() const { return limit_; }
  // The box does not scroll: it takes only text its width shows whole.
  void SetFixedWidth(bool on) { fixedWidth_ = on; }
  bool FixedWidth() const { return fixedWidth_; }
  // The text, in the edit's font, shows whole in its box.
  bool Shows(const QString& text) const;

 private:
  QLineEdit* edit_;
  QString accepted_;  // the text before the edit being validated
  bool programText_ = false;
  int limit_ = 0;
  bool fixedWidth_ = false;
};

}  // namespace platform
