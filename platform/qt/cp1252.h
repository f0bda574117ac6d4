// Code page 1252 (Windows ANSI), the system's text, to and from Qt's
// Unicode. Internal to the platform: every crossing between the system's
// texts and Qt goes through these.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString FromAnsi(std::string_view ansi);
QString FromAnsi(const char* ansi);
// Characters that code page 1252 cannot hold become '?'.
std::string ToAnsi(const QString& text);
// True when every character of text exists in code page 1252.
bool FitsAnsi(const QString& text);
bool FitsAnsi(QChar c);

}  // namespace platform
