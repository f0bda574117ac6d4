// Code page 1252 to and from Qt's Unicode.
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/cp1252.h"

namespace {

// Zero is left out, which makes 255 bytes, each giving one UTF-16 unit. Bytes to which the code
// page assigns no character must survive the trip too.
TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  QString text = platform::FromAnsi(all);
  EXPECT_EQ(text.size(), 255);
  EXPECT_TRUE(platform::FitsAnsi(text));
  EXPECT_EQ(platform::ToAnsi(text), all);
}

// Each pair is checked both ways. From 0x80 to 0x9F the page differs from Latin-1: 0x80 is the
// euro sign.
TEST(Cp1252, MapsTheCharactersOfItsUpperHalf) {
  const struct {
    const char* ansi;
    const char* utf8;
  } cases[] = {{"\xE9", "é"}, {"\x80", "€"}, {"\x93q\x94", "“q”"}, {"\x8A\x9F", "ŠŸ"}, {"\xA0\xFF", "\u00A0ÿ"}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FromAnsi(c.ansi), QString::fromUtf8(c.utf8)) << c.utf8;
    EXPECT_EQ(platform::ToAnsi(QString::fromUtf8(c.utf8)), c.ansi) << c.utf8;
  }
}

TEST(Cp1252, CharactersItCannotHoldBecomeQuestionMarks) {
  QString text = QString::fromUtf8("aΩ☃😀");
  EXPECT_FALSE(platform::FitsAnsi(text));
  EXPECT_FALSE(platform::FitsAnsi(QChar(0x03A9)));
  // U+20AC fits although it lies above 0xFF, since the page holds it as 0x80.
  EXPECT_TRUE(platform::FitsAnsi(QChar(0x20AC)));
  EXPECT_EQ(platform::ToAnsi(text), "a?\?\?\?");  // the emoji is two UTF-16 units
}

}  // namespace
