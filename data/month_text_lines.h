// Where the lines of a month file's text lie, when the text is held whole,
// by the line reader's rule: a line ends at its first CR, and the byte after
// that CR belongs to no line (whatever it is, a CR too). So in a run of CRs
// the first, third, fifth... end lines. For splitting a large month between
// threads, each of which must begin on a line of its own.
//
// Does: find the first line beginning at or after a point, count the lines
// that end in a stretch, skip lines.
// Does not: read a line's text (the line reader does) or know records.
#pragma once

#include <cstddef>

namespace month_text {

// The first line start at or after from, in a text [begin, end) whose
// first line begins at begin: end when no line begins there.
const char* LineStartFrom(const char* begin, const char* from, const char* end);

struct LineEnds {
  std::size_t count = 0;  // the lines ending in the stretch
  const char* after = nullptr;  // where the line after the last of them begins
};
// The lines that end in [begin, end), begin being a line start; after is
// begin when none does, and never beyond end.
LineEnds CountLineEnds(const char* begin, const char* end);

// The start of the line n lines after the line start at (end when the text
// ends first).
const char* SkipLines(const char* at, std::size_t n, const char* end);

}  // namespace month_text
