// The strict reading against the program's: months as the program writes
// them, then with bytes changed, inserted or dropped. Every text the strict
// reading accepts loads, field by field, as its lines say, and a text it
// refuses is one the program would read otherwise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/month_text_check.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"

namespace {

// Gives 0 to limit bytes, so empty and full fields both occur. LF is among them because it is
// ordinary text without a CR before it; CR is left out because it would end the line.
std::string Field(std::mt19937& random, int limit) {
  const char bytes[] = {'a', 'Z', '7', ' ', '.', '\n', static_cast<char>(0xE9)};
  std::string text(random() % (limit + 1), 'a');
  for (char& c : text) c = bytes[random() % sizeof bytes];
  return text;
}

std::string WrittenMonth(std::mt19937& random, int entries) {
  std::string text = std::to_string(entries) + "\r\n";
  for (int i = 0; i < entries; ++i) {
    text += Field(random, NumberLimit) + "\r\n" + Field(random, DateLimit) + "\r\n" + Field(random, PayeeLimit) + "\r\n";
    // At most 99999.99, which just fills the 8 characters of an amount. The cents start at 10 so
    // that there are two digits without padding.
    text += std::to_string(random() % 100000) + "." + std::to_string(10 + random() % 90) + "\r\n";
    text += Field(random, MemoLimit) + "\r\n" + (random() % 2 ? "1" : "0") + "\r\n";
  }
  return text;
}

// The position may be one past the end: an insertion then appends, while a replacement or removal
// does nothing. A replacement may also pick the byte already there, so a text that went through
// here can still be a valid month.
void Mutate(std::mt19937& random, std::string& text) {
  const char bytes[] = {'\r', '\n', '\0', '1', '0', 'x', '.', ','};
  const std::size_t at = random() % (text.size() + 1);
  switch (random() % 3) {
    case 0:
      if (at < text.size()) text[at] = bytes[random() % sizeof bytes];
      break;
    case 1: text.insert(at, 1, bytes[random() % sizeof bytes]); break;
    default:
      if (at < text.size()) text.erase(at, 1);
  }
}

// Neither Field nor Mutate produces a "|", so two records join to the same string only if their
// lines are the same.
std::string Joined(const std::string_view (&lines)[6]) {
  std::string joined;
  for (const std::string_view line : lines) joined.append(line).append("|");
  return joined;
}

// The program's reading of the text as a month file: each record's lines
// joined as Joined joins them, and the count.
std::vector<std::string> ProgramReads(const std::string& text, int& count) {
  qftest::TempDir dir;
  qftest::WriteBytes(dir / "m.dat", text);
  ClearCheckList();
  HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
  EXPECT_NE(f, HFILE_ERROR);
  // The result is not needed: whatever was loaded is compared through the list and the count.
  ReadMonthFile(f);
  _lclose(f);
  std::vector<std::string> records;
  for (const CheckRec* c = CheckHead; c != nullptr; c = c->Next)
    records.push_back(std::string(c->Number) + "|" + c->Date + "|" + c->Payee + "|" + c->Amount + "|" + c->Memo +
                      "|" + (c->Cancelled ? "1" : "0") + "|");
  // Taken before the list is emptied for the next round.
  count = CheckCount;
  ClearCheckList();
  return records;
}

TEST(StrictReading, WhatItAcceptsTheProgramReadsAsTheBytesSay) {
  // A fixed seed, so a failing round number leads to the same text on the next run.
  std::mt19937 random(24);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 600; ++round) {
    std::string text = WrittenMonth(random, static_cast<int>(random() % 6));
    const int changes = round % 3 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) Mutate(random, text);
    std::vector<std::string> strict;
    // Entries are handed over while the text is still being checked, so strict can hold some even
    // when the text is refused in the end.
    const TextCheck check = CheckMonthText(text, [&](const CheckedEntry& e) { strict.push_back(Joined(e.Lines)); });
    if (changes == 0) {
      EXPECT_TRUE(check) << "as written, round " << round;
    }
    int count = 0;
    const std::vector<std::string> program = ProgramReads(text, count);
    // A refused text may give fewer entries than the program loads, but not more, and those it
    // gives must agree one by one. The length is asserted first because the loop indexes program
    // by strict's size.
    if (!check) {
      ++refused;
      // The entries before the fault read as the program reads them.
      ASSERT_LE(strict.size(), program.size()) << round;
      for (std::size_t i = 0; i < strict.size(); ++i) EXPECT_EQ(strict[i], program[i]) << round << " entry " << i;
      continue;
    }
    ++accepted;
    EXPECT_EQ(strict, program) << round;
    EXPECT_EQ(check.Count, count) << round;
  }
  // The 200 unchanged rounds are all accepted, so passing 200 takes at least one changed text that
  // is still valid. The second bound makes sure that enough of the other 400 were refused for that
  // branch to mean something.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(refused, 100);
}

TEST(StrictReading, FindsEachFaultOnItsLine) {
  const std::string entry = "110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n0\r\n";
  const struct {
    std::string text;
    TextFault fault;
    std::size_t line;
  } cases[] = {
      {"1\r\n" + entry, TextFault::None, 0},
      {"", TextFault::NoCountLine, 0},
      {" 1\r\n" + entry, TextFault::CountNotANumber, 1},  // the program reads it, but not as written
      {"1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n0", TextFault::NoLineEnd, 7},
      {"1\r\n110\r\n3/1/24\r\r\nDentist\r\n80.00\r\n\r\n0\r\n", TextFault::CrWithoutLf, 3},
      {"1\r\n110\r\n3/1/24\r", TextFault::CrWithoutLf, 3},
      {std::string("1\r\n110\r\n3/1/24\r\nDe\0\r\n80.00\r\n\r\n0\r\n", 34), TextFault::NulByte, 4},
      {"1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n" + std::string(31, 'm') + "\r\n0\r\n", TextFault::FieldTooLong, 6},
      {"1\r\n110\r\n3/1/24\r\nDentist\r\n\r\n\r\n0\r\n", TextFault::AmountNotDigits, 5},
      {"1\r\n110\r\n3/1/24\r\nDentist\r\n80.00\r\n\r\n1\r\n" + entry, TextFault::LinesAfterEntries, 8},
      {"3\r\n" + entry + entry, TextFault::EndsWithinEntry, 13},
  };
  for (const auto& c : cases) {
    // The entries are ignored here; only the fault and its line matter.
    const TextCheck check = CheckMonthText(c.text, [](const CheckedEntry&) {});
    EXPECT_EQ(check.Fault, c.fault) << c.text;
    EXPECT_EQ(check.Line, c.line) << c.text;
  }
}

}  // namespace
