// The program's style: the menu bar's overflow arrow, made only when first
// drawn, is Fusion's own arrow at every size, pixel ratio and state a menu
// bar asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "platform/qt/program_style.h"

namespace {

// Both tests set the program's style beside a Fusion style from QStyleFactory and compare the
// images their icons produce, so no reference picture is stored. The overflow arrow is compared
// over three sizes, two pixel ratios and three modes, the other two icons at one size. The tests
// own the styles they create and release them through unique_ptr.
TEST(ProgramStyle, TheMenuBarOverflowArrowIsFusionsOwn) {
  std::unique_ptr<QStyle> program(platform::NewProgramStyle());
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_TRUE(program && fusion);
  const QIcon later = program->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QIcon made = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  ASSERT_FALSE(later.isNull());
  // The sizes are asked for before any pixmap, so they must be right before the arrow is drawn.
  EXPECT_EQ(later.availableSizes(), made.availableSizes());
  for (int size : {16, 24, 32})
    for (qreal ratio : {1.0, 2.0})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        SCOPED_TRACE(testing::Message() << "size " << size << " ratio " << ratio << " mode " << mode);
        const QImage drawn = later.pixmap(QSize(size, size), ratio, mode).toImage();
        // Two null images compare equal, so an empty result has to be ruled out first.
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, made.pixmap(QSize(size, size), ratio, mode).toImage());
      }
}

TEST(ProgramStyle, OtherStandardIconsAreFusionsToo) {
  std::unique_ptr<QStyle> program(platform::NewProgramStyle());
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  ASSERT_TRUE(program && fusion);
  for (QStyle::StandardPixmap which : {QStyle::SP_MessageBoxWarning, QStyle::SP_TitleBarCloseButton}) {
    const QImage drawn = program->standardIcon(which).pixmap(QSize(32, 32)).toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, fusion->standardIcon(which).pixmap(QSize(32, 32)).toImage());
  }
}

}  // namespace
