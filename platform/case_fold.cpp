// Simple case folding from the generated table of runs, and the strict
// UTF-8 decoding that decides which rule two names compare by.
#include "platform/case_fold.h"

#include <algorithm>

#include "platform/case_fold_table.h"

namespace platform {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the sequence at name[i] and moves i past it; false when it is
// not well-formed UTF-8.
bool DecodeStrict(std::string_view name, std::size_t& i, char32_t& cp) {
  const unsigned char lead = static_cast<unsigned char>(name[i]);
  int extra = 0;
  char32_t least = 0;  // the smallest code point of that length: no overlong forms
  if (lead < 0x80) {
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (name.size() - i <= static_cast<std::size_t>(extra)) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(name[i + k]);
    if (!ContinuationByte(next)) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

bool EqualAfterAsciiFolding(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

char32_t SimpleCaseFold(char32_t codePoint) {
  using casefold::FoldRun;
  using casefold::kFoldRuns;
  // The last run that starts at or before the code point.
  const FoldRun* after = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), codePoint,
                                          [](char32_t cp, const FoldRun& run) { return cp < run.first; });
  if (after == std::begin(kFoldRuns)) return codePoint;
  const FoldRun& run = *(after - 1);
  if (codePoint > run.last || (codePoint - run.first) % run.stride != 0) return codePoint;
  return static_cast<char32_t>(static_cast<std::int32_t>(codePoint) + run.delta);
}

bool FoldUtf8(std::string_view name, std::u32string& folded) {
  folded.clear();
  folded.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    if (!DecodeStrict(name, i, cp)) return false;
    folded += SimpleCaseFold(cp);
  }
  return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  std::u32string foldedA, foldedB;
  if (FoldUtf8(a, foldedA) && FoldUtf8(b, foldedB)) return foldedA == foldedB;
  return EqualAfterAsciiFolding(a, b);
}

}  // namespace platform
