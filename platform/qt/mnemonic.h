// '&' mnemonics of control texts: "&Name:" marks N, "&&" shows one '&'.
// Internal to the platform.
#pragma once

#include <QString>

namespace platform {

// True when the text marks a mnemonic character (a single '&' before one).
bool HasMnemonic(const QString& text);
// The marked character, or a null QChar when the text marks none.
QChar MnemonicChar(const QString& text);
// The text as shown without mnemonic processing: marks dropped, "&&" as '&'.
QString WithoutMnemonicMarks(const QString& text);

}  // namespace platform
