#include "print/printer_job.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/open_account_state.h"
#include "platform/gdi.h"
#include "platform/services.h"

std::int16_t PrintTextHeight = 0;

namespace {

constexpr char DocumentName[] = "Checks";
constexpr int ProfileEntrySize = 81;  // at most 80 characters

// An escape of the open document failed (PrintStatus keeps only the last).
bool DocumentFailed = false;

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
  PrintTextHeight = static_cast<std::int16_t>(metrics.tmHeight);
  PrintLineHeight = LineHeightFor(metrics.tmHeight);
}

// The device entry into entryText; false when it does not fit, so that a
// cut entry (another port, another file) is never used. The buffer is one
// byte larger than the entry's room, so a longer entry shows itself.
bool ReadDeviceEntry(char (&entryText)[ProfileEntrySize + 1], std::string& reason) {
  const int length = GetProfileString("windows", "device", ",,", entryText, sizeof entryText);
  if (length < ProfileEntrySize) return true;
  std::fprintf(stderr, "quillfen: the profile's [windows] device= entry is longer than %d characters: %s...\n",
               ProfileEntrySize - 1, entryText);
  reason = "the printer setting is longer than " + std::to_string(ProfileEntrySize - 1) + " characters";
  return false;
}

HDC CreatePrinterDC(char (&entryText)[ProfileEntrySize + 1], std::string& reason) {
  if (!ReadDeviceEntry(entryText, reason)) return nullptr;
  const PrinterEntry entry = SplitPrinterEntry(entryText);
  return CreateDC(entry.Driver, entry.Device, entry.Port, nullptr);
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
  char entryText[ProfileEntrySize + 1];
  std::string reason;
  PrinterDC = CreatePrinterDC(entryText, reason);
  PrintStatus = 0;
  if (PrinterDC != nullptr) {
    PrintStatus = static_cast<std::int16_t>(
        Escape(PrinterDC, STARTDOC, static_cast<int>(std::strlen(DocumentName)), DocumentName, nullptr));
  }
  if (PrintStatus <= 0) {
    // The reason (the setting, the queue, the server) on a second line.
    if (reason.empty()) reason = PrinterFailure();
    std::string text = "Printer initialization failed";
    if (!reason.empty()) text += "\n" + reason;
    MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
    if (PrinterDC != nullptr) DeleteDC(PrinterDC);
    PrinterDC = nullptr;
    return PrintStatus;
  }
  DocumentFailed = false;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  MeasurePage();
  return PrintStatus;
}

void NewPage() {
  PrintStatus = static_cast<std::int16_t>(Escape(PrinterDC, NEWFRAME, 0, nullptr, nullptr));
  if (PrintStatus <= 0) DocumentFailed = true;
}

void PrintText(const char* text, int x, int y) {
  TextOut(PrinterDC, x, y, text, static_cast<int>(std::strlen(text)));
}

bool EndPrinting() {
  NewPage();
  if (PrintStatus > 0 && Escape(PrinterDC, ENDDOC, 0, nullptr, nullptr) <= 0) DocumentFailed = true;
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  DeleteDC(PrinterDC);
  PrinterDC = nullptr;
  return !DocumentFailed;
}
