// QUILLFEN_SCALE: the factors it takes, and the clear reason it gives for a
// value that is no scale.
#include <gtest/gtest.h>

#include "platform/qt/text_scale.h"

namespace {

struct ScaleCase {
  const char* value;
  double factor;         // 0: asks for nothing
  const char* problem;   // part of the reason; "" for none
};

class RequestedScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RequestedScale, ReadsTheFactorOrSaysWhyNot) {
  const ScaleCase& c = GetParam();
  std::string problem = "stale";
  std::optional<double> factor = platform::ParseScale(c.value, problem);
  if (c.factor == 0) {
    EXPECT_FALSE(factor.has_value()) << c.value;
  } else {
    ASSERT_TRUE(factor.has_value()) << c.value;
    EXPECT_DOUBLE_EQ(*factor, c.factor);
  }
  if (*c.problem)
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  else
    EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, RequestedScale,
    ::testing::Values(ScaleCase{"", 0, ""}, ScaleCase{"1.5", 1.5, ""}, ScaleCase{"150%", 1.5, ""},
                      ScaleCase{"1", 1, ""}, ScaleCase{"4", 4, ""}, ScaleCase{"2.25", 2.25, ""},
                      ScaleCase{"0.5", 0, "outside 1 to 4"}, ScaleCase{"400.5%", 0, "outside 1 to 4"},
                      ScaleCase{"large", 0, "not a number"}, ScaleCase{"1.5x", 0, "not a number"},
                      ScaleCase{"150 %", 0, "not a number"}, ScaleCase{"nan", 0, "not a number"},
                      ScaleCase{"1e999", 0, "not a number"}, ScaleCase{"%", 0, "not a number"}));

}  // namespace
