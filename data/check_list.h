// The check record and the in-memory list of the open month's entries.
//
// Does: hold one month's checks and deposits as a singly linked list in
// entry order (CheckHead, CheckTail, CheckCount), append, clear, index.
// The records a month file brings come from the list's pool (blocks of
// records, no heap allocation each); records added later (the entry
// dialog) are allocated singly with new. A reader may also take many
// pooled records at once and fill them on several threads. ClearCheckList
// frees the single ones and keeps the pool's blocks for the next month the
// list reads.
// Appending counts the records appended in CheckCount.
// Does not: read or write files, change the balance, or refuse a record
// beyond a month's room (whoever appends asks MaxMonthEntries first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct CheckRec {
  char Number[7];
  char Date[11];
  char Payee[31];
  char Amount[11];
  char Memo[31];
  bool Cancelled;
  CheckRec* Next;
};

// The number text that marks a deposit; any other number is a check.
inline constexpr const char DepositNumber[] = "9999";
// Compared exactly and case-sensitively.
bool IsDeposit(const char* number);

extern CheckRec* CheckHead;
extern CheckRec* CheckTail;
extern std::int16_t CheckCount;
// The most entries one month can hold (CheckCount's largest value).
inline constexpr std::int16_t MaxMonthEntries = 32767;

// Links a record behind the tail, one more in CheckCount: one made with
// new, or one from NewPooledCheck.
void AppendCheck(CheckRec* check);
// A zeroed record from the list's pool, for a reader that brings many; it
// lives until ClearCheckList. nullptr when memory ran out.
CheckRec* NewPooledCheck();
// n records from the pool for a reader that fills each itself (they are not
// zeroed), as runs of consecutive records in list order. They live until
// ClearCheckList. False when memory ran out: then none is taken.
bool TakePooledChecks(std::size_t n, std::vector<std::span<CheckRec>>& runs);
// Links records taken with TakePooledChecks behind the tail, count more in
// CheckCount: the caller has linked the count records first through last
// by their Next.
void AppendPooledChecks(CheckRec* first, CheckRec* last, std::size_t count);
// Frees the records made with new and hands the pool's back to the pool
// (their memory stays for the next month); the list is empty and
// CheckCount 0.
void ClearCheckList();
// ClearCheckList, and the pool's memory given back as well.
void FreeCheckList();
// The n-th record counting from 1; the caller ensures 1 <= n <= CheckCount.
CheckRec* CheckAt(std::int16_t n);
