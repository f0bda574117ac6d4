// The report's figures as text, and the ending balance check.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconcile_report.h"

namespace {

// INT32_MIN is the edge here: its positive counterpart does not fit in 32 bits. -5 needs its sign
// although the whole part is 0.
TEST(FormatReportAmount, DollarsPointCents) {
  const struct {
    std::int32_t cents;
    const char* text;
  } cases[] = {{0, "0.00"},        {5, "0.05"},           {42, "0.42"},   {100, "1.00"},
               {123456, "1234.56"}, {-5, "-0.05"},         {-42, "-0.42"}, {-12345, "-123.45"},
               {INT32_MAX, "21474836.47"}, {INT32_MIN, "-21474836.48"}};
  for (const auto& c : cases) {
    char text[ReportAmountSize];
    FormatReportAmount(c.cents, text);
    EXPECT_STREQ(text, c.text) << c.cents;
  }
}

// Points are not counted, so "1.2.3" and a lone "." pass. Empty text, a sign, a comma, a currency
// sign, a blank or a letter is refused.
TEST(ValidateEndingBalance, OnlyDigitsAndPoints) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"1000", true}, {"1.2.3", true}, {".", true},   {"", false},  {"-5", false},
               {"1,000", false}, {"$5", false},  {"5 0", false}, {"12a", false}};
  for (const auto& c : cases) EXPECT_EQ(ValidateEndingBalance(c.text), c.valid) << c.text;
}

}  // namespace
