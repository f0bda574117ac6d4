#include "print/printer_job.h"

#include <cstring>

#include "data/open_account_state.h"
#include "platform/gdi.h"
#include "platform/services.h"

namespace {

constexpr char DocumentName[] = "Checks";
constexpr int ProfileEntrySize = 81;

// Cuts text at its next comma; the rest after it, or "" when there is none.
char* CutAtComma(char* text) {
  char* comma = std::strchr(text, ',');
  if (comma == nullptr) return text + std::strlen(text);
  *comma = 0;
  return comma + 1;
}

void MeasurePage() {
  TEXTMETRIC metrics;
  GetTextMetrics(PrinterDC, &metrics);
  PrintPageHeight = static_cast<std::int16_t>(GetDeviceCaps(PrinterDC, VERTRES));
  PrintLineHeight = LineHeightFor(metrics.tmHeight);
}

}  // namespace

PrinterEntry SplitPrinterEntry(char* text) {
  PrinterEntry entry;
  entry.Device = text;
  char* driver = CutAtComma(text);
  entry.Driver = driver;
  entry.Port = CutAtComma(driver);
  return entry;
}

std::int16_t LineHeightFor(int charHeight) {
  const int height = charHeight + charHeight / 2;
  return static_cast<std::int16_t>(height > 0 ? height : 10);
}

std::int16_t StartPrinting() {
  char entryText[ProfileEntrySize];
  GetProfileString("windows", "device", ",,", entryText, sizeof entryText);
  const PrinterEntry entry = SplitPrinterEntry(entryText);
  PrinterDC = CreateDC(entry.Driver, entry.Device, entry.Port, nullptr);
  PrintStatus = 0;
  if (PrinterDC != nullptr) {
    PrintStatus = static_cast<std::int16_t>(
        Escape(PrinterDC, STARTDOC, static_cast<int>(std::strlen(DocumentName)), DocumentName, nullptr));
  }
  if (PrintStatus <= 0) {
    MessageBox(nullptr, "Printer initialization failed", "Error", MB_OK | MB_ICONEXCLAMATION);
    if (PrinterDC != nullptr) DeleteDC(PrinterDC);
    PrinterDC = nullptr;
    return PrintStatus;
  }
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  MeasurePage();
  return PrintStatus;
}

void NewPage() { PrintStatus = static_cast<std::int16_t>(Escape(PrinterDC, NEWFRAME, 0, nullptr, nullptr)); }

void PrintText(const char* text, int x, int y) {
  TextOut(PrinterDC, x, y, text, static_cast<int>(std::strlen(text)));
}

void EndPrinting() {
  NewPage();
  if (PrintStatus > 0) Escape(PrinterDC, ENDDOC, 0, nullptr, nullptr);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DeleteDC(PrinterDC);
  PrinterDC = nullptr;
}
