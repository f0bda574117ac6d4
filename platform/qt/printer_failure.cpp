// PrinterFailure: the reason one printer call leaves for the next, kept in
// code page 1252 for the message box that shows it.
#include "platform/qt/printer_failure.h"

#include <cstdio>
#include <string>

#include "platform/qt/cp1252.h"
#include "platform/services.h"

namespace platform {
namespace {
std::string& Reason() {
  static std::string reason;
  return reason;
}
}  // namespace

void SetPrinterFailure(const QString& reason) {
  Reason() = ToAnsi(reason);
  std::fprintf(stderr, "quillfen: %s\n", reason.toUtf8().constData());
}

void SetPrinterFailureIfNone(const QString& reason) {
  if (Reason().empty()) SetPrinterFailure(reason);
}

void ClearPrinterFailure() { Reason().clear(); }

}  // namespace platform

const char* PrinterFailure() { return platform::Reason().c_str(); }
