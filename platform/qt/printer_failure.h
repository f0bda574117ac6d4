// Why the last attempt to reach the printer failed, for PrinterFailure()
// of services.h: the profile that names it, the device context, the start
// of the document. Each step clears it when it succeeds (the profile when
// it is read) and sets it when it fails, with the same line on standard
// error. Internal to the platform.
#pragma once

#include <QString>

namespace platform {

void SetPrinterFailure(const QString& reason);
// Sets it only when no earlier step of this attempt gave a reason.
void SetPrinterFailureIfNone(const QString& reason);
void ClearPrinterFailure();

}  // namespace platform
