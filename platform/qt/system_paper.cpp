#include "platform/qt/system_paper.h"

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace platform {
namespace {

QString Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? QString::fromLocal8Bit(value).trimmed() : QString();
}

// The paper name of a libpaper configuration file; empty when it has none.
QString NameInFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  while (!file.atEnd()) {
    const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    return line.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
  }
  return {};
}

// The paper of the LC_PAPER locale category, by its size in millimetres.
QPageSize LocalePaper() {
  locale_t paper = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (paper == static_cast<locale_t>(0)) return {};
  // glibc answers these two items with a number in place of a string.
  const auto millimetres = [paper](nl_item item) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(item, paper)));
  };
  const QSizeF size(millimetres(_NL_PAPER_WIDTH), millimetres(_NL_PAPER_HEIGHT));
  ::freelocale(paper);
  if (size.width() <= 0 || size.height() <= 0) return {};
  return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// A named paper, or nothing with a note on standard error when Qt knows no such name.
QPageSize Named(const QString& name, const char* source) {
  if (name.isEmpty()) return {};
  QPageSize size = PaperNamed(name);
  if (!size.isValid())
    std::fprintf(stderr, "quillfen: unknown paper \"%s\" in %s; using the locale's paper\n", name.toLocal8Bit().constData(),
                 source);
  return size;
}

}  // namespace

QPageSize PaperNamed(const QString& name) {
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
    if (id != QPageSize::Custom && size.key().compare(name, Qt::CaseInsensitive) == 0) return size;
  }
  return {};
}

QPageSize SystemPaperSize() {
  const QString variable = Variable("PAPERSIZE");
  QPageSize size = Named(variable, "PAPERSIZE");
  if (variable.isEmpty()) {
    QString file = Variable("PAPERCONF");
    if (file.isEmpty()) file = QStringLiteral("/etc/papersize");
    size = Named(NameInFile(file), file.toLocal8Bit().constData());
  }
  if (!size.isValid()) size = LocalePaper();
  return size.isValid() ? size : QPageSize(QPageSize::A4);
}

}  // namespace platform
