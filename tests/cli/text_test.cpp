// Amounts, dates and check numbers as statements and entries write them.
#include <gtest/gtest.h>

#include <climits>

#include "cli/amount_text.h"
#include "cli/calendar.h"
#include "cli/matching.h"
#include "cli/payee_similarity.h"
#include "cli/text.h"
#include "reconcile/reconcile_sums.h"

namespace {

TEST(ReadAmount, ExactCentsOrAReason) {
  // The character is the decimal separator. The flag is false for ofx alone, which refuses
  // "1,234.56" where point reads 123456 cents.
  const AmountSyntax point{'.', true}, comma{',', true}, ofx{'.', false};
  // The limits are those of a 32-bit count of cents: 21474836.47 is read as INT32_MAX, and one
  // cent more is refused. Zeros past the second decimal are allowed, as in -45.000, while 12.3450
  // is refused for its 5. A minus, parentheses or DR makes an amount negative, but pairs such as
  // "-45.00 DR" and "-(5)" are refused.
  const struct {
    const char* text;
    AmountSyntax syntax;
    bool ok;
    std::int32_t cents;
    // A part of the reason expected on a refusal; the cents are not compared then.
    const char* why;
  } cases[] = {
      {"12.50", point, true, 1250, ""},        {"-12.50", point, true, -1250, ""},
      {"+12.5", point, true, 1250, ""},        {"12.50-", point, true, -1250, ""},
      {"(12.50)", point, true, -1250, ""},     {"$-12.50", point, true, -1250, ""},
      {"-$12.50", point, true, -1250, ""},     {" 7 ", point, true, 700, ""},
      {".05", point, true, 5, ""},             {"1,234.56", point, true, 123456, ""},
      {"1.234,56", comma, true, 123456, ""},   {"12,50", comma, true, 1250, ""},
      {"1 234,56", comma, true, 123456, ""},   {"21474836.47", point, true, INT32_MAX, ""},
      {"-21474836.47", point, true, -INT32_MAX, ""},
      // Zeros past the cents, leading zeros, currency signs and codes, DR/CR.
      {"-45.000", point, true, -4500, ""},     {"+00000000000000.2400", ofx, true, 24, ""},
      {"-00000000001500.0000", ofx, true, -150000, ""},
      {"+00000000002345.6700", ofx, true, 234567, ""},
      {"\xC2\xA3" "45.00", point, true, 4500, ""},  {"-45.00 EUR", point, true, -4500, ""},
      {"EUR -45,00", comma, true, -4500, ""},  {"45,00 \xE2\x82\xAC", comma, true, 4500, ""},
      {"USD 1,500.00", point, true, 150000, ""}, {"45.00 DR", point, true, -4500, ""},
      {"45.00 CR", point, true, 4500, ""},     {"$45.00DR", point, true, -4500, ""},
      {"45.00 dr", point, true, -4500, ""},    {"(45.00) USD", point, true, -4500, ""},
      {"-45.00 DR", point, false, 0, "has more than one sign"},
      {"12.3450", point, false, 0, "has more than two decimals"},
      {"45.00 DOLLARS", point, false, 0, "is not an amount"},
      {"12,50", point, false, 0, "is not an amount (a decimal comma needs --decimal-comma)"},
      {"1,23.45", point, false, 0, "is not an amount"},
      {"1,234.56", ofx, false, 0, "is not an amount"},
      {"12.345", point, false, 0, "has more than two decimals"},
      {"21474836.48", point, false, 0, "is beyond the program's range"},
      {"99999999999999999999", point, false, 0, "is beyond the program's range"},
      {"--5", point, false, 0, "is not an amount"},
      {"-(5)", point, false, 0, "is not an amount"},
      {"(5)-", point, false, 0, "is not an amount"},
      {"-5-", point, false, 0, "has more than one sign"},
      {"", point, false, 0, "is not an amount"},
      {"-", point, false, 0, "is not an amount"},
      {"abc", point, false, 0, "is not an amount"},
      {"1e3", point, false, 0, "is not an amount"},
  };
  // The index goes into each failure message because some texts, such as "1,234.56", stand in the
  // table twice under different syntaxes.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    std::int32_t cents = 0;
    std::string why;
    EXPECT_EQ(ReadAmount(c.text, c.syntax, cents, why), c.ok) << i << " " << c.text << " " << why;
    if (c.ok) {
      EXPECT_EQ(cents, c.cents) << i << " " << c.text;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << i << " " << c.text << ": " << why;
    }
  }
}

TEST(AmountText, DollarsAndCents) {
  EXPECT_EQ(AmountText(-1250), "-12.50");
  EXPECT_EQ(AmountText(5), "0.05");
  EXPECT_EQ(AmountText(0), "0.00");
  // INT32_MIN has no positive counterpart in 32 bits, so its sign cannot be dropped by negating it
  // as an int32.
  EXPECT_EQ(AmountText(INT32_MIN), "-21474836.48");
}

TEST(AmountText, AsTheReconciliationReportWritesItsFigures) {
  // The values sit at the turns of the formatting: one and two digits of cents, either side of a
  // dollar, and both ends of the range. No expected text is given; the two functions have to
  // agree.
  for (const std::int32_t cents : {0, 1, -1, 9, 10, -99, 100, 101, -1000, 123456789, -987654321, INT32_MAX, INT32_MIN,
                                   INT32_MIN + 1}) {
    char report[ReportAmountSize];
    FormatReportAmount(cents, report);
    EXPECT_EQ(AmountText(cents), report) << cents;
  }
}

TEST(ReadDate, ByFormat) {
  // Two-digit years turn at 70: 69 is read as 2069 and 70 as 1970. A trailing time has to be whole
  // and possible, so "9", "24:00" and a bare "T" are refused. Once the format itself reads a time,
  // a second one after it is refused as well.
  const struct {
    const char* text;
    const char* format;
    const char* day;  // "" when refused
  } cases[] = {
      {"01/31/2024", "%m/%d/%Y", "2024-01-31"}, {"1/5/2024", "%m/%d/%Y", "2024-01-05"},
      {"31.01.2024", "%d.%m.%Y", "2024-01-31"}, {"2024-02-29", "%Y-%m-%d", "2024-02-29"},
      {"29/02/69", "%d/%m/%y", "" /* 2069 is no leap year */},
      {"01/02/70", "%m/%d/%y", "1970-01-02"},   {"01/02/69", "%m/%d/%y", "2069-01-02"},
      {"2023-02-29", "%Y-%m-%d", ""},           {"13/01/2024", "%m/%d/%Y", ""},
      {"01/31/24", "%m/%d/%Y", ""},             {"01-31-2024", "%m/%d/%Y", ""},
      {"01/31/2024x", "%m/%d/%Y", ""},          {"", "%m/%d/%Y", ""},
      // A time after the date is read past; one in the format is read.
      {"2022-01-06 15:08:08", "%Y-%m-%d", "2022-01-06"}, {"2020-01-01T13:00:00", "%Y-%m-%d", "2020-01-01"},
      {"2020-01-01T13:00:00Z", "%Y-%m-%d", "2020-01-01"}, {"31.01.2024 09:30", "%d.%m.%Y", "2024-01-31"},
      {"2024-01-31 23:59:59.125 +01:00", "%Y-%m-%d", "2024-01-31"}, {"2024-01-31 09:30 UTC", "%Y-%m-%d", "2024-01-31"},
      {"2024-01-31 24:00", "%Y-%m-%d", ""},      {"2024-01-31 9", "%Y-%m-%d", ""},
      {"2024-01-31 15:08:08 x", "%Y-%m-%d", ""}, {"2024-01-31T", "%Y-%m-%d", ""},
      {"2020-01-01T13:00:00", "%Y-%m-%dT%H:%M:%S", "2020-01-01"},
      {"2020-01-01T13:00:00+0100", "%Y-%m-%dT%H:%M:%S%z", "2020-01-01"},
      {"2020-01-01 13:00", "%Y-%m-%dT%H:%M", ""}, {"2020-01-01T13:61", "%Y-%m-%dT%H:%M", ""},
      {"2020-01-01T13:00:00 15:00", "%Y-%m-%dT%H:%M:%S", ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Day day{};
    const bool read = ReadDate(c.text, c.format, day);
    EXPECT_EQ(read, c.day[0] != 0) << i << " " << c.text;
    if (read) {
      EXPECT_EQ(DayText(day), c.day) << i;
    }
  }
  // A format needs day, month and year as numbers, so a missing year, a second %d and a month name
  // (%b) are refused. A time may follow, but minutes need an hour, and the hour may not come
  // twice.
  EXPECT_TRUE(IsDateFormat("%d.%m.%Y"));
  EXPECT_FALSE(IsDateFormat("%d.%m"));
  EXPECT_FALSE(IsDateFormat("%d.%d.%Y"));
  EXPECT_FALSE(IsDateFormat("%b %d %Y"));
  EXPECT_TRUE(IsDateFormat("%Y-%m-%dT%H:%M:%S%z"));
  EXPECT_FALSE(IsDateFormat("%Y-%m-%d %H:%H"));
  EXPECT_FALSE(IsDateFormat("%Y-%m-%d %M"));
}

TEST(ReadOfxDate, TheDayAsWrittenWhateverTheZone) {
  Day day{};
  // 23:00 at five hours behind UTC is already 04:00 on 12 January in UTC, yet the day stays the
  // 11th: the zone is not applied.
  ASSERT_TRUE(ReadOfxDate("20240111230000.000[-5:EST]", day));
  EXPECT_EQ(DayText(day), "2024-01-11");
  ASSERT_TRUE(ReadOfxDate("20240229", day));
  EXPECT_EQ(DayText(day), "2024-02-29");
  // Refused are a letter among the eight digits, a day February does not have, and a date with
  // separators.
  EXPECT_FALSE(ReadOfxDate("2024011X", day));
  EXPECT_FALSE(ReadOfxDate("20240230", day));
  EXPECT_FALSE(ReadOfxDate("2024-01-11", day));
}

TEST(ReadEntryDate, AsTypedInTheRegister) {
  // The two-digit years 92 and 24 give 1992 and 2024. Two different separators, a trailing one, a
  // fourth part and a three-digit year are refused.
  const struct {
    const char* text;
    DayOrder order;
    const char* day;
  } cases[] = {
      {"1/2/92", DayOrder::MonthFirst, "1992-01-02"},  {"12/31/24", DayOrder::MonthFirst, "2024-12-31"},
      {"1-2-2024", DayOrder::MonthFirst, "2024-01-02"}, {"1/15", DayOrder::MonthFirst, "2030-01-15"},
      {"15.1.24", DayOrder::DayFirst, "2024-01-15"},   {"24/1/15", DayOrder::YearFirst, "2024-01-15"},
      {"2/30/24", DayOrder::MonthFirst, ""},           {"1/2-24", DayOrder::MonthFirst, ""},
      {"1/2/", DayOrder::MonthFirst, ""},              {"jan 5", DayOrder::MonthFirst, ""},
      {"1/2/3/4", DayOrder::MonthFirst, ""},           {"1/2/924", DayOrder::MonthFirst, ""},
      {"", DayOrder::MonthFirst, ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Day day{};
    // 2030 is the year for dates typed without one. No other row expects it, so "1/15" read as
    // 2030-01-15 can only have taken it from here.
    const bool read = ReadEntryDate(c.text, c.order, 2030, day);
    EXPECT_EQ(read, c.day[0] != 0) << i << " " << c.text;
    if (read) {
      EXPECT_EQ(DayText(day), c.day) << i << " " << c.text;
    }
  }
  EXPECT_TRUE(EntryDateNamesYear("1/2/92"));
  EXPECT_FALSE(EntryDateNamesYear("1/2"));
}

TEST(CheckNumberKey, DigitsAsNumbersOtherTextAsIs) {
  EXPECT_EQ(CheckNumberKey("0101"), "101");
  EXPECT_EQ(CheckNumberKey(" 101 "), "101");
  // One digit is left when the zeros are dropped, so 000 stays apart from no number at all, whose
  // key is empty.
  EXPECT_EQ(CheckNumberKey("000"), "0");
  EXPECT_EQ(CheckNumberKey("atm"), "ATM");
  EXPECT_EQ(CheckNumberKey(""), "");
}

// The packed key of an entry's number is its key's, the short way or not.
TEST(CheckNumberKey, PackedAsTheKeyIs) {
  // The texts include plain digits, some that need trimming, zeros dropped or capitals, and bytes
  // outside ASCII; the direct way must agree with the way through the text key for each.
  for (const char* number : {"101", "9999", "0101", " 101", "101 ", "0", "000", "atm", "A1", "1a", "", " ", "\xff\xff"}) {
    EXPECT_EQ(PackedKeyOfNumber(number), PackNumberKey(CheckNumberKey(number))) << '"' << number << '"';
  }
  // A key of five characters does not fit the packed form, and Packed has to say so.
  EXPECT_FALSE(PackNumberKey("12345").Packed);
  EXPECT_TRUE(PackNumberKey("").Empty());
  // A short key must differ from a longer one that begins with it, even when what follows is a
  // zero.
  EXPECT_NE(PackNumberKey("101"), PackNumberKey("1010"));
}

TEST(PayeeSimilarity, SharedLetterPairsIgnoringCaseAndPunctuation) {
  EXPECT_DOUBLE_EQ(PayeeSimilarity("Shoe Store", "SHOE-STORE"), 1.0);
  // Just the order is tested, not the figures: the "#12" may lower the score, but the right store
  // must stay ahead of another that shares the word "Store".
  EXPECT_GT(PayeeSimilarity("SHOE STORE #12", "Shoe Store"), PayeeSimilarity("SHOE STORE #12", "Book Store"));
  EXPECT_DOUBLE_EQ(PayeeSimilarity("ACME", "Payroll"), 0.0);
  // Two empty payees count as unlike, so missing names do not pass for agreement. A single letter
  // has no pair to share, yet still equals itself.
  EXPECT_DOUBLE_EQ(PayeeSimilarity("", ""), 0.0);
  EXPECT_DOUBLE_EQ(PayeeSimilarity("A", "a"), 1.0);
}

TEST(Text, CodePage1252ToUtf8KeepsBackslashes) {
  // Byte E9 becomes the two bytes C3 A9, and 80 the three of the euro sign; the backslash stays
  // one byte.
  EXPECT_EQ(Utf8FromAnsi("Caf\xE9 \\ \x80"), "Caf\xC3\xA9 \\ \xE2\x82\xAC");
  EXPECT_EQ(Utf8FromBytes("Caf\xC3\xA9"), "Caf\xC3\xA9");  // already UTF-8
  // E9 alone at the end is not valid UTF-8, so the text is read as code page 1252 instead.
  EXPECT_EQ(Utf8FromBytes("Caf\xE9"), "Caf\xC3\xA9");      // code page 1252
  // Five bytes but four columns: the width counts characters, so padding by length would misalign
  // the report.
  EXPECT_EQ(DisplayWidth("Caf\xC3\xA9"), 4u);
}

}  // namespace
