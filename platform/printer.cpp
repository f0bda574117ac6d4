// CreateDC, Escape, GetDeviceCaps, DeleteDC: the printer calls of services.h
// over PrinterContext. Driver "PDF" (any case) writes a PDF file named by
// the port; any other driver prints on the CUPS printer named by the device.
// An empty driver, device or port gives no device context. Each failure
// leaves its reason for PrinterFailure().
#include <QString>
#include <string>

#include "platform/qt/cp1252.h"
#include "platform/qt/printer_context.h"
#include "platform/qt/printer_failure.h"
#include "platform/services.h"

namespace {

bool Empty(const char* text) { return !text || !*text; }

}  // namespace

HDC CreateDC(const char* driver, const char* device, const char* port, const void*) {
  if (Empty(driver) || Empty(device) || Empty(port)) {
    // The profile's own failure, when it had one, is the reason.
    if (Empty(driver) && Empty(device) && Empty(port))
      platform::SetPrinterFailureIfNone(QStringLiteral("no printer is set, and the print server has no default printer"));
    else
      platform::SetPrinterFailureIfNone(QStringLiteral("the printer setting \"%1,%2,%3\" does not name a printer")
                                            .arg(platform::FromAnsi(device ? device : ""),
                                                 platform::FromAnsi(driver ? driver : ""),
                                                 platform::FromAnsi(port ? port : "")));
    return nullptr;
  }
  std::unique_ptr<platform::PrinterContext> dc =
      QString::fromLatin1(driver).compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0
          ? platform::PrinterContext::ForPdf(port)
          : platform::PrinterContext::ForPrinter(device);
  if (dc) platform::ClearPrinterFailure();
  return dc.release();
}

int Escape(HDC dc, int escape, int count, const char* input, void* output) {
  return dc ? dc->Escape(escape, count, input, output) : -1;
}

int GetDeviceCaps(HDC dc, int index) { return dc ? dc->DeviceCaps(index) : 0; }

// Only a context made by CreateDC is deleted here; a window's is released.
BOOL DeleteDC(HDC dc) {
  if (!dc || !dc->IsPrinter()) return FALSE;
  delete dc;
  return TRUE;
}
