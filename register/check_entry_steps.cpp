// The Check Entry dialog's steps on CheckEntryData.
#include "register/check_entry_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/money.h"
#include "data/month_file.h"
#include "data/open_account_state.h"

namespace {

// Copies at most the room of dst minus one and always terminates.
template <std::size_t N, std::size_t M>
void CopyText(char (&dst)[N], const char (&src)[M]) {
  // The source is searched no further than its own size M, so a field without a terminator is not
  // overread; N - 1 keeps room for the terminator.
  std::size_t length = strnlen(src, std::min(N - 1, M));
  std::memcpy(dst, src, length);
  // Zeroing the whole rest terminates the text and wipes what a longer earlier text left behind.
  std::memset(dst + length, 0, N - length);
}

// What an entry does to Balance: a deposit adds its cents, a check takes them off.
std::int32_t Booked(bool deposit, std::int32_t cents) { return deposit ? cents : CentsMinus(0, cents); }

// The five texts of a check list record or of a month file record.
template <typename Entry>
void CopyTextsToEntry(const Entry& entry) {
  CopyText(CheckEntryData.Number, entry.Number);
  CopyText(CheckEntryData.Date, entry.Date);
  CopyText(CheckEntryData.Payee, entry.Payee);
  CopyText(CheckEntryData.Amount, entry.Amount);
  CopyText(CheckEntryData.Memo, entry.Memo);
}

}  // namespace

void CopyAddressLines() {
  CopyText(CheckEntryData.NameLine, NameLine);
  CopyText(CheckEntryData.StreetLine, StreetLine);
  CopyText(CheckEntryData.CityLine, CityLine);
}

void CopyCheckToEntry(const CheckRec& check) {
  CopyTextsToEntry(check);
  CheckEntryData.Cancelled = check.Cancelled ? 1 : 0;
}

void CopyMatchToEntry(const MonthFileRecord& record) {
  CopyTextsToEntry(record);
  CheckEntryData.Cancelled = static_cast<WORD>(WholeNumber(record.Flag));
}

bool ValidateEntry() {
  const CheckEntryRecord& e = CheckEntryData;
  return e.Number[0] && e.Date[0] && e.Payee[0] && e.Amount[0] && OnlyDigitsAndPoints(e.Amount);
}

// Completing can lengthen the amount: "123456" would become "123456.00", nine characters, and is
// refused here before anything is stored.
bool EntryFits() { return ValidateEntry() && CompletedLength(CheckEntryData.Amount) <= AmountLimit; }

bool MonthIsFull() { return CheckCount >= MaxMonthEntries; }

bool AddNewEntry() {
  // Allocated before anything else is touched, so running out of memory leaves the list, Balance
  // and MonthSaved as they were.
  auto* check = new (std::nothrow) CheckRec{};
  if (!check) return false;
  MonthSaved = false;
  CopyText(check->Number, CheckEntryData.Number);
  CopyText(check->Date, CheckEntryData.Date);
  CopyText(check->Payee, CheckEntryData.Payee);
  CopyText(check->Amount, CheckEntryData.Amount);
  CopyText(check->Memo, CheckEntryData.Memo);
  check->Cancelled = CheckEntryData.Cancelled == 1;
  AppendCheck(check);
  // A check of "12.50" lowers Balance by 1250 cents, a deposit of the same amount raises it by
  // 1250. The Cancelled mark plays no part.
  Balance = CentsPlus(Balance, Booked(IsDeposit(check->Number), AmountToCents(check->Amount)));
  return true;
}

// The caller must read the old kind and cents from SelectedCheck before the call, because the
// copies below overwrite them.
void ApplyEdit(bool oldWasDeposit, std::int32_t oldCents) {
  MonthSaved = false;
  CheckRec& check = *SelectedCheck;
  CopyText(check.Number, CheckEntryData.Number);
  CopyText(check.Date, CheckEntryData.Date);
  CopyText(check.Payee, CheckEntryData.Payee);
  CopyText(check.Amount, CheckEntryData.Amount);
  CopyText(check.Memo, CheckEntryData.Memo);
  check.Cancelled = CheckEntryData.Cancelled == 1;
  std::int32_t newCents = AmountToCents(check.Amount);
  // The old booking is taken back, then the new one made: a check changed from 10.00 to 12.50
  // gives +1000 and -1250, so Balance falls by 250 cents. This also covers a check turned into a
  // deposit.
  Balance = CentsPlus(CentsMinus(Balance, Booked(oldWasDeposit, oldCents)), Booked(IsDeposit(check.Number), newCents));
}

void ProposeNextNumber() {
  std::int32_t next = WholeNumber(CheckEntryData.Number);
  // Comparing before adding keeps a very large number from overflowing, and a deposit's "9999" is
  // proposed again for the next entry.
  next = next >= 9999 ? 9999 : next + 1;
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(next));
  std::size_t length = std::strlen(digits);
  std::size_t room = sizeof CheckEntryData.Number - 1;
  std::memset(CheckEntryData.Number, '0', room);
  CheckEntryData.Number[room] = '\0';
  // Right-aligns the digits over the zeros: "42" goes in at offset 2 and gives "0042". Digits
  // wider than the field would start before it, so then the zeros stay.
  if (length <= room) std::memcpy(CheckEntryData.Number + room - length, digits, length);
}
