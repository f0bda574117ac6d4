// A plain model of one account and of the program holding it, for the
// random sessions: the fourteen files' bytes, formatted here from their
// layouts and never by the program's own writers, and the program's state
// that decides what a user's next command does (the open month in memory,
// the balance, whether the month is saved, cancel mode).
//
// Does: the text rules a user meets (what an edit box keeps of what is
// typed, completing an amount, reading a balance line, 32-bit cents), the
// files as bytes, a save, Start New Year's carry, a fresh start.
// Does not: drive the program (session_runner.h does) or know its code.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace model {

// The account file's third line is kept to 41 characters when written and
// read (the room of the program's city line): the longest address typed
// into New Account (42 with its blanks) loses only its last character.
inline constexpr std::size_t kCityLineRead = 41;

// One check or deposit; texts are code page 1252 bytes as stored.
struct Entry {
  std::string number, date, payee, amount, memo;
  bool cancelled = false;
  bool operator==(const Entry&) const = default;
};

// The fourteen files of the account "home".
struct Account {
  std::string name, street, city, balance;  // the account file's four lines
  std::array<std::vector<Entry>, 13> months;
  bool operator==(const Account&) const = default;
  // File name in lower case to bytes.
  std::map<std::string, std::string> Files() const;
};

// What the program holds (its globals, as a user sees their effects).
struct Program {
  bool registerExists = true;  // the "No Account Open" window after a start
  bool open = false;
  int month = -1;              // the month last loaded (-1: none since the start)
  int chosenMonth = 1;         // what the New Month dialog opens on
  std::vector<Entry> list;
  std::uint32_t balance = 0;   // 32-bit cents, wrapping as the program's do
  bool saved = true;
  bool cancelMode = false;
  std::string nameLine, streetLine, cityLine;
};

struct State {
  Account files;
  Program program;
};

// A deposit is numbered exactly "9999".
bool IsDeposit(const Entry& e);
// What an entry does to the balance, in wrapping 32-bit cents.
std::uint32_t Booked(const Entry& e);
// Points removed, each character counting its code minus 48 at its place.
std::uint32_t AmountCents(const std::string& amount);
// A balance line: an optional '-' and then as an amount.
std::int32_t BalanceLineCents(const std::string& line);
// Two decimals: "12" 12.00, "12." 12.00, "12.5" 12.50, "1.234" 1.234.00.
std::string CompleteDecimals(const std::string& text);
bool OnlyDigitsAndPoints(const std::string& text);
// What an edit box keeps of a text typed into it as UTF-8: characters code
// page 1252 holds, as its bytes, up to limit characters.
std::string Typed(const std::string& utf8, std::size_t limit);
// The code page 1252 bytes back as UTF-8, to type them again.
std::string ToUtf8(const std::string& cp1252);

// The month file's and the account file's bytes.
std::string MonthBytes(const std::vector<Entry>& entries);
std::string AccountBytes(const Account& a);

// Save: the open month and the account file from what the program holds.
void Save(State& s);
// Open of month m: the account file read, the month loaded.
void ReadAccount(State& s);
void LoadMonth(State& s, int m);
// Start New Year: every entry not cleared into month 0, in month order.
void CarryYear(Account& a);
// Whether Start New Year keeps a copy of the year it closes: months 1 to
// 12 hold entries, or month 0 holds cleared ones the new year drops.
bool YearIsKept(const Account& a);
// The year the kept copy is named for: the one most full dates of months 1
// to 12 give (month first, two digits 1970 to 2069; the earlier of years
// given equally often), or "" when none gives one.
std::string NamedYear(const Account& a);
// A new start of the program (after Exit or a crash).
void Restart(State& s);

}  // namespace model
