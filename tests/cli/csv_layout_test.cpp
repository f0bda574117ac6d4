// The CSV layout's parts a window's layout dialog shares with the command
// line: columns as typed, the layout's faults worded with the caller's
// names for the columns, and the direction words.
#include <gtest/gtest.h>

#include "cli/csv_direction.h"
#include "cli/csv_layout.h"

namespace {

// Spaces around the text are dropped and inner ones kept. A number too large is held at one past
// the limit, so it stays recognisably out of range. "0" gives the same result as an empty text,
// and a single letter, as in "3a", makes the whole text a name.
TEST(CsvColumnFromText, DigitsAreANumberAnythingElseAName) {
  const struct {
    const char* text;
    int number;
    const char* name;
  } cases[] = {{"3", 3, ""}, {" 12 ", 12, ""}, {"0", 0, ""}, {"9999999", kCsvColumnLimit + 1, ""},
               {"Value Date", 0, "Value Date"}, {"  Af Bij ", 0, "Af Bij"}, {"3a", 0, "3a"}, {"", 0, ""}};
  for (const auto& c : cases) {
    const CsvColumn column = CsvColumnFromText(c.text);
    EXPECT_EQ(column.Number, c.number) << c.text;
    EXPECT_EQ(column.Name, c.name) << c.text;
  }
}

// Each fault once, named as a dialog would name its fields.
TEST(CheckCsvLayout, FindsEachFaultAndWordsItWithTheCallersNames) {
  // The label is the role's enum value in brackets, so the expected words show which column is
  // named: [0] is the date, [1] the amount. Reordering CsvRole would break these texts.
  const auto label = [](CsvRole role) { return "[" + std::to_string(static_cast<int>(role)) + "]"; };
  const struct {
    const char* why;
    void (*change)(CsvLayout&);
    CsvLayoutFault fault;
    const char* words;
  } cases[] = {
      {"sound", [](CsvLayout&) {}, CsvLayoutFault::None, ""},
      {"no date", [](CsvLayout& l) { l.Column(CsvRole::Date) = {}; }, CsvLayoutFault::NoDate, "date column ([0])"},
      {"bad format", [](CsvLayout& l) { l.DateFormat = "%d/%m"; }, CsvLayoutFault::DateFormat, "\"%d/%m\""},
      {"amount and debit", [](CsvLayout& l) { l.Column(CsvRole::Debit) = {5, ""}; }, CsvLayoutFault::AmountAndSplit,
       "an amount column ([1]) or debit and credit columns ([2], [3]), not both"},
      {"debit alone",
       [](CsvLayout& l) {
         // The amount has to go first, or the debit column would be reported as AmountAndSplit.
         // Debit without credit then leaves no usable amount.
         l.Column(CsvRole::Amount) = {};
         l.Column(CsvRole::Debit) = {4, ""};
       },
       CsvLayoutFault::NoAmount, "needs an amount column ([1])"},
      {"direction with split",
       [](CsvLayout& l) {
         // Debit and credit are both set and the amount is cleared, so the split is complete and
         // the direction column is the only fault left.
         l.Column(CsvRole::Amount) = {};
         l.Column(CsvRole::Debit) = {4, ""};
         l.Column(CsvRole::Credit) = {5, ""};
         l.Column(CsvRole::Direction) = {6, ""};
       },
       CsvLayoutFault::DirectionWithSplit, "a direction column ([4])"},
      {"quote delimiter", [](CsvLayout& l) { l.Delimiter = '"'; }, CsvLayoutFault::Delimiter, "a quote"},
      {"far column", [](CsvLayout& l) { l.Column(CsvRole::Memo) = {1001, ""}; }, CsvLayoutFault::ColumnRange,
       "([7]) is a number from 1 to 1000"},
      {"name without header",
       [](CsvLayout& l) {
         // Number 0 with a name means the column is looked up by its heading, which a file without
         // a header row cannot offer.
         l.Header = false;
         l.Column(CsvRole::Payee) = {0, "Naam"};
       },
       CsvLayoutFault::NameWithoutHeader, "([5]) named \"Naam\""},
  };
  for (const auto& c : cases) {
    CsvLayout layout;
    // Each case starts again from a preset without faults, so one case's change cannot carry over
    // into the next. The "sound" row checks the preset itself.
    ASSERT_TRUE(CsvPreset("us-signed", layout));
    c.change(layout);
    const CsvLayoutCheck check = CheckCsvLayout(layout);
    EXPECT_EQ(check.Fault, c.fault) << c.why;
    const std::string text = CsvLayoutFaultText(check, layout, label);
    // An empty string is found in any text, so for the "sound" row only the fault above is really
    // tested.
    EXPECT_NE(text.find(c.words), std::string::npos) << c.why << ": " << text;
  }
  // A decimal comma in a comma file is a layout, read where quoted.
  CsvLayout nl;
  ASSERT_TRUE(CsvPreset("nl-direction", nl));
  EXPECT_TRUE(CheckCsvLayout(nl));
  // Equal delimiter and decimal marks are therefore not a fault in themselves.
  EXPECT_EQ(nl.Delimiter, nl.Decimal);
  EXPECT_TRUE(nl.Column(CsvRole::Direction).ByName());
}

TEST(ReadCsvDirection, TheWordsBanksWriteInAnyCase) {
  const struct {
    const char* text;
    bool read;
    CsvDirection direction;
  } cases[] = {{"D", true, CsvDirection::Out},      {"c", true, CsvDirection::In},     {"DR", true, CsvDirection::Out},
               {"Cr", true, CsvDirection::In},      {"debit", true, CsvDirection::Out}, {"Credit", true, CsvDirection::In},
               {"Debet", true, CsvDirection::Out},  {"Af", true, CsvDirection::Out},    {"BIJ", true, CsvDirection::In},
               {"S", true, CsvDirection::Out},      {"h", true, CsvDirection::In},      {"Soll", true, CsvDirection::Out},
               {"Haben", true, CsvDirection::In},   {" - ", true, CsvDirection::Out},   {"+", true, CsvDirection::In},
               {"transfer", false, {}},             {"", false, {}},                    {"DC", false, {}}};
  for (const auto& c : cases) {
    // The variable starts as the opposite of the expected direction, so a call that returns true
    // without setting it fails the check below.
    CsvDirection direction = c.direction == CsvDirection::Out ? CsvDirection::In : CsvDirection::Out;
    EXPECT_EQ(ReadCsvDirection(c.text, direction), c.read) << c.text;
    // For words that are not read, only the false result is checked; the direction in those rows
    // is a filler.
    if (c.read) {
      EXPECT_EQ(direction, c.direction) << c.text;
    }
  }
}

}  // namespace
