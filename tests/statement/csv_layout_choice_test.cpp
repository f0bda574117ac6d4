// The CSV layout as the user chooses it: the header's names split as the
// file writes them, a column found by its name whatever its case, a name
// the header lacks refused, and the choice through the profile's text and
// back.
#include <gtest/gtest.h>

#include "statement/csv_layout_choice.h"

namespace {

TEST(CsvLayoutChoice, TheHeadersNamesAreTheFirstLineSplitAsTheFileWritesThem) {
  // The second case opens with a blank line, which is passed over. Its quotes keep the semicolon
  // inside Text; more from splitting the name, and each doubled quote becomes a single one. Empty
  // input gives no names.
  const struct {
    const char* bytes;
    char delimiter;
    std::vector<std::string> names;
  } cases[] = {
      {"Date,Check Number,Description,Amount\r\n01/02/2024,,X,1.00\r\n", ',', {"Date", "Check Number", "Description", "Amount"}},
      {"\r\n\"Date\";\"Text; more\";\"Say \"\"hi\"\"\"\n", ';', {"Date", "Text; more", "Say \"hi\""}},
      {"Posted\tWhat\n", '\t', {"Posted", "What"}},
      {"", ',', {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvHeaderNames(c.bytes, c.delimiter), c.names) << c.bytes;
  // Only the first line is counted: it has two semicolons against one comma, and the five commas
  // of the second line change nothing. A line with no candidate at all falls back to the comma.
  EXPECT_EQ(LikelyDelimiter("a;b;c,d\n1,2,3,4,5,6"), ';');
  EXPECT_EQ(LikelyDelimiter("a\tb\tc\n"), '\t');
  EXPECT_EQ(LikelyDelimiter("abc\n"), ',');
  // Line ends come out as a bare newline, and none follows the last line taken.
  EXPECT_EQ(CsvFirstLines("a\r\nb\nc\nd\n", 3), "a\nb\nc");
}

TEST(CsvLayoutChoice, ColumnsAreTakenByTheirNamesAndANameTheHeaderLacksIsRefused) {
  const std::vector<std::string> header = {"Posted", "What", "Ref", "Out", "In", "Sign"};
  CsvLayoutChoice choice;
  choice.What = CsvLayoutChoice::ByNames;
  // The names differ from the header in case here and in surrounding spaces for the payee, and
  // both must still find their columns.
  choice.Date = "posted";
  choice.Debit = "OUT";
  choice.Credit = "In";
  choice.Payee = " What ";
  choice.Number = "Ref";
  choice.Delimiter = ';';
  choice.DecimalComma = true;
  choice.DateFormat = "%d.%m.%Y";
  CsvLayout layout;
  std::string why;
  ASSERT_TRUE(LayoutOfChoice(choice, header, layout, why)) << why;
  std::vector<std::string> names;
  for (CsvRole role : {CsvRole::Date, CsvRole::Amount, CsvRole::Debit, CsvRole::Credit, CsvRole::Direction,
                       CsvRole::Payee, CsvRole::Number, CsvRole::Memo})
    names.push_back(layout.Column(role).Name);
  // The layout keeps the name as it was typed, posted and OUT, rather than the header's spelling,
  // but trims the spaces around What. Roles without a column have an empty name.
  EXPECT_EQ(names, (std::vector<std::string>{"posted", "", "OUT", "In", "", "What", "Ref", ""}));
  EXPECT_EQ(layout.Delimiter, ';');
  EXPECT_EQ(layout.Decimal, ',');
  const struct {
    const char* name;
    void (*change)(CsvLayoutChoice&);
    const char* why;
  } refused[] = {
      {"a name the header lacks", [](CsvLayoutChoice& c) { c.Memo = "Notes"; }, "the header has no column \"Notes\" for the memo"},
      {"no date", [](CsvLayoutChoice& c) { c.Date = ""; }, "a CSV statement needs its date column (the date column)"},
      {"an amount and a debit", [](CsvLayoutChoice& c) { c.Amount = "Out"; }, "give either an amount column (the amount column) or debit and credit columns (the debit column, the "
       "credit column), not both"},
      {"a direction beside debit and credit", [](CsvLayoutChoice& c) { c.Direction = "Sign"; }, "a direction column (the direction column) goes with an amount column (the amount column), not with "
       "debit and credit columns"},
  };
  // Each change is made to a fresh copy of the valid choice, so a refusal has one cause and the
  // cases do not build on each other.
  for (const auto& r : refused) {
    CsvLayoutChoice changed = choice;
    r.change(changed);
    CsvLayout untouched;
    EXPECT_FALSE(LayoutOfChoice(changed, header, untouched, why)) << r.name;
    EXPECT_EQ(why, r.why) << r.name;
  }
  CsvLayoutChoice preset;
  preset.What = CsvLayoutChoice::EuSplit;
  // A preset needs no header: it is accepted with an empty one, and its columns are given by
  // position.
  ASSERT_TRUE(LayoutOfChoice(preset, {}, layout, why));
  EXPECT_EQ(layout.At(CsvRole::Debit), 4);
}

TEST(CsvLayoutChoice, TheProfilesTextGivesTheChoiceBack) {
  CsvLayoutChoice named;
  named.What = CsvLayoutChoice::ByNames;
  named.Date = "Posted";
  named.Amount = "Value";
  named.Memo = "Notes";
  named.Delimiter = '\t';
  named.DateFormat = "%Y-%m-%d";
  named.DecimalComma = true;
  CsvLayoutChoice eu;
  eu.What = CsvLayoutChoice::EuSplit;
  for (const CsvLayoutChoice& c : {CsvLayoutChoice{}, eu, named}) {
    CsvLayoutChoice back;
    ASSERT_TRUE(ReadChoiceText(ChoiceText(c), back)) << ChoiceText(c);
    EXPECT_EQ(ChoiceText(back), ChoiceText(c));
    EXPECT_EQ(back.What, c.What);
    EXPECT_EQ(back.Delimiter, c.Delimiter);
    EXPECT_EQ(back.Memo, c.Memo);
  }
  // The tab is written as a word, and the fourth field is the decimal mark. The column names
  // follow, with an empty field for each role not chosen, so their positions must stay fixed for
  // stored profiles to read back.
  EXPECT_EQ(ChoiceText(named), "columns|tab|%Y-%m-%d|,|Posted|Value|||||Notes|");
  CsvLayoutChoice kept = named;
  for (const char* bad : {"", "columns|,|%d", "columns|;;|%d.%m.%Y|,|a|b|c|d|e|f|g", "us", "columns|,|x|:|a|b|c|d|e|f|g"}) {
    EXPECT_FALSE(ReadChoiceText(bad, kept)) << bad;
    // A refused text must leave the target as it was, so kept starts out filled and is compared
    // after each failure.
    EXPECT_EQ(ChoiceText(kept), ChoiceText(named)) << bad;
  }
}

}  // namespace
