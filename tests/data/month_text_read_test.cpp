// The split read of a large month against the one-after-another reader: for
// texts with runs of CRs, over-long lines, a record cut short by the end,
// counts above and below what the text holds, and every number of parts,
// the split read gives the same records in the same order, the same count
// and leaves the text where the other reader leaves the file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/month_format.h"
#include "data/month_text_read.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {

struct Loaded {
  std::vector<std::string> records;  // each record's fields and flag, joined
  int count = 0;
  bool operator==(const Loaded&) const = default;
};

Loaded TheList() {
  Loaded loaded;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next) {
    loaded.records.push_back(std::string(c->Number) + "|" + c->Date + "|" + c->Payee + "|" + c->Amount + "|" +
                             c->Memo + "|" + (c->Cancelled ? "C" : "-"));
  }
  loaded.count = CheckCount;
  return loaded;
}

// The one-after-another reader on count and text (counts this small are
// never split); rest: what the file holds after the records it read.
Loaded ReadOneAfterAnother(const std::string& text, int count, std::string& rest) {
  static_assert(kRecordsWorthSplitting > 500);
  qftest::TempDir dir;
  qftest::WriteBytes(dir / "m.dat", std::to_string(count) + "\r\n" + text);
  ClearCheckList();
  HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
  EXPECT_NE(f, HFILE_ERROR);
  EXPECT_EQ(ReadMonthFile(f), MonthLoad::Complete);
  rest.clear();
  char bytes[4096];
  for (UINT n; (n = _lread(f, bytes, sizeof bytes)) > 0 && n != static_cast<UINT>(HFILE_ERROR);) rest.append(bytes, n);
  _lclose(f);
  return TheList();
}

Loaded ReadSplit(const std::string& text, int count, int parts, std::string& rest) {
  ClearCheckList();
  platform::ReadView view{text.data(), text.data() + text.size()};
  EXPECT_TRUE(ReadRecordsOfText(view, count, parts));
  rest.assign(view.next, view.end);
  return TheList();
}

void ExpectSameRecords(const std::string& name, const std::string& text, int count) {
  std::string expectedRest;
  const Loaded expected = ReadOneAfterAnother(text, count, expectedRest);
  for (int parts = 1; parts <= 9; ++parts) {
    std::string rest;
    const Loaded split = ReadSplit(text, count, parts, rest);
    EXPECT_EQ(split.count, expected.count) << name << ", " << parts << " parts";
    EXPECT_EQ(split.records, expected.records) << name << ", " << parts << " parts";
    EXPECT_EQ(rest, expectedRest) << name << ", " << parts << " parts";
  }
  ClearCheckList();
}

std::string Entry(int i) {
  return std::to_string(i) + "\r\n1/" + std::to_string(1 + i % 28) + "/92\r\nPayee " + std::to_string(i) +
         "\r\n12.34\r\nmemo\r\n" + std::to_string(i % 2) + "\r\n";
}

std::string Entries(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += Entry(i);
  return text;
}

TEST(SplitMonthRead, GivesTheRecordsTheOneAfterAnotherReaderGives) {
  const std::string plain = Entries(0, 40);
  const struct {
    const char* name;
    std::string text;
    int count;
  } cases[] = {
      {"plain", plain, 40},
      {"count below the records", plain, 17},
      {"count above the records", plain, 500},
      {"one record", Entry(7), 1},
      {"cut short by the end", plain + "8\r\n2/2\r\nShort", 100},
      {"ends on a CR", plain + "9\r", 100},
      {"ends on a line's text", plain + "9", 100},
      {"a long last line without a CR", Entries(0, 3) + std::string(2000, 'x'), 100},
      {"no CR at all", std::string(500, 'y'), 100},
      {"runs of CRs", Entries(0, 10) + "\r\r\r\r\n\r\r\r" + Entries(10, 20) + "\r\r\r\r\r" + Entries(20, 30), 100},
      {"CR LF CR LF", Entries(0, 5) + "\r\n\r\n\r\n" + Entries(5, 12), 100},
      {"over-long lines", Entries(0, 6) + std::string(300, 'P') + "\r\n" + std::string(70, '\r') + Entries(6, 20),
       100},
      {"LF only lines within CR lines", Entries(0, 4) + "a\nb\nc\n\r\n" + Entries(4, 15), 100},
      {"NUL bytes", Entries(0, 3) + std::string("x\0y\r\n", 5) + Entries(3, 9), 100},
  };
  for (const auto& c : cases) ExpectSameRecords(c.name, c.text, c.count);
}

// Texts of a few bytes chosen to fall on the parts' edges in every way.
TEST(SplitMonthRead, RandomTextsGiveTheSameRecords) {
  std::mt19937 random(20261222);
  const char alphabet[] = {'\r', '\r', '\n', 'a', '1', ' '};
  for (int round = 0; round < 300; ++round) {
    std::string text(static_cast<std::size_t>(random() % 400), 'a');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    if (round % 4 == 0) text += std::string(random() % 300, 'z');  // a last line past the split points
    ExpectSameRecords("random text " + std::to_string(round), text, static_cast<int>(random() % 80) + 1);
  }
}

TEST(SplitMonthRead, LineStartsAndEndsFollowTheLineReader) {
  const std::string text = "ab\r\ncd\r\r\rx\r\r\r\ry\rz";
  const char* b = text.data();
  const char* e = b + text.size();
  // Lines: "ab" ends at 2; "cd" at 6 (the CR at 7 is the byte dropped after
  // it); "" at 8 (dropping the x); "" at 10 and 12 (dropping 11 and 13); "y"
  // at 15, dropping the z: no line is left without its CR.
  EXPECT_EQ(month_format::CountLineEnds(b, e).count, 6u);
  EXPECT_EQ(month_format::CountLineEnds(b, e).after, b + 17);
  const struct {
    std::size_t from, start;
  } starts[] = {{0, 0},   {1, 4},   {4, 4},   {5, 8},   {8, 8},   {9, 10},
                 {10, 10}, {11, 12}, {12, 12}, {13, 14}, {15, 17}, {17, 17}};
  for (const auto& s : starts)
    EXPECT_EQ(month_format::LineStartFrom(b, b + s.from, e) - b, static_cast<std::ptrdiff_t>(s.start)) << s.from;
  EXPECT_EQ(month_format::SkipLines(b, 3, e), b + 9 + 1);
  EXPECT_EQ(month_format::SkipLines(b, 9, e), e);
}

// Through the file: a month large enough to be split, with every kind of
// line among its entries, loads as the smaller reads do.
TEST(SplitMonthRead, ALargeMonthFileLoadsWhole) {
  qftest::TempDir dir;
  const int records = kRecordsWorthSplitting * 3;
  std::string text;
  // Every 997th entry: an empty date ended by CR CR, a payee too long.
  for (int i = 0; i < records; ++i)
    text += i % 997 == 0 ? "1\r\n\r\r" + std::string(50, 'P') + "\r\n\r\rx\r\n1\r\n" : Entry(i);
  qftest::WriteBytes(dir / "m.dat", std::to_string(records) + "\r\n" + text);
  ResetGlobals();
  HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
  ASSERT_EQ(ReadMonthFile(f), MonthLoad::Complete);
  _lclose(f);
  const Loaded whole = TheList();
  ASSERT_EQ(whole.count, records);
  std::string rest;
  EXPECT_EQ(ReadSplit(text, records, 1, rest).records, whole.records);
  int n = 0;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next, ++n) {
    if (n % 997 == 0) {
      ASSERT_STREQ(c->Number, "1") << n;
      ASSERT_STREQ(c->Date, "") << n;
      ASSERT_EQ(std::string(c->Payee), std::string(30, 'P')) << n;
      ASSERT_STREQ(c->Amount, "") << n;
      ASSERT_STREQ(c->Memo, "x") << n;
      ASSERT_TRUE(c->Cancelled) << n;
    } else {
      ASSERT_STREQ(c->Payee, ("Payee " + std::to_string(n)).c_str()) << n;
    }
  }
  EXPECT_EQ(CheckTail, CheckAt(static_cast<std::int16_t>(records)));
  ClearCheckList();
}

}  // namespace
