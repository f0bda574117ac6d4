// The dialogs' transfer records: plain structs in the byte layout the
// dialogs bind their controls to, field by field in binding order.
#pragma once

#include "platform/wintypes.h"

struct NewAccountRecord {
  char Name[31];
  char Street[31];
  char City[21];
  char State[11];
  char Zip[11];
  char StartBalance[11];
  char FileName[7];
};
static_assert(sizeof(NewAccountRecord) == 123);

struct CheckEntryRecord {
  char NameLine[41];
  char StreetLine[41];
  char CityLine[41];
  char Payee[31];
  char Number[5];
  char Date[9];
  char Amount[9];
  char Memo[31];
  WORD Cancelled;
};
static_assert(sizeof(CheckEntryRecord) == 210);

struct NewMonthRecord {
  WORD MonthState[13];
};
static_assert(sizeof(NewMonthRecord) == 26);

struct ReconcileRecord {
  char EndingBalance[11];
};
static_assert(sizeof(ReconcileRecord) == 11);

struct SearchRecord {
  char FromMonth[3];
  char ToMonth[3];
  char FromNumber[5];
  char ToNumber[5];
  char FromAmount[9];
  char ToAmount[9];
  char PayeeText[31];
  char MemoText[31];
};
static_assert(sizeof(SearchRecord) == 96);
