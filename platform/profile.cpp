// GetProfileString over a WIN.INI-style file: [section] lines, key=value
// lines, ';' or '#' comment lines; section and key names compare without
// regard to case and the first match wins. A value loses the blanks around
// it and one pair of enclosing quotes. The file is read on every call, so
// an edit takes effect at once. Does not write the profile.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/qt/cp1252.h"
#include "platform/qt/printer_info.h"
#include "platform/services.h"

namespace {

QString EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? QString::fromLocal8Bit(value) : QString();
}

// $QUILLFEN_PROFILE, else $XDG_CONFIG_HOME/quillfen/win.ini (~/.config by default).
QString ProfilePath() {
  QString path = EnvPath("QUILLFEN_PROFILE");
  if (!path.isEmpty()) return path;
  QString config = EnvPath("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/quillfen/win.ini");
}

QString Unquoted(QString value) {
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return value.mid(1, value.size() - 2);
  return value;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The value of key in section, or nothing when the file or the entry is missing.
std::optional<QString> Lookup(const QString& section, const QString& key) {
  QFile file(ProfilePath());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  bool inSection = false;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = platform::FromAnsi(std::string_view(raw.constData(), raw.size())).trimmed();
    if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      const qsizetype close = line.indexOf(u']');
      inSection = close > 0 && SameName(line.mid(1, close - 1).trimmed(), section);
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (inSection && equals > 0 && SameName(line.left(equals).trimmed(), key))
      return Unquoted(line.mid(equals + 1).trimmed());
  }
  return std::nullopt;
}

// The default printer stands in for a missing [windows] device= entry.
std::optional<QString> Fallback(const QString& section, const QString& key) {
  if (!SameName(section, QStringLiteral("windows")) || !SameName(key, QStringLiteral("device"))) return std::nullopt;
  const std::string entry = platform::DefaultPrinterEntry();
  if (entry.empty()) return std::nullopt;
  return platform::FromAnsi(entry);
}

int CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace

// Copies at most size - 1 characters and a terminating zero; returns the
// number of characters copied. Without a section or key name the answer is
// the default (listing names is not supported).
int GetProfileString(const char* section, const char* key, const char* defaultText, char* buffer, int size) {
  std::optional<QString> value;
  if (section && key) {
    const QString sectionName = platform::FromAnsi(section), keyName = platform::FromAnsi(key);
    value = Lookup(sectionName, keyName);
    if (!value) value = Fallback(sectionName, keyName);
  }
  return CopyOut(value ? platform::ToAnsi(*value) : std::string(defaultText ? defaultText : ""), buffer, size);
}
