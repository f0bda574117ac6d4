// The line-end scan against its portable form, and the line positions it
// gives against the line rule walked byte by byte: for texts thick with
// CRs, LFs and CR runs, at every start and end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/month_format.h"

namespace {

using namespace month_format;

std::string RandomText(std::mt19937& random, std::size_t size) {
  // 0x8D: a CR's bits with the high bit set, which a signed compare must not take for one.
  const char alphabet[] = {'\r', '\r', '\n', 'a', '\0', static_cast<char>(0x8D), static_cast<char>(0xFF)};
  std::string text(size, 'a');
  for (char& c : text) c = alphabet[random() % sizeof alphabet];
  return text;
}

// The line rule byte by byte: the starts of the lines of [begin, end), each
// after the CR that ends the line before and the byte after it.
std::vector<std::size_t> LineStarts(const std::string& text, std::size_t begin, std::size_t end) {
  std::vector<std::size_t> starts{begin};
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] != '\r') continue;
    i = std::min(i + 1, end);  // the byte after the CR, unexamined
    starts.push_back(std::min(i + 1, end));
  }
  return starts;
}

TEST(LineEndScan, FindsTheCrsItsPortableFormFinds) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 2000; ++round) {
    const std::string block = RandomText(random, ScanBlock);
    ASSERT_EQ(CrBits(block.data()), CrBitsPortable(block.data())) << round;
  }
  const std::string none(ScanBlock, 'a'), all(ScanBlock, '\r');
  EXPECT_EQ(CrBits(none.data()), 0u);
  EXPECT_EQ(CrBits(all.data()), ~std::uint64_t{0});
}

TEST(LineEndScan, FindCrGivesTheFirstCr) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string text = RandomText(random, random() % 300);
    if (round % 2 == 0)  // long stretches without a CR, past several blocks
      for (char& c : text)
        if (c == '\r' && random() % 8 != 0) c = 'b';
    const char* end = text.data() + text.size();
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const std::size_t cr = text.find('\r', at);
      ASSERT_EQ(FindCr(text.data() + at, end) - text.data(),
                static_cast<std::ptrdiff_t>(cr == std::string::npos ? text.size() : cr))
          << round << " from " << at;
    }
  }
}

TEST(LineEndScan, LinePositionsFollowTheLineRule) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const std::string text = RandomText(random, random() % 200);
    const char* b = text.data();
    const std::size_t end = round % 3 == 0 ? text.size() : random() % (text.size() + 1);
    const std::vector<std::size_t> starts = LineStarts(text, 0, end);
    // Line ends in [0, end): every start after the first follows one.
    const LineEnds ends = CountLineEnds(b, b + end);
    ASSERT_EQ(ends.count, starts.size() - 1) << round;
    ASSERT_EQ(ends.after - b, static_cast<std::ptrdiff_t>(starts.back())) << round;
    for (std::size_t from = 0; from <= end; ++from) {
      std::size_t expected = end;
      for (std::size_t s : starts)
        if (s >= from) {
          expected = s;
          break;
        }
      ASSERT_EQ(LineStartFrom(b, b + from, b + end) - b, static_cast<std::ptrdiff_t>(expected)) << round << " " << from;
    }
    for (std::size_t n = 0; n < starts.size() + 2; ++n) {
      const std::size_t expected = n < starts.size() ? starts[n] : end;
      ASSERT_EQ(SkipLines(b, n, b + end) - b, static_cast<std::ptrdiff_t>(expected)) << round << " " << n;
    }
  }
}

// A record's six lines found at once are the lines the rule gives, and
// every record whose lines keep to their fields within two scan blocks is
// found so.
TEST(LineEndScan, ARecordsLinesFoundAtOnceAreTheRulesLines) {
  std::mt19937 random(93);
  const char bytes[] = {'\r', '\n', 'a', 'b', '1'};
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t k = 0; k < LinesPerRecord; ++k) {
      const int limit = RecordLines[k].Limit;
      std::string line(random() % (limit + 3), 'a');  // now and then past the field
      for (char& c : line) c = bytes[2 + random() % 3];
      if (random() % 10 == 0 && !line.empty()) line[random() % line.size()] = '\r';  // CR runs, lines ended early
      text += line + (random() % 12 == 0 ? "\r\r" : "\r\n");
    }
    text += std::string(RecordReach, 'z');
    const char* b = text.data();
    const std::vector<std::size_t> starts = LineStarts(text, 0, text.size());
    // Six lines within their fields, ended inside two blocks.
    bool common = starts.size() > LinesPerRecord;
    for (std::size_t k = 0; common && k < LinesPerRecord; ++k) {
      const std::size_t size = starts[k + 1] - 2 - starts[k];
      common = common && size <= static_cast<std::size_t>(RecordLines[k].Limit) && starts[k + 1] - 2 < 2 * ScanBlock;
    }
    RecordSpan span;
    ASSERT_EQ(FindRecordLines(b, b + text.size(), span), common) << round;
    if (!common) continue;
    ++found;
    for (std::size_t k = 0; k < LinesPerRecord; ++k) {
      ASSERT_EQ(span.Line[k] - b, static_cast<std::ptrdiff_t>(starts[k])) << round << " line " << k;
      ASSERT_EQ(span.Size[k], starts[k + 1] - 2 - starts[k]) << round << " line " << k;
    }
    ASSERT_EQ(span.Next - b, static_cast<std::ptrdiff_t>(starts[LinesPerRecord])) << round;
  }
  EXPECT_GT(found, 300);
  // Too near the text's end: the lines one by one.
  const std::string record = "1\r\n2\r\n3\r\n4\r\n5\r\n1\r\n";
  RecordSpan span;
  EXPECT_FALSE(FindRecordLines(record.data(), record.data() + record.size(), span));
}

TEST(LineEndScan, TakeFieldTakesOnlyALineWithinItsField) {
  const std::string after(ScanBlock, 'z');
  const struct {
    std::string text;
    std::size_t room;
    const char* taken;  // nullptr: left to the long way
    std::size_t next;
  } cases[] = {
      {"1234\r\n", 4, "1234", 6},
      {"\r\n", 4, "", 2},
      {"12345\r\n", 4, nullptr, 0},          // longer than its field
      {"12\rx", 4, "12", 4},                  // the byte after the CR, whatever it is
      {std::string(70, 'p'), 30, nullptr, 0}, // no CR in the block
  };
  for (const auto& c : cases) {
    const std::string text = c.text + after;
    char buffer[32];
    const char* next = TakeField(text.data(), text.data() + text.size(), buffer, c.room);
    if (c.taken == nullptr) {
      EXPECT_EQ(next, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(next, nullptr) << c.text;
    EXPECT_STREQ(buffer, c.taken);
    EXPECT_EQ(next - text.data(), static_cast<std::ptrdiff_t>(c.next)) << c.text;
  }
  // Too near the text's end for a whole block: the long way.
  char buffer[5];
  const std::string shortText = "12\r\n";
  EXPECT_EQ(TakeField(shortText.data(), shortText.data() + shortText.size(), buffer, 4), nullptr);
}

}  // namespace
