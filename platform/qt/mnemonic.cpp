/*
 * Scans control texts for '&' marks, treating a doubled one as a literal character: "R&&D &File"
 * yields F.
 */
#include "platform/qt/mnemonic.h"

namespace platform {

QChar MnemonicChar(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1];
    ++i;  // "&&" is a literal '&'
  }
  return QChar();
}

bool HasMnemonic(const QString& text) { return !MnemonicChar(text).isNull(); }

QString WithoutMnemonicMarks(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the mark and copies what follows; a lone '&' at the very end is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown.append(text[i]);
  }
  return shown;
}

}  // namespace platform
