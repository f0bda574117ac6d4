// The base units a dialog is built at: the system's wherever the dialog
// fits the room, else the largest smaller ones that fit, with the font
// smaller in proportion.
#include <gtest/gtest.h>

#include "platform/qt/dialog_units.h"

namespace {

struct UnitsCase {
  const char* what;
  int cx, cy;  // the template's size in dialog units
  QSize room;
  int charWidth;  // the base width chosen (the height is twice it)
};

class FittingUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(FittingUnits, AreTheLargestThatFit) {
  const UnitsCase& c = GetParam();
  const platform::DialogBaseUnits base = platform::FittingDialogUnits(c.cx, c.cy, c.room);
  EXPECT_EQ(base.charWidth, c.charWidth) << c.what;
  EXPECT_EQ(base.charHeight, 2 * c.charWidth) << c.what;
  if (!c.room.isValid() || c.charWidth == 1) return;
  EXPECT_LE(platform::DialogUnitsToPixelsX(c.cx, base), c.room.width()) << c.what;
  EXPECT_LE(platform::DialogUnitsToPixelsY(c.cy, base), c.room.height()) << c.what;
  // One unit more no longer fits.
  if (c.charWidth < platform::SystemDialogUnits().charWidth) {
    const platform::DialogBaseUnits larger{c.charWidth + 1, 2 * (c.charWidth + 1)};
    EXPECT_TRUE(platform::DialogUnitsToPixelsX(c.cx, larger) > c.room.width() ||
                platform::DialogUnitsToPixelsY(c.cy, larger) > c.room.height())
        << c.what;
  }
}

// Check Entry is 231 by 100 units (578 by 250 pixels), Search Parameters
// 178 by 163 (445 by 408); a 1024 by 768 screen at twice the scale has
// 512 by 384 pixels of room.
INSTANTIATE_TEST_SUITE_P(
    Rooms, FittingUnits,
    ::testing::Values(UnitsCase{"a large screen", 231, 100, QSize(1280, 1024), 10},
                      UnitsCase{"exactly the designed size", 231, 100, QSize(578, 250), 10},
                      UnitsCase{"a pixel too narrow", 231, 100, QSize(577, 250), 9},
                      UnitsCase{"a pixel too low", 231, 100, QSize(578, 249), 9},
                      UnitsCase{"Check Entry at scale 2 on 1024x768", 231, 100, QSize(512, 384), 8},
                      UnitsCase{"Search at scale 2 on 1024x768", 178, 163, QSize(512, 384), 9},
                      UnitsCase{"no room known", 231, 100, QSize(), 10},
                      UnitsCase{"no room at all", 231, 100, QSize(1, 1), 1}));

TEST(DialogFont, SmallerInProportionNeverLarger) {
  const QFont system = platform::DialogFont(platform::SystemDialogUnits());
  EXPECT_EQ(system.pixelSize(), 12);
  EXPECT_EQ(system.family(), QStringLiteral("DejaVu Sans"));
  const struct {
    int charWidth, pixelSize;
  } cases[] = {{9, 10}, {8, 9}, {5, 6}, {1, 1}};
  for (const auto& c : cases) {
    const QFont font = platform::DialogFont({c.charWidth, 2 * c.charWidth});
    EXPECT_EQ(font.pixelSize(), c.pixelSize) << c.charWidth;
    EXPECT_EQ(font.family(), system.family());
  }
}

}  // namespace
