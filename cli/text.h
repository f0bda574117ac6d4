// Text between the account's files (code page 1252), the statements (UTF-8,
// or code page 1252 when not valid UTF-8) and the terminal (UTF-8).
//
// Does not: fold case beyond ASCII, or know any file format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 1252 to UTF-8, every character as it is (a '\\' stays).
std::string Utf8FromAnsi(std::string_view ansi);
// UTF-8 to code page 1252, '?' for a character it cannot hold.
std::string AnsiFromUtf8(std::string_view utf8);
// The same as a view: ansi itself when it is ASCII, else its conversion,
// kept in converted.
std::string_view Utf8View(std::string_view ansi, std::string& converted);
// Bytes of a statement as UTF-8: kept when they are UTF-8 already, else
// read as code page 1252.
std::string Utf8FromBytes(std::string_view bytes);
bool IsUtf8(std::string_view bytes);
// Without leading and trailing blanks, tabs, CR and LF.
std::string_view Trim(std::string_view text);
// Characters (code points) of a UTF-8 text, for lining up columns.
std::size_t DisplayWidth(std::string_view utf8);
// ASCII letters upper-cased, for comparisons that ignore case.
std::string UpperAscii(std::string_view text);
