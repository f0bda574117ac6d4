/*
 * Turns the name of the default print queue into a profile device entry, "Laser" becoming
 * "Laser,CUPS,Laser", and answers empty when there is none or code page 1252 cannot hold it.
 */
#include "platform/qt/printer_info.h"

#include <cstdio>

#include "platform/qt/cp1252.h"
#include "platform/qt/cups_queue.h"

namespace platform {

std::string DefaultPrinterEntry() {
  const QString name = DefaultQueue();
  if (name.isEmpty()) return {};
  if (!FitsAnsi(name)) {
    std::fprintf(stderr, "quillfen: the default printer's name %s has characters that cannot be used\n",
                 name.toUtf8().constData());
    return {};
  }
  const std::string ansi = ToAnsi(name);
  return ansi + ",CUPS," + ansi;
}

}  // namespace platform
