// Money and number text: every conversion as a table of texts in and out.
#include "data/money.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs tables of rows through the functions that turn money and number texts into 32-bit values
// and back. Functions that edit in place get a writable copy of the row's text, since the rows
// point at string literals, and each failure message carries the row's input. The texts sit at the
// edges: empty, lone points and signs, overflow, and results that just fit or just miss their
// buffer. No test leaves state for another, so their order is free.
struct TextCase {
  const char* in;
  const char* out;
};

// Readers take the text and expect the value; the two formatting tests use the same row the other
// way round.
struct NumberCase {
  const char* text;
  std::int32_t value;
};

TEST(Money, RemovePoints) {
  const TextCase cases[] = {{"1.2.3", "123"}, {"1250", "1250"}, {"", ""}, {"...", ""}, {".50", "50"}, {"12.50", "1250"}};
  for (const auto& c : cases) {
    char text[16];
    std::strcpy(text, c.in);
    RemovePoints(text);
    EXPECT_STREQ(text, c.out) << "from " << c.in;
  }
}

// An amount is digits and points with at least one digit; the bare
// character rule passes an empty text, which its callers test for.
TEST(Money, AnAmountIsDigitsAndPointsRefusingSignsBlanksCommasAndCurrency) {
  // The two answers differ only for "." and "", which hold no wrong character but no digit either.
  // The \xE9 byte is negative where char is signed and must still be refused.
  struct Case {
    const char* text;
    bool onlyDigitsAndPoints, amount;
  } cases[] = {{"250", true, true},  {"1.2.3", true, true}, {".5", true, true},   {".", true, false},
               {"", true, false},    {"-5", false, false},  {"5,00", false, false}, {"$5", false, false},
               {"12 ", false, false}, {"1e3", false, false}, {"\xE9", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(OnlyDigitsAndPoints(c.text), c.onlyDigitsAndPoints) << c.text;
    EXPECT_EQ(IsAmountText(c.text), c.amount) << c.text;
  }
}

// Plain signed overflow is undefined in C++, so the wrap has to be deliberate. In the last row 0
// minus INT32_MIN would be 2147483648, which wraps back to INT32_MIN.
TEST(Money, CentsSumsWrapInsteadOfOverflowing) {
  EXPECT_EQ(CentsPlus(1250, -50), 1200);
  EXPECT_EQ(CentsMinus(100, 250), -150);
  EXPECT_EQ(CentsPlus(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(CentsMinus(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(CentsMinus(0, INT32_MIN), INT32_MIN);
}

// Each character adds its code minus 48 after the sum so far is multiplied by ten, with no check
// for digits. "1A" gives 1 * 10 + (65 - 48) = 27, and "-" gives 45 - 48 = -3.
TEST(Money, AmountToCentsCountsEveryCharacterButPointsAtItsPlace) {
  const NumberCase cases[] = {
      {"0", 0},          {"007", 7},     {"", 0},          {"1A", 27},
      {"123", 123},      {".", 0},       {"-", -3},        {"1.5", 15},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MIN},  // wraps as 32-bit two's complement
      {"4294967296", 0},
      {"\xE9", 233 - 48},  // a code page 1252 letter counts its code
  };
  for (const auto& c : cases) EXPECT_EQ(AmountToCents(c.text), c.value) << "of \"" << c.text << "\"";
}

// Points are skipped, not weighed: "1.50" is 150 but "1.5" would be 15, so a text needs both
// decimals before its value is in cents.
TEST(Money, AmountToCentsLeavesItsTextAlone) {
  const NumberCase cases[] = {{"99999.99", 9999999}, {".50", 50}, {"1.50", 150}, {"0.05", 5}, {"1.234.00", 123400}, {"", 0}};
  for (const auto& c : cases) {
    char text[16];
    std::strcpy(text, c.text);
    EXPECT_EQ(AmountToCents(text), c.value) << "of " << c.text;
    EXPECT_STREQ(text, c.text);
  }
}

// The place of a point among the last three characters decides what is added: "12.5" gets "0",
// "12." gets "00", "12.50" nothing. "1.234" has none there, so it gets ".00" despite its earlier
// point.
TEST(Money, CompleteDecimalsLooksAtTheLastThreeCharacters) {
  const TextCase cases[] = {{"5", "5.00"},   {"", ".00"},         {"5.", "5.00"},   {".5", ".50"},
                            {"12", "12.00"}, {"12.", "12.00"},    {"12.5", "12.50"}, {"12.50", "12.50"},
                            {".55", ".55"},  {"1.234", "1.234.00"}, {"10", "10.00"}};
  for (const auto& c : cases) {
    char text[11] = {};
    std::strcpy(text, c.in);
    EXPECT_EQ(CompletedLength(text), std::strlen(c.out)) << "of " << c.in;
    EXPECT_TRUE(CompleteDecimals(text, sizeof text)) << "of " << c.in;
    EXPECT_STREQ(text, c.out) << "from " << c.in;
  }
}

TEST(Money, CompleteDecimalsNeverWritesPastItsBuffer) {
  struct FitCase {
    const char* in;
    std::size_t room;  // buffer size, terminator included
    bool fits;
  };
  // Entry fields hold 8 characters (9 bytes): 6 digits grow to 9 characters.
  const FitCase cases[] = {{"99999", 9, true},     {"999999", 9, false}, {"12345678", 9, false},
                           {"1234567.", 9, false}, {"12345.", 9, true}, {"12345.5", 9, true},
                           {"12345678", 12, true}, {"", 4, true},        {"", 3, false}};
  for (const auto& c : cases) {
    char buffer[16];
    // The filler makes any stray write visible, and the copy taken below spans the whole buffer,
    // including bytes behind the terminator.
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, c.in);
    const std::string before(buffer, sizeof buffer);
    EXPECT_EQ(CompleteDecimals(buffer, c.room), c.fits) << c.in << " in " << c.room;
    if (c.fits) {
      EXPECT_EQ(std::strlen(buffer), CompletedLength(c.in));
    } else {
      EXPECT_EQ(std::string(buffer, sizeof buffer), before) << "a text that does not fit stays as it was";
    }
    for (std::size_t i = c.room; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i << " for " << c.in;
  }
  // With no terminator inside the given size the call must fail, so the search for the end has to
  // stop at that size.
  char unterminated[4] = {'1', '2', '3', '4'};
  EXPECT_FALSE(CompleteDecimals(unterminated, sizeof unterminated));
}

// A text without a point is already cents: "100" is 100, while "100.00" is 10000.
TEST(Money, BalanceTextToCentsReadsBothForms) {
  const NumberCase cases[] = {{"-123", -123}, {"-1.23", -123}, {"100.00", 10000}, {"100", 100}, {"-", 0},
                              {"0", 0},       {"-0.50", -50},  {"25000", 25000},  {"250.00", 25000}, {"", 0},
                              {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(BalanceTextToCents(c.text), c.value) << "of \"" << c.text << "\"";
}

TEST(Money, FormatBalanceTextIsPlainSignedCents) {
  const NumberCase cases[] = {{"0", 0}, {"-1234", -1234}, {"25000", 25000}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}};
  for (const auto& c : cases) {
    // Exactly enough for "-2147483648": 11 characters and the terminator.
    char out[12];
    FormatBalanceText(c.value, out, sizeof out);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(BalanceTextToCents(out), c.value) << "reads back";
  }
}

// The minus sign stands behind the number, and cents are padded to two digits: -7 becomes "0.07-".
TEST(Money, FormatBalanceLabel) {
  const NumberCase cases[] = {{"0.00", 0},     {"0.05", 5},     {"0.42", 42},    {"1.00", 100},
                              {"1.23", 123},   {"0.07-", -7},   {"1.23-", -123}, {"0.09", 9},
                              {"0.10", 10},    {"0.99", 99},    {"0.01-", -1},   {"1.00-", -100},
                              {"12345.67", 1234567}, {"21474836.47", INT32_MAX}, {"21474836.48-", INT32_MIN}};
  for (const auto& c : cases) {
    char label[BalanceLabelSize];
    FormatBalanceLabel(c.value, label);
    EXPECT_EQ(std::string(label), std::string("Balance:  $") + c.text) << "of " << c.value;
  }
  // INT32_MIN gives the longest text: 11 characters of "Balance:  $" and 12 of "21474836.48-", 23
  // before the terminator.
  char label[BalanceLabelSize];
  FormatBalanceLabel(INT32_MIN, label);
  EXPECT_EQ(std::strlen(label), BalanceLabelSize - 1) << "the longest label fills its buffer exactly";
}

// The same number as removing the points and then reading it, for texts
// where points stand anywhere: before blanks and signs, doubled, alone.
TEST(Money, WholeNumberWithoutPointsIsWholeNumberOfThePointlessText) {
  for (const char* text : {"12.34", "99999.99", ".5", "5.", ".", "..", "", " .-1.5", ".-.5", "-.", "+.7", "1..2",
                           "1.2a", ". 5", " . 5", "\t.3", "1 .2", "-99999999999999.999999", ".0012", "12 ."}) {
    // Sized from the row, terminator included, because some rows are longer than the 16 bytes used
    // elsewhere.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    RemovePoints(copy.data());
    EXPECT_EQ(WholeNumberWithoutPoints(text), WholeNumber(copy.data())) << "of \"" << text << "\"";
  }
  // Fixed values as well, since the comparison above would also pass if both functions were wrong
  // alike.
  EXPECT_EQ(WholeNumberWithoutPoints(" .-1.5"), -15);
  EXPECT_EQ(WholeNumberWithoutPoints("1.2a"), 0);
}

// Leading blanks and one sign are accepted, but anything after the digits makes the result 0,
// which therefore cannot be told from a real "0". Too large a number stops at the 32-bit limit,
// unlike AmountToCents, which wraps.
TEST(Money, WholeNumberTakesOnlyAWholeNumber) {
  const NumberCase cases[] = {{"12", 12},   {"  12", 12}, {"\t3", 3},    {"-5", -5},    {"+7", 7},
                              {"", 0},      {"-", 0},     {"abc", 0},    {"12x", 0},    {"12 ", 0},
                              {"1 2", 0},   {"0", 0},     {"0012", 12},  {"32767", 32767},
                              {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << "of \"" << c.text << "\"";
}

}  // namespace
