// The steps of the Check Entry dialog on its transfer record CheckEntryData:
// checking an entry, adding it to the month, writing a change back, and
// proposing the next check number; and how callers fill the record.
//
// Does not: show messages or touch the dialog's controls.
#pragma once

#include <cstdint>

#include "data/check_list.h"
#include "data/month_file.h"

// The address lines into the record, each cut to 40 characters.
void CopyAddressLines();
// An entry's five texts and its mark into the record, each cut to its field.
void CopyCheckToEntry(const CheckRec& check);
// The same for a record read from a month file (a search match): its
// cancelled flag line read as a whole number gives the mark.
void CopyMatchToEntry(const MonthFileRecord& record);

// Number, date, payee and amount given, and the amount only digits and
// points. The memo may be empty.
bool ValidateEntry();
// Also: the amount still fits its 8 characters once completed.
bool EntryFits();
// A month takes no more than MaxMonthEntries entries.
bool MonthIsFull();
// Appends the record's entry to the check list and books it into Balance;
// false (nothing changed) when no memory was left for it.
bool AddNewEntry();
// Writes the record back into SelectedCheck and moves Balance from the old
// entry to the new one.
void ApplyEdit(bool oldWasDeposit, std::int32_t oldCents);
// The number that follows: four digits, at most 9999 ("0041" -> "0042",
// "abc" -> "0001", "9999" -> "9999").
void ProposeNextNumber();
