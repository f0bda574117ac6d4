// QUILLFEN_SCALE: the factors it takes, and the clear reason it gives for a
// value that is no scale; the scale a screen too small for the layout is
// drawn at instead.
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

struct FitCase {
  double asked;
  QSize screen, designed;
  double drawn;
};

class ScaleOnScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScaleOnScreen, LargestThatFitsInTenthsOfTheAsked) {
  const FitCase& c = GetParam();
  EXPECT_DOUBLE_EQ(platform::FittingScale(c.asked, c.screen, c.designed), c.drawn)
      << c.asked << " on " << c.screen.width() << "x" << c.screen.height();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleOnScreen,
    ::testing::Values(FitCase{1.5, {1600, 1200}, {640, 480}, 1.5},  // fits: unchanged
                      FitCase{2, {1280, 960}, {640, 480}, 2},       // fits exactly
                      FitCase{2, {1024, 768}, {640, 480}, 1.6},     // exactly at a tenth
                      FitCase{2, {1023, 768}, {640, 480}, 1.4},     // a pixel short of 1.6
                      FitCase{2, {1280, 720}, {640, 480}, 1.4},     // the height decides
                      FitCase{1.5, {800, 600}, {640, 480}, 1.2},
                      FitCase{3, {1024, 768}, {640, 480}, 1.5},
                      FitCase{1.5, {640, 480}, {640, 480}, 1},      // no tenth above 1 fits
                      FitCase{2, {320, 240}, {640, 480}, 1},        // never below 1
                      FitCase{1, {320, 240}, {640, 480}, 1},
                      FitCase{2, {320, 240}, {0, 0}, 2}));          // nothing designed

}  // namespace
