// Commands go to the focused window first, then up its parents; giving the
// frame the focus passes it to the active document window; a button click
// reaches its parent's control handler.
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::ClickChild;
using platform::test::PressCtrl;

using RoutingTest = WindowTest;

// The tests send simulated keys and clicks to the fixture's windows and compare the shared log,
// where handlers leave entries in the order they ran. The prefix of an entry tells which window
// took the command. A test that presses Ctrl+S enables the kSave menu item first, while the button
// tests send the same command without that step.
TEST_F(RoutingTest, FocusedDocumentTakesTheCommandBeforeTheFrame) {
  app->AddDocument("doc");
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_EQ(log, (Log{"doc:save:doc"}));
}

TEST_F(RoutingTest, CommandTheFocusedWindowLacksGoesUpToTheFrame) {
  app->AddDocument("doc");
  PressCtrl('O');
  EXPECT_EQ(log, (Log{"frame:open"}));
}

TEST_F(RoutingTest, WithoutADocumentTheFrameTakesIt) {
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_EQ(log, (Log{"frame:save"}));
}

TEST_F(RoutingTest, FocusOnTheFramePassesToTheActiveDocument) {
  Document* doc = app->AddDocument("doc");
  // The bar gets the focus first, so the next SetFocus has a previous window to return that is not
  // the document.
  SetFocus(app->frame->bar->HWindow);
  EXPECT_EQ(GetFocus(), app->frame->bar->HWindow);
  HWND previous = SetFocus(app->frame->HWindow);
  EXPECT_EQ(previous, app->frame->bar->HWindow);
  EXPECT_EQ(GetFocus(), doc->HWindow);
}

TEST_F(RoutingTest, ButtonClickSendsTheCommandThroughTheFocus) {
  app->AddDocument("doc");
  SetFocus(app->frame->bar->HWindow);
  ClickChild(app->frame->bar->HWindow, 100);
  // The bar's own handler runs first; the save then ends in the document, although the focus had
  // been put on the bar.
  EXPECT_EQ(log, (Log{"bar:click", "doc:save:doc"}));
}

TEST_F(RoutingTest, DisabledButtonSendsNothing) {
  HWND button = GetDlgItem(app->frame->bar->HWindow, 100);
  ASSERT_NE(button, nullptr);
  // EnableWindow returns whether the window was disabled before the call, not whether the call
  // succeeded, so the first call gives FALSE.
  EXPECT_FALSE(EnableWindow(button, FALSE));
  EXPECT_FALSE(IsWindowEnabled(button));
  ClickChild(app->frame->bar->HWindow, 100);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(EnableWindow(button, TRUE));  // it was disabled
  ClickChild(app->frame->bar->HWindow, 100);
  EXPECT_EQ(log, (Log{"bar:click", "frame:save"}));
}

TEST_F(RoutingTest, SendMessageRunsHandlerOrDefault) {
  Document* doc = app->AddDocument("doc");
  doc->OnMessage(WM_USER + 7, [](Message& m) { m.result = static_cast<LRESULT>(m.wParam + 1); });
  // The handler adds one to wParam, so 41 comes back as 42; a message without a handler, or a null
  // window, gives 0.
  EXPECT_EQ(SendMessage(doc->HWindow, WM_USER + 7, 41, 0), 42);
  EXPECT_EQ(SendMessage(doc->HWindow, WM_USER + 8, 0, 0), 0);
  EXPECT_EQ(SendMessage(nullptr, WM_USER + 7, 1, 0), 0);
}

TEST_F(RoutingTest, ButtonTakesNoKeyboardFocus) {
  app->AddDocument("doc");
  ClickChild(app->frame->bar->HWindow, 101);
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  // The shortcut follows the focus, so the document's entry shows that the click did not move it
  // to the button.
  PressCtrl('S');
  EXPECT_EQ(log, (Log{"doc:save:doc"}));
}

TEST_F(RoutingTest, ClickOnAPlainChildLeavesTheFocusWithTheDocument) {
  Document* doc = app->AddDocument("doc");
  platform::test::DoubleClick(app->frame->bar->HWindow, 300, 10);  // clicks on the bar, off its buttons
  EXPECT_EQ(GetFocus(), doc->HWindow);
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_EQ(log, (Log{"doc:save:doc"}));
}

TEST_F(RoutingTest, GenericWindowFunctionsWorkOnButtons) {
  HWND bar = app->frame->bar->HWindow;
  HWND button = GetDlgItem(bar, 101);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(GetDlgItem(bar, 555), nullptr);
  EXPECT_EQ(WindowObject(button)->Parent, app->frame->bar);
  SetWindowText(button, "Caf\xE9");
  char text[8];
  // In code page 1252 the accented letter is one byte, so the length is 4. With a size of 3, two
  // characters and the terminator fit.
  EXPECT_EQ(GetWindowText(button, text, sizeof text), 4);
  EXPECT_STREQ(text, "Caf\xE9");
  EXPECT_EQ(GetWindowText(button, text, 3), 2);  // cut to the buffer
  EXPECT_STREQ(text, "Ca");
}

}  // namespace
}  // namespace window_test
