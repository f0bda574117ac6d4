// The search's reading of its parameters and its test of one record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "data/transfer_records.h"
#include "search/search_parameters.h"

namespace {

// The record is zeroed before the defaults are filled in, and each test then changes only the
// fields it is about.
SearchRecord Defaults() {
  SearchRecord r{};
  SetSearchDefaults(r);
  return r;
}

void SetField(char* field, std::size_t size, const char* text) {
  // The text goes through "%s", so a percent sign in it is copied as it is.
  std::snprintf(field, size, "%s", text);  // cut to the field's room, always ended
}
// A macro is needed because sizeof must see the array member itself; passed to a function, the
// array would become a pointer and lose its size. The field must therefore be an array.
#define SET(record, field, text) SetField(record.field, sizeof record.field, text)

// Fields not set here stay empty. The texts are copied without a length check, so they must fit
// their fields.
MonthFileRecord Record(const char* number, const char* payee, const char* amount, const char* memo) {
  MonthFileRecord r{};
  std::strcpy(r.Number, number);
  std::strcpy(r.Payee, payee);
  std::strcpy(r.Amount, amount);
  std::strcpy(r.Memo, memo);
  std::strcpy(r.Flag, "0");
  return r;
}

TEST(SearchParameters, DefaultsReadAsTheWholeYearAndEveryAmount) {
  SearchParameters p;
  ASSERT_TRUE(ReadSearchParameters(Defaults(), p));
  EXPECT_EQ(p.FromMonth, 0);
  EXPECT_EQ(p.ToMonth, 12);
  EXPECT_EQ(p.FromNumber, 0);
  EXPECT_EQ(p.ToNumber, 9999);
  EXPECT_EQ(p.FromAmount, 0);
  // 99999.99 is held as 9999999 cents. Both pattern tests are off because the default text is
  // "ANY".
  EXPECT_EQ(p.ToAmount, 9999999);
  EXPECT_FALSE(p.PayeeTest);
  EXPECT_FALSE(p.MemoTest);
}

// Missing decimals are filled with zeros: "10.5" reads as 10.50, or 1050 cents, and ".5" as 50.
// Empty text and "abc" give 0. "99999999" would be 9999999900 cents, so the result stops at
// 2147483647, the largest 32-bit value.
TEST(SearchParameters, AmountBoundsAreCompletedBeforeTheyAreRead) {
  const struct {
    const char* text;
    std::int32_t cents;
  } cases[] = {{"10", 1000}, {"10.5", 1050}, {"10.", 1000}, {"00000.00", 0}, {"99999.99", 9999999},
               {".5", 50},   {"", 0},        {"1.2.3", 1230}, {"abc", 0},      {"99999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(SearchAmountToCents(c.text), c.cents) << c.text;
}

// Each case changes the defaults in one respect, so that change alone decides the answer. Equal
// months are accepted, and an empty lower bound counts as 0, but an empty pattern is refused. A
// top amount of 100000 is 10000000 cents, one more than the largest accepted, 9999999.
TEST(SearchParameters, RangesAndPatternsAreChecked) {
  const struct {
    const char* what;
    std::function<void(SearchRecord&)> change;
    bool accepted;
  } cases[] = {
      {"month 5 to 4", [](SearchRecord& r) { SET(r, FromMonth, "5"); SET(r, ToMonth, "4"); }, false},
      {"month 3 to 3", [](SearchRecord& r) { SET(r, FromMonth, "3"); SET(r, ToMonth, "3"); }, true},
      {"to month 13", [](SearchRecord& r) { SET(r, ToMonth, "13"); }, false},
      {"from month -1", [](SearchRecord& r) { SET(r, FromMonth, "-1"); }, false},
      {"empty from month", [](SearchRecord& r) { SET(r, FromMonth, ""); }, true},
      {"empty from number", [](SearchRecord& r) { SET(r, FromNumber, ""); }, true},
      {"from number -1", [](SearchRecord& r) { SET(r, FromNumber, "-1"); }, false},
      {"number 200 to 100", [](SearchRecord& r) { SET(r, FromNumber, "200"); SET(r, ToNumber, "100"); }, false},
      {"amount 500.00 to 100.00", [](SearchRecord& r) { SET(r, FromAmount, "500.00"); SET(r, ToAmount, "100.00"); }, false},
      {"to amount 100000", [](SearchRecord& r) { SET(r, ToAmount, "100000"); }, false},
      {"from amount -5", [](SearchRecord& r) { SET(r, FromAmount, "-5"); }, false},
      {"empty payee", [](SearchRecord& r) { SET(r, PayeeText, ""); }, false},
      {"empty memo", [](SearchRecord& r) { SET(r, MemoText, ""); }, false},
  };
  for (const auto& c : cases) {
    // A fresh record for each case keeps one case's change out of the next.
    SearchRecord r = Defaults();
    c.change(r);
    SearchParameters p;
    EXPECT_EQ(ReadSearchParameters(r, p), c.accepted) << c.what;
  }
}

// Only "ANY" in capitals turns the test off; "any" and "Any" are ordinary patterns, so they do not
// match Smith. A payee shorter than the pattern, such as "S" against "sm", does not match.
TEST(SearchParameters, PayeeAndMemoPatternsArePrefixesWithoutRegardToLetterCase) {
  const struct {
    const char* payeePattern;
    const char* payee;
    bool matches;
  } cases[] = {
      {"sm", "Smith", true},  {"sm", "SMALL CO", true},  {"sm", "Mr Smith", false}, {"sm", "S", false},
      {"any", "Anytown Hardware", true}, {"any", "Smith", false}, {"ANY", "Smith", true}, {"Any", "Smith", false},
      {"a&b", "A&B Co", true}, {"\xe9t", "\xc9tude", false},  // only a to z change case
  };
  for (const auto& c : cases) {
    SearchRecord r = Defaults();
    SET(r, PayeeText, c.payeePattern);
    SearchParameters p;
    ASSERT_TRUE(ReadSearchParameters(r, p));
    // Number 101 and amount 1.00 lie within the default bounds, so the payee alone decides.
    EXPECT_EQ(RecordMatches(p, Record("101", c.payee, "1.00", "")), c.matches) << c.payeePattern << " / " << c.payee;
  }
  SearchRecord r = Defaults();
  SET(r, MemoText, "re");
  SearchParameters p;
  ASSERT_TRUE(ReadSearchParameters(r, p));
  EXPECT_TRUE(RecordMatches(p, Record("101", "Smith", "1.00", "Rent")));
  // An empty memo fails once a memo pattern is set.
  EXPECT_FALSE(RecordMatches(p, Record("101", "Smith", "1.00", "")));
}

// The bounds are 102 to 103 and 1000 to 1050 cents. Each refused record breaks exactly one of
// them, such as 10.51, which is 1051 cents. The patterns stay at "ANY", so the payee "x" and the
// empty memo play no part.
TEST(SearchParameters, NumberAndAmountBoundsAreInclusive) {
  SearchRecord r = Defaults();
  SET(r, FromNumber, "102");
  SET(r, ToNumber, "103");
  SET(r, FromAmount, "10");
  SET(r, ToAmount, "10.5");
  SearchParameters p;
  ASSERT_TRUE(ReadSearchParameters(r, p));
  const struct {
    const char* number;
    const char* amount;
    bool matches;
  } cases[] = {{"102", "10.00", true},  {"103", "10.50", true},  {"101", "10.00", false},
               {"104", "10.00", false}, {"102", "9.99", false},  {"102", "10.51", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(RecordMatches(p, Record(c.number, "x", c.amount, "")), c.matches) << c.number << " " << c.amount;
  }
}

}  // namespace
