// The files of a new account: the account file FileName.qfn (four lines)
// and the thirteen empty month files, in the current directory, all made
// together or none.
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

// How making the files ended: Created ("New Account Files Created" shown),
// Failed (the user declined, or nothing could be made: the caller shows its
// failure), Refused (the name would share month files with another
// account; the message said so). Only Created touched any file.
enum class AccountFilesResult { Created, Failed, Refused };
// Writes the account's fourteen files as one set, asking on owner before
// replacing an existing account file.
AccountFilesResult CreateAccountFiles(const NewAccountRecord& data, HWND owner);
