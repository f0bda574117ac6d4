// Names compared without regard to case, as the file dialog's lower-case
// path and the names on disk must meet: Unicode simple case folding of
// names that are valid UTF-8; a name that is not valid UTF-8 compares byte
// for byte after folding its ASCII letters only.
//
// Does not: fold one character into several (full folding: "ß" stays "ß"),
// fold by locale (no Turkish dotless i), normalise (a precomposed "é" and
// "e" with a combining accent differ), or use Qt.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The simple case folding of one code point; the code point itself when it
// has none.
char32_t SimpleCaseFold(char32_t codePoint);

// The code points of a UTF-8 name, each folded, in folded; false (and
// folded unspecified) when the name is not valid UTF-8: a stray or missing
// continuation byte, an overlong form, a surrogate, or past U+10FFFF.
bool FoldUtf8(std::string_view name, std::u32string& folded);

// The rule by which two file names are the same name.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform
