#include "platform/qt/cp1252.h"

#include <array>

namespace platform {
namespace {

// Bytes 0x80 to 0x9F; 0 where the code page leaves a byte undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ToUnicode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) {
    char16_t u = kHigh[b - 0x80];
    return u ? u : static_cast<char16_t>(b);  // undefined bytes map to their C1 control
  }
  return static_cast<char16_t>(b);
}

// The byte for a character, or -1 when the code page has none.
int ToByte(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == u) return static_cast<int>(0x80 + i);
  if (u >= 0x80 && u <= 0x9F && kHigh[u - 0x80] == 0) return u;
  return -1;
}

}  // namespace

QString FromAnsi(std::string_view ansi) {
  QString out;
  out.reserve(static_cast<qsizetype>(ansi.size()));
  for (char c : ansi) out.append(QChar(ToUnicode(static_cast<unsigned char>(c))));
  return out;
}

QString FromAnsi(const char* ansi) { return FromAnsi(std::string_view(ansi ? ansi : "")); }

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    int b = ToByte(c.unicode());
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

bool FitsAnsi(QChar c) { return ToByte(c.unicode()) >= 0; }

bool FitsAnsi(const QString& text) {
  for (QChar c : text)
    if (!FitsAnsi(c)) return false;
  return true;
}

}  // namespace platform
