// The line reader on well-formed and malformed lines: it never writes past
// its buffer, always ends the text and never loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/month_file.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {

struct LineCase {
  const char* name;
  std::string bytes;
  int limit;
  std::vector<std::string> lines;  // what successive reads give; then ""
};

// Reads every expected line with a buffer of exactly limit + 1 bytes followed
// by guard bytes that must stay untouched.
void ExpectLinesIn(const LineCase& c, const std::string& bytes) {
  qftest::TempDir dir;
  qftest::WriteBytes(dir / "in.dat", bytes);
  HFILE f = _lopen((dir / "in.dat").c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  for (std::size_t i = 0; i <= c.lines.size() + 1; ++i) {
    std::vector<char> buffer(static_cast<std::size_t>(c.limit) + 1 + 8, '#');
    ReadLine(f, buffer.data(), c.limit);
    const std::string expected = i < c.lines.size() ? c.lines[i] : "";
    EXPECT_EQ(std::string(buffer.data()), expected) << c.name << ", read " << i;
    for (std::size_t k = static_cast<std::size_t>(c.limit) + 1; k < buffer.size(); ++k) {
      ASSERT_EQ(buffer[k], '#') << c.name << ": byte " << k << " past the buffer";
    }
  }
  _lclose(f);
}

// Each case alone (its lines near the end of the read buffer) and, where
// empty lines after it read the same as the end of the file, followed by
// them (its lines well inside the buffer).
void ExpectLines(const LineCase& c) {
  ExpectLinesIn(c, c.bytes);
  const bool endsLine = c.bytes.empty() || c.bytes.ends_with("\r\n");
  std::string emptyLines;
  for (int i = 0; i < 40; ++i) emptyLines += "\r\n";
  if (endsLine) ExpectLinesIn(c, c.bytes + emptyLines);
}

TEST(ReadLine, LinesWellFormedAndMalformed) {
  const std::string longLine(100000, 'x');  // crosses the read buffer's edges
  const LineCase cases[] = {
      {"plain lines", "101\r\n1/2/92\r\n", 8, {"101", "1/2/92"}},
      {"empty line", "\r\nA\r\n", 4, {"", "A"}},
      {"exactly the limit", "1234\r\n5\r\n", 4, {"1234", "5"}},
      {"one past the limit", "12345\r\n6\r\n", 4, {"1234", "6"}},
      {"far past the limit", "ABCDEFGHIJ\r\nK\r\n", 4, {"ABCD", "K"}},
      {"long line across buffers", longLine + "\r\nend\r\n", 30, {std::string(30, 'x'), "end"}},
      {"long line at a buffer edge", std::string(65536 - 2, 'y') + "\r\nz\r\n", 65536, {std::string(65534, 'y'), "z"}},
      {"lone LF is text", "a\nb\r\nc\r\n", 8, {"a\nb", "c"}},
      {"CR then another byte", "ab\rXcd\r\n", 8, {"ab", "cd"}},
      {"CR at the limit's edge", "abcd\rZef\r\n", 4, {"abcd", "ef"}},
      {"missing last CR LF", "one\r\ntwo", 8, {"one", "two"}},
      {"CR as the last byte", "one\r", 8, {"one"}},
      {"empty file", "", 8, {}},
      {"binary bytes", std::string("\x01\xFF\x7F\xE9", 4) + "\r\n", 8, {"\x01\xFF\x7F\xE9"}},
      {"zero limit", "abc\r\nd\r\n", 0, {"", ""}},
      {"overlong last line without end", "abcdefgh", 3, {"abc"}},
  };
  for (const auto& c : cases) ExpectLines(c);
}

TEST(ReadLine, ANulByteEndsTheTextButNotTheLine) {
  qftest::TempDir dir;
  qftest::WriteBytes(dir / "in.dat", std::string("ab\0cd\r\nnext\r\n", 13));
  HFILE f = _lopen((dir / "in.dat").c_str(), OF_READ);
  char buffer[9];
  ReadLine(f, buffer, 8);
  EXPECT_EQ(std::string(buffer, 5), std::string("ab\0cd", 5));
  ReadLine(f, buffer, 8);
  EXPECT_STREQ(buffer, "next");
  _lclose(f);
}

}  // namespace
