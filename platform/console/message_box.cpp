// MessageBox for programs without windows: the box becomes one line on
// standard error, "caption: text". Nobody can answer, so a question gets
// the answer that changes nothing (No, or Cancel where the box offers it).
//
// Does not: wait, show a window, or need Qt.
#include <cstdio>

#include "platform/services.h"

namespace {

int QuietAnswer(UINT style) {
  switch (style & 0x000F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBox(HWND, const char* text, const char* caption, UINT style) {
  // The boxes' texts are fixed ASCII texts of the program.
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
  return QuietAnswer(style);
}
