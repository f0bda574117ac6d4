// Every global of the open account and the program, with their start-up
// values. MainMenu is loaded at start-up before the frame exists and is
// never cleared, so ResetGlobals leaves it alone.
#include "data/open_account_state.h"

#include <cstring>

// Gives the shared state its storage and start-up values, and lets ResetGlobals restore them in a
// running program. The values stand twice, in the definitions and in ResetGlobals, so a change to
// one needs the same change in the other. Handles and device contexts are only forgotten there,
// not closed or released.
HMENU MainMenu = nullptr;
HDC ScratchDC = nullptr;
std::int16_t RowHeight = 0;

char AccountPath[PathBufferSize] = {};
char AccountBase[8] = {};
char NameLine[42] = {};
char StreetLine[42] = {};
char CityLine[42] = {};
char BalanceText[42] = {};
std::int32_t Balance = 0;

char MonthPath[PathBufferSize] = {};
std::int16_t MonthNumber = 0;
char CountText[42] = {};
bool MonthSaved = true;
HFILE MonthHandle = 0;
HFILE AccountHandle = 0;

bool AccountOpen = false;
bool RegisterExists = true;
bool CancelMode = false;
bool EditMode = false;
CheckRec* SelectedCheck = nullptr;

NewAccountRecord NewAccountData = {};
CheckEntryRecord CheckEntryData = {};
NewMonthRecord NewMonthData = {{1}};
ReconcileRecord ReconcileData = {};
SearchRecord SearchData = {};

HDC PrinterDC = nullptr;
std::int16_t PrintStatus = 0;
std::int16_t PrintPageHeight = 0;
std::int16_t PrintLineHeight = 0;

namespace {

// Taking the array by reference keeps its size: for NameLine, sizeof gives 42, not that of a
// pointer. Suits plain data only.
template <typename T>
void Zero(T& value) {
  std::memset(&value, 0, sizeof value);
}

}  // namespace

void ResetGlobals() {
  // SelectedCheck may point at a record of this list, so it has to be cleared as well.
  FreeCheckList();
  ScratchDC = nullptr;
  RowHeight = 0;
  Zero(AccountPath);
  Zero(AccountBase);
  Zero(NameLine);
  Zero(StreetLine);
  Zero(CityLine);
  Zero(BalanceText);
  Balance = 0;
  Zero(MonthPath);
  MonthNumber = 0;
  Zero(CountText);
  MonthSaved = true;
  MonthHandle = 0;
  AccountHandle = 0;
  AccountOpen = false;
  RegisterExists = true;
  CancelMode = false;
  EditMode = false;
  SelectedCheck = nullptr;
  Zero(NewAccountData);
  Zero(CheckEntryData);
  Zero(NewMonthData);
  // Has to follow the Zero above, which clears this word too.
  NewMonthData.MonthState[0] = 1;
  Zero(ReconcileData);
  Zero(SearchData);
  PrinterDC = nullptr;
  PrintStatus = 0;
  PrintPageHeight = 0;
  PrintLineHeight = 0;
}
