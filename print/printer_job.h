// The printer job: the default printer named by the profile's [windows]
// device= entry, one document "Checks", lines of text at device positions,
// page ends. Globals PrinterDC, PrintStatus, PrintPageHeight and
// PrintLineHeight (open_account_state.h), and PrintTextHeight here.
//
// Calling order: StartPrinting; only when it returned above 0, PrintText and
// NewPage any number of times, then EndPrinting once.
// Does not: select fonts or offer an abort.
#pragma once

#include <cstdint>

// The height of a printed line's characters in device pixels (the font's
// cell height); a line at y covers y to y + PrintTextHeight.
extern std::int16_t PrintTextHeight;

// Opens the printer and begins the document; above 0 on success. Otherwise
// "Printer initialization failed" has been shown, with the reason on its
// second line (the setting, the queue, the print server), and nothing stays
// open. A device entry longer than its 80 characters is never used cut: the
// start fails, and says so.
std::int16_t StartPrinting();
// Ends the page; the escape's result goes into PrintStatus.
void NewPage();
void PrintText(const char* text, int x, int y);
// Ends the last page and the document (ENDDOC only when that page ended
// well), restores the arrow cursor, deletes the device context. True when
// the printer took the whole document: every page end and the document's
// end succeeded. The caller reports false; standard error has the reason.
bool EndPrinting();

// The device entry "device,driver,port" split at its first two commas; a
// missing part is empty. Each part points into text, which is changed.
struct PrinterEntry {
  const char* Device;
  const char* Driver;
  const char* Port;
};
PrinterEntry SplitPrinterEntry(char* text);
// The printed line pitch for a character height: one and a half of it, or
// 10 when that is not above 0.
std::int16_t LineHeightFor(int charHeight);
