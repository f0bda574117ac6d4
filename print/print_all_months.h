// The whole register on paper: every entry of month files 0 to 12 under the
// heading, then the end of the document.
#pragma once

#include "platform/wintypes.h"

// Called after a successful StartPrinting; ends the document. A month file
// that does not open gives "File open error!" / "Error" on owner and is left
// out. False when the printer did not take the document (EndPrinting).
bool PrintAllMonths(HWND owner);
