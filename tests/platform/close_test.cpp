// The close procedure: the can-close query first (the frame asks each
// document window), then children destroyed before their parent, the
// object deleted before CloseWindow returns.
#include <QApplication>
#include <QWidget>

#include "platform/qt/native_window.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::ChooseMenu;
using platform::test::PressCtrl;

using CloseTest = WindowTest;

// The log holds the query and no destroyed entry, so a refusal stops the close before any window
// is touched.
TEST_F(CloseTest, RefusingDocumentKeepsTheFrameOpen) {
  Document* doc = app->AddDocument("doc");
  doc->allowClose = false;
  PressCtrl('X');
  EXPECT_EQ(log, (Log{"canclose:doc"}));
  ASSERT_NE(app->MainWindow, nullptr);
  EXPECT_TRUE(IsWindow(app->frame->HWindow));
  EXPECT_TRUE(IsWindow(doc->HWindow));
}

TEST_F(CloseTest, AgreeingDocumentLetsEverythingGoChildrenFirst) {
  app->AddDocument("doc");
  // The handle is copied now because the frame object is gone once the close is done.
  HWND frame = app->frame->HWindow;
  ASSERT_TRUE(ChooseMenu(kExit));
  EXPECT_EQ(log, (Log{"canclose:doc", "destroyed:doc", "destroyed:bar", "destroyed:frame"}));
  EXPECT_EQ(app->MainWindow, nullptr);
  EXPECT_FALSE(IsWindow(frame));
}

// Closing the Qt widget itself, with no menu command, must still ask the document and respect its
// refusal.
TEST_F(CloseTest, SystemMenuCloseGoesThroughTheSameProcedure) {
  Document* doc = app->AddDocument("doc");
  doc->allowClose = false;
  app->frame->HWindow->widget->close();
  EXPECT_EQ(log, (Log{"canclose:doc"}));
  EXPECT_NE(app->MainWindow, nullptr);
  doc->allowClose = true;
  app->frame->HWindow->widget->close();
  EXPECT_EQ(app->MainWindow, nullptr);
}

// The window is destroyed while its own message is being handled, and the object with it, so
// nothing may use the document after CloseWindow returns.
TEST_F(CloseTest, HandlerMayCloseItsOwnWindow) {
  Document* doc = app->AddDocument("doc");
  doc->OnMessage(WM_USER + 2, [doc](Message&) { doc->CloseWindow(); });
  // Kept in a local because the object cannot be asked for its handle afterwards.
  HWND wnd = doc->HWindow;
  SendMessage(wnd, WM_USER + 2, 0, 0);
  EXPECT_EQ(log, (Log{"canclose:doc", "destroyed:doc"}));
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(GetWindow(app->frame->ClientWnd->HWindow, GW_CHILD), nullptr);
  // With no document left, the focus goes back to the frame.
  EXPECT_EQ(GetFocus(), app->frame->HWindow);
  SendMessage(wnd, WM_USER + 2, 0, 0);  // a dead handle is ignored
  EXPECT_EQ(log.size(), 2u);
}

// Save goes to the document while there is one; after the close the same key must end at the
// frame. Only the last entry is compared, as the close has logged its own.
TEST_F(CloseTest, ClosingTheLastDocumentLeavesCommandsToTheFrame) {
  Document* doc = app->AddDocument("doc");
  EXPECT_TRUE(doc->CloseWindow());
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_EQ(log.back(), "frame:save");
}

TEST_F(CloseTest, NewDocumentAfterACloseIsMaximisedAndFocused) {
  app->AddDocument("first")->CloseWindow();
  Document* second = app->AddDocument("second");
  EXPECT_TRUE(platform::test::IsMaximized(second->HWindow));
  EXPECT_EQ(GetFocus(), second->HWindow);
  EXPECT_EQ(GetWindow(app->frame->ClientWnd->HWindow, GW_CHILD), second->HWindow);
}

TEST_F(CloseTest, DestroyingTheMainWindowEndsTheLoop) {
  // Starts at a value other than 0, so the 0 checked below must come from Run.
  int code = -1;
  // The loop is entered with a close already posted: Run must come back.
  QMetaObject::invokeMethod(
      qApp, [this] { app->frame->CloseWindow(); }, Qt::QueuedConnection);
  // The queued call runs only when the loop handles events, so the frame closes inside Run.
  code = app->Run();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app->MainWindow, nullptr);
}

}  // namespace
}  // namespace window_test
