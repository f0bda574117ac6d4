// GetProfileString over a WIN.INI-style file: [section] lines, key=value
// lines, ';' or '#' comment lines; section and key names compare without
// regard to case and the first match wins. A value loses the blanks around
// it and one pair of enclosing quotes. The file is read on every call, so
// an edit takes effect at once. WriteProfileString changes one entry and
// leaves every other line as it was.
//
// The file is UTF-8 (a byte order mark is skipped); a file that is not
// valid UTF-8 is taken as code page 1252, as profiles of old were written.
// A value that code page 1252 cannot hold is not used: the answer is the
// caller's default and standard error says why.
//
// Only a regular file is read, and opening it never waits (a FIFO named as
// the profile would hold the program forever). A profile that exists but
// cannot be read (no permission, a directory, a FIFO) answers the default
// and never the default printer: PrinterFailure() says "cannot read the
// printer setting in PATH".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/qt/cp1252.h"
#include "platform/qt/printer_failure.h"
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

// The profile's text: UTF-8 without its byte order mark, else code page 1252.
QString DecodeProfile(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return platform::FromAnsi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString Unquoted(QString value) {
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return value.mid(1, value.size() - 2);
  return value;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

enum class Read { Done, Missing, Unreadable };

// The profile's bytes, if it is a regular file that can be read.
Read ReadProfile(const QString& path, QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Unreadable;
  struct stat info;
  Read result = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? Read::Done : Read::Unreadable;
  char buffer[4096];
  while (result == Read::Done) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0)
      bytes.append(buffer, n);
    else if (errno != EINTR)
      result = Read::Unreadable;
  }
  ::close(fd);
  return result;
}

struct Found {
  std::optional<QString> value;
  bool unreadable = false;
};

// The value of key in section; none when the file or the entry is missing
// or the file cannot be read.
Found Lookup(const QString& section, const QString& key) {
  const QString path = ProfilePath();
  QByteArray bytes;
  switch (ReadProfile(path, bytes)) {
    case Read::Missing: return {};
    case Read::Unreadable:
      platform::SetPrinterFailure(QStringLiteral("cannot read the printer setting in %1").arg(path));
      return {std::nullopt, true};
    case Read::Done: break;
  }
  const QString text = DecodeProfile(bytes);
  bool inSection = false;
  for (const QStringView raw : QStringView(text).split(u'\n')) {
    const QString line = raw.trimmed().toString();
    if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      const qsizetype close = line.indexOf(u']');
      inSection = close > 0 && SameName(line.mid(1, close - 1).trimmed(), section);
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (inSection && equals > 0 && SameName(line.left(equals).trimmed(), key))
      return {Unquoted(line.mid(equals + 1).trimmed())};
  }
  return {};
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
  platform::ClearPrinterFailure();
  if (section && key) {
    const QString sectionName = platform::FromAnsi(section), keyName = platform::FromAnsi(key);
    const Found found = Lookup(sectionName, keyName);
    value = found.value;
    if (value && !platform::FitsAnsi(*value)) {
      std::fprintf(stderr, "quillfen: the profile's [%s] %s= value \"%s\" has characters that cannot be used\n",
                   section, key, value->toUtf8().constData());
      value.reset();
    } else if (!value && !found.unreadable) {
      // A profile that cannot be read says nothing: the default printer
      // would print where the user may have said otherwise.
      value = Fallback(sectionName, keyName);
    }
  }
  return CopyOut(value ? platform::ToAnsi(*value) : std::string(defaultText ? defaultText : ""), buffer, size);
}

namespace {

// The text with key=value in section, the line of an entry there replaced,
// else added after the section's last entry, else the section added at the end.
QString WithEntry(const QString& text, const QString& section, const QString& key, const QString& value) {
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  const QString entry = key + u'=' + value;
  qsizetype insertAt = -1;
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      inSection = close > 0 && SameName(line.mid(1, close - 1).trimmed(), section);
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0 && SameName(line.left(equals).trimmed(), key)) {
      lines[i] = entry;
      return lines.join(u'\n') + u'\n';
    }
    if (!line.isEmpty()) insertAt = i + 1;
  }
  if (insertAt < 0) {
    lines << u'[' + section + u']';
    insertAt = lines.size();
  }
  lines.insert(insertAt, entry);
  return lines.join(u'\n') + u'\n';
}

}  // namespace

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  if (!section || !key || !value) return FALSE;
  const QString path = ProfilePath();
  QByteArray bytes;
  if (ReadProfile(path, bytes) == Read::Unreadable) return FALSE;
  const QString text = WithEntry(DecodeProfile(bytes), platform::FromAnsi(section), platform::FromAnsi(key),
                                 platform::FromAnsi(value));
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return FALSE;
  file.write(text.toUtf8());
  return file.commit() ? TRUE : FALSE;
}
