#include "platform/qt/printer_info.h"

#include <QPrinterInfo>

#include "platform/qt/cp1252.h"

namespace platform {

std::string DefaultPrinterEntry() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull() || info.printerName().isEmpty()) return {};
  const std::string name = ToAnsi(info.printerName());
  return name + ",CUPS," + name;
}

}  // namespace platform
