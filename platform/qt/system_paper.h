// The paper the system prints on, as a Debian desktop sets it: the
// PAPERSIZE variable, else the file named by PAPERCONF or /etc/papersize
// (libpaper's order and format: the first word of the first line that is
// not a comment), else the locale's LC_PAPER. Internal to the platform.
//
// Does not: read a printer's own paper (the print server's queues have
// theirs), or know papers that Qt's page sizes do not name.
#pragma once

#include <QPageSize>
#include <QString>

namespace platform {

// The page size named by a libpaper paper name ("a4", "Letter"); an
// invalid QPageSize for a name Qt does not know.
QPageSize PaperNamed(const QString& name);

// The system's paper; A4 when nothing says otherwise.
QPageSize SystemPaperSize();

}  // namespace platform
