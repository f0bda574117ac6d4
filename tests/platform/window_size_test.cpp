// Designed sizes where the desktop, not the compositor, has the last word
// (X11, offscreen): dialogs and message boxes stay fixed with no maximize or
// minimize button; and the frame's
// fit to the room a compositor that owns sizes reports. The Wayland side
// itself runs under weston (wayland_session_test.cpp).
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/dialog.h"
#include "platform/qt/dialog_session.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/message_box_builder.h"
#include "platform/qt/window_native_size.h"
#include "tests/platform/dialog_test_templates.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using DesignedSize = WindowTest;

constexpr Qt::WindowFlags Enlarging = Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;

TEST_F(DesignedSize, ADialogIsFixedAtItsTemplateSizeWithOnlyAClose) {
  ASSERT_FALSE(platform::CompositorOwnsWindowSizes());
  dialog_test::RegisterTestTemplates();
  Dialog dialog(app->frame, dialog_test::BareId);
  platform::DialogSession session(dialog);
  QWidget& widget = *session.Window()->Widget();
  widget.show();
  const QRect area = platform::DialogRectToPixels(20, 20, 80, 40, platform::SystemDialogUnits());
  EXPECT_EQ(widget.size(), area.size());
  EXPECT_EQ(widget.minimumSize(), area.size());
  EXPECT_EQ(widget.maximumSize(), area.size());
  EXPECT_FALSE(widget.windowFlags() & Enlarging);
  EXPECT_TRUE(widget.windowFlags() & Qt::WindowCloseButtonHint);
  // A maximize asked of it changes nothing here.
  widget.showMaximized();
  EXPECT_EQ(widget.size(), area.size());
}

TEST_F(DesignedSize, AMessageBoxIsFixedAtItsOwnSizeWithOnlyAClose) {
  for (UINT style : {UINT(MB_OK), UINT(MB_YESNOCANCEL | MB_ICONQUESTION), UINT(MB_TASKMODAL | MB_ICONEXCLAMATION)}) {
    SCOPED_TRACE(style);
    auto box = platform::BuildMessageBox(app->frame->HWindow, "File Saved", "Message", style);
    box->show();
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    EXPECT_EQ(box->size(), box->minimumSize());
    EXPECT_FALSE(box->windowFlags() & Enlarging);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowTitleHint);
    box->hide();
  }
}

// The designed size is the whole window's; the room bounds it and the
// frame's margins come off it.
TEST(FittedFrameSize, TheWholeWindowFitsTheRoom) {
  struct Case {
    QSize designed, room;
    QMargins frame;
    QSize client;
  } cases[] = {
      {{1004, 748}, {1024, 768}, {3, 30, 3, 3}, {998, 715}},   // the designed gap stays
      {{1004, 748}, {1024, 700}, {3, 30, 3, 3}, {998, 667}},   // less room than designed
      {{1004, 748}, {800, 600}, {3, 30, 3, 3}, {794, 567}},
      {{1004, 748}, {1024, 768}, {}, {1004, 748}},             // no margins reported
      {{1004, 748}, {}, {3, 30, 3, 3}, {998, 715}},            // no room reported
      {{20, 20}, {1024, 768}, {3, 30, 3, 3}, {14, 1}},         // never nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.designed.width() << "x" << c.designed.height() << " in "
                                    << c.room.width() << "x" << c.room.height());
    EXPECT_EQ(platform::FittedFrameSize(c.designed, c.room, c.frame), c.client);
  }
}

// The toolkit's title bar centres the title over the whole width between
// the icon and three buttons: a longer title, or a wider border on the
// buttons' side, asks for more.
TEST(TitleBarWidth, GrowsWithTheTitleAndTheButtonsSide) {
  const QMargins frame(3, 30, 3, 3);
  const int message = platform::TitleBarWidth("Message", frame);
  EXPECT_GT(platform::TitleBarWidth("Save Changes before closing?", frame), message);
  EXPECT_GT(platform::TitleBarWidth("Message", QMargins(3, 30, 13, 3)), message);
}

}  // namespace
}  // namespace window_test
