// Other services of the host system: message boxes, cursors, the profile,
// the printer.
//
// Message boxes, the file dialog and modal dialog runs pass through one
// replaceable user interface (the real one shows Qt's windows; tests
// install the scripted one of platform/testing/).
//
// Profile: WIN.INI-style, UTF-8 (or code page 1252),
// $XDG_CONFIG_HOME/quillfen/win.ini (default ~/.config/quillfen/win.ini) or
// the file named by QUILLFEN_PROFILE. With no [windows] device= entry the
// answer is the system's default printer (CUPS) as "Name,CUPS,Name", or the
// default given when there is none. WriteProfileString keeps what the
// program remembers for the user (the layout of an account's CSV
// statements).
//
// Printer: CreateDC(driver, device, port): driver "PDF" writes a PDF file
// named by port, on the system's paper; any other non-empty driver prints on
// the CUPS printer named device, on its default paper; anything else gives
// no device context. Escape STARTDOC begins a document named by its input,
// NEWFRAME ends a page (a page with nothing drawn on it is never emitted),
// ENDDOC ends the document and hands it to the file or the print server:
// it fails when they do not take it. The printer's default font is DejaVu
// Sans Mono, 10 pt.
#pragma once

#include "platform/wintypes.h"

// Texts and titles are shown exactly as given (code page 1252).
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
// The same box with its text in UTF-8, for a text that holds what code page
// 1252 cannot (a path the user gave); the caption is code page 1252.
int MessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style);

HCURSOR LoadCursor(void* instance, int id);  // IDC_ARROW, IDC_WAIT
HCURSOR SetCursor(HCURSOR cursor);           // application-wide; returns the previous

int GetProfileString(const char* section, const char* key, const char* defaultText, char* buffer, int size);
// Sets key=value in section, the section added where it is missing; every
// other line stays as it is. The profile is replaced whole (written beside
// it, then renamed over it); FALSE when it cannot be read or written.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

HDC CreateDC(const char* driver, const char* device, const char* port, const void* initData);
int Escape(HDC dc, int escape, int count, const char* input, void* output);
int GetDeviceCaps(HDC dc, int index);
BOOL DeleteDC(HDC dc);
// Why the last attempt to reach the printer failed (the profile could not be
// read, no such printer, no print server, the document could not begin), in
// a few words; "" when it did not fail or no reason is known.
const char* PrinterFailure();
