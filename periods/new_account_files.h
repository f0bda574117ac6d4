// The files of a new account: the account file FileName.qfn (four lines)
// and the thirteen empty month files, in the current directory.
//
// Does not: open the account or change any global.
#pragma once

#include <cstddef>

#include "data/transfer_records.h"
#include "platform/wintypes.h"

// Every field filled, and the starting balance only digits and points and
// within the 32-bit range of cents.
bool NewAccountEntriesComplete(const NewAccountRecord& data);

// The starting balance completed to two decimals (room 14: at most 13
// characters), the record left as typed.
inline constexpr std::size_t CompletedBalanceSize = 14;
void CompleteStartBalance(const NewAccountRecord& data, char* out /* CompletedBalanceSize */);

// Writes the account's fourteen files, asking on owner before replacing an
// existing account file. False when the user declined or a file could not
// be written; "New Account Files Created" has been shown when true.
bool CreateAccountFiles(const NewAccountRecord& data, HWND owner);
