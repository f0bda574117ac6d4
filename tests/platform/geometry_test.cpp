// WM_SIZE follows every change of a client area's size; MoveWindow places
// child windows in their parent's client coordinates; a maximised document
// window fills the MDI client.
#include <QString>
#include <QWidget>

#include "platform/qt/native_window.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::IsMaximized;
using platform::test::IsVisible;
using platform::test::SetClientSize;
using platform::test::WindowRect;
using platform::test::WindowTitle;

using GeometryTest = WindowTest;

// Uses EXPECT rather than ASSERT, so every side that differs is reported in one run. Right and
// bottom are exclusive edges: a width is right minus left.
void ExpectRect(RECT r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST_F(GeometryTest, ResizingTheFrameSendsItsNewClientSize) {
  SetClientSize(app->frame->HWindow, 600, 400);
  ASSERT_FALSE(app->frame->sizes.empty());
  // Only the last size counts, since one resize may send several. The ASSERT before it guards
  // back(), which is undefined on an empty vector.
  EXPECT_EQ(app->frame->sizes.back(), std::make_pair(600, 400));
  RECT client;
  GetClientRect(app->frame->HWindow, &client);
  ExpectRect(client, 0, 0, 600, 400);
}

TEST_F(GeometryTest, SizeHandlerPlacesTheChildrenWithMoveWindow) {
  Document* doc = app->AddDocument("doc");
  SetClientSize(app->frame->HWindow, 600, 400);
  // The bar is 602 by 30 with a one-pixel border, and its left, top and right borders lie just
  // outside the frame's client area. Taking two border pixels from each dimension leaves the 600
  // by 28 checked below.
  ExpectRect(WindowRect(app->frame->bar->HWindow), -1, -1, 601, 29);
  ExpectRect(WindowRect(app->frame->ClientWnd->HWindow), 0, 57, 600, 400);
  // The document is placed in the MDI client's coordinates, so it starts at 0 and its height is
  // 400 - 57 = 343.
  ExpectRect(WindowRect(doc->HWindow), 0, 0, 600, 343);
  RECT barClient;
  GetClientRect(app->frame->bar->HWindow, &barClient);
  ExpectRect(barClient, 0, 0, 600, 28);  // inside its border
}

TEST_F(GeometryTest, MaximisedDocumentFillsTheClientWithoutACaption) {
  Document* doc = app->AddDocument("No Account Open");
  SetClientSize(app->frame->HWindow, 500, 357);
  EXPECT_TRUE(IsMaximized(doc->HWindow));
  EXPECT_TRUE(IsVisible(doc->HWindow));
  RECT client;
  GetClientRect(doc->HWindow, &client);
  // The bars above the MDI client take 57 of the 357 pixels.
  EXPECT_EQ(client.bottom, 300);  // all of the MDI client's height
  EXPECT_LT(client.right, 500);   // less the scroll bar
  EXPECT_GT(client.right, 480);
  // Each window keeps its own text; only the frame widget's visible title joins the two.
  EXPECT_EQ(WindowTitle(doc->HWindow), "No Account Open");
  EXPECT_EQ(WindowTitle(app->frame->HWindow), "Frame");
  EXPECT_EQ(app->frame->HWindow->widget->windowTitle().toStdString(), "Frame - [No Account Open]");
}

TEST_F(GeometryTest, MoveWindowResizeRepaintsAndReportsWmSize) {
  std::vector<std::pair<int, int>> sizes;
  app->frame->bar->OnMessage(WM_SIZE, [&sizes](Message& m) { sizes.push_back({LOWORD(m.lParam), HIWORD(m.lParam)}); });
  // The arguments are a width and a height, not a right and bottom edge: 10 + 302 = 312 and 20 +
  // 32 = 52. WM_SIZE reports the client area inside the one-pixel border, thus 300 by 30.
  MoveWindow(app->frame->bar->HWindow, 10, 20, 302, 32, TRUE);
  platform::ProcessEvents();
  ExpectRect(WindowRect(app->frame->bar->HWindow), 10, 20, 312, 52);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), std::make_pair(300, 30));
  EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 1, 1, TRUE));
}

TEST_F(GeometryTest, FirstChildOfTheMdiClientIsTheActiveDocument) {
  HWND client = app->frame->ClientWnd->HWindow;
  // Without a document the MDI client has no child at all, so the null here shows that the later
  // handle comes from AddDocument.
  EXPECT_EQ(GetWindow(client, GW_CHILD), nullptr);
  Document* doc = app->AddDocument("doc");
  EXPECT_EQ(GetWindow(client, GW_CHILD), doc->HWindow);
  EXPECT_EQ(GetWindow(app->frame->bar->HWindow, GW_CHILD), GetDlgItem(app->frame->bar->HWindow, 100));
}

TEST_F(GeometryTest, ScreenMetricsAreTheScreensSize) {
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  RECT frame = WindowRect(app->frame->HWindow);
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.top, 10);
}

TEST_F(GeometryTest, TitlesAreCodePage1252BothWays) {
  Document* doc = app->AddDocument("x");
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and the 1 would become part of it.
  SetWindowText(doc->HWindow, "c:\\checks\\caf\xE9" "1.dat");
  EXPECT_EQ(WindowTitle(doc->HWindow), "c:\\checks\\caf\xE9" "1.dat");
  EXPECT_EQ(app->frame->HWindow->widget->windowTitle(), QString::fromUtf8("Frame - [c:\\checks\\caf\u00e91.dat]"));
}

}  // namespace
}  // namespace window_test
