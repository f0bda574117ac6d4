// What libofx said of a file it read, sorted by what it means for the
// import: its errors (and OpenSP's, which it passes on) as the file's own
// lines, each of one kind: an entity that is not defined (a bare '&' in a
// name), an element the OFX standard does not define or not in that place,
// what follows from such an element (required elements missing around it,
// libofx's own complaints about the data it lost), or anything else.
//
// Does not: run libofx (ofx_statement.cpp does) or decide what to do.
#pragma once

#include <string>
#include <vector>

// Empty is never a message's own kind: the import gives it to an element
// out of its place that the file's text shows empty (an absent one).
enum class OfxErrorKind { Entity, UnknownElement, Empty, Consequence, Other };

struct OfxError {
  OfxErrorKind Kind = OfxErrorKind::Other;
  std::string Text;     // the message, without libofx's and OpenSP's prefixes
  std::string Element;  // the element or entity it names: for Entity, UnknownElement, and Other of an element out of place
  long Line = 0;        // in libofx's count (from its <OFX>); 0 when it names none
};

// The errors of libofx's messages (its warnings are left out), in order.
std::vector<OfxError> OfxErrors(const std::string& messages);
