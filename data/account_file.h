// The account file (name, street, city lines and the balance) and the names
// of an account's files.
//
// Does: read the account file into the account globals, form the base name
// and the month file names from AccountPath.
// Does not: write the account file (SaveMonthAndAccount does, and New
// Account writes a new one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/month_format.h"
#include "platform/wintypes.h"

// Reads AccountPath into NameLine, StreetLine, CityLine, BalanceText and
// Balance. When it cannot be opened: "Open File Error!" / "Error" on owner,
// no global changed, false; when a read fails after the open, the same box
// and false (the lines read before it are set).
bool ReadAccountFile(HWND owner);
// The balance line of the account file at path, read as ReadAccountFile
// reads it, without touching the globals; false when it cannot be read.
bool AccountFileBalance(const char* path, std::int64_t& balance);
// AccountBase from AccountPath: after the last '/' or '\\', up to the first
// '.', cut to AccountBase's room.
void AccountBaseFromPath();
// The characters of AccountPath up to and including its last '/' or '\\':
// the account's directory (0 for a bare name).
std::size_t AccountDirectoryLength();
// AccountPath without its last four characters (the extension with its
// point): the start of every month file's name. Empty when it does not fit.
void MonthFilePrefix(char* out, std::size_t outSize);
// Month n's file: AccountPath without its last four characters, then n and
// extension (".DAT", or ".dat" for the month opened as current).
void MonthFilePath(int month, char* out, std::size_t outSize, const char* extension = ".DAT");
