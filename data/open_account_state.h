// The open-account state: every global of the program but the check list
// (check_list.h) and the application object (app/qf_app.h). All subsystems
// read and change them directly; single-threaded.
#pragma once

#include <cstdint>

#include "data/check_list.h"
#include "data/transfer_records.h"
#include "platform/wintypes.h"

// Program and windows.
extern HMENU MainMenu;
extern HDC ScratchDC;
extern std::int16_t RowHeight;

// The account.
extern char AccountPath[PathBufferSize];
extern char AccountBase[8];
extern char NameLine[42];
extern char StreetLine[42];
extern char CityLine[42];
extern char BalanceText[42];
extern std::int32_t Balance;

// The open month.
extern char MonthPath[PathBufferSize];
extern std::int16_t MonthNumber;
extern char CountText[42];
extern bool MonthSaved;
extern HFILE MonthHandle;
extern HFILE AccountHandle;

// Window state.
extern bool AccountOpen;
extern bool RegisterExists;
extern bool CancelMode;
extern bool EditMode;
extern CheckRec* SelectedCheck;

// Dialog transfer records.
extern NewAccountRecord NewAccountData;
extern CheckEntryRecord CheckEntryData;
extern NewMonthRecord NewMonthData;
extern ReconcileRecord ReconcileData;
extern SearchRecord SearchData;

// Printing.
extern HDC PrinterDC;
extern std::int16_t PrintStatus;
extern std::int16_t PrintPageHeight;
extern std::int16_t PrintLineHeight;

// Puts every global back to its start-up value, as the program has it once
// the main window is constructed: the check list freed and empty, texts and
// records zero, Balance 0, MonthSaved and RegisterExists true, January
// selected in NewMonthData. The frame's constructor and the tests use it.
void ResetGlobals();
