// A tab in a payee or memo, as the screen shows it: one character drawn as
// a blank the width of a space, in the register's lines and in the Check
// Entry dialog's edits (which the match view shares), never spread to a
// tab stop; the text itself keeps its tab.
#include <QImage>
#include <QLineEdit>

#include "platform/qt/control_window.h"
#include "platform/qt/dialog_window.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// The register's pixels of one line from x to x2, as 0xRRGGBB.
std::vector<unsigned> Row(HWND wnd, int line, int x, int x2) {
  std::vector<unsigned> pixels;
  for (int y = line * RowHeight; y < (line + 1) * RowHeight; ++y)
    for (int px = x; px < x2; ++px) pixels.push_back(PixelAt(wnd, px, y));
  return pixels;
}

TEST(TabDrawing, TheRegisterDrawsATabAsTheBlankOfASpace) {
  Session s;
  WriteFileBytes(s.File("home2.dat"), MonthBytes({{"1", "d", "Pay\tee", "1.00", "me\tmo", false},
                                                  {"1", "d", "Pay ee", "1.00", "me mo", false},
                                                  {"1", "d", "Payee", "1.00", "memo", false}}));
  s.Open(2);
  const auto tabbed = Row(s.Register(), 0, 215, 600);
  EXPECT_EQ(tabbed, Row(s.Register(), 1, 215, 600));
  EXPECT_NE(tabbed, Row(s.Register(), 2, 215, 600));  // the blank is there
  std::vector<Drawn> texts = Session::Texts(s.Register());
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[3].text, "Pay\tee");  // the program's text, tab and all
}

// The ink columns of a widget's image: the first and last with a dark pixel.
std::pair<int, int> InkSpan(const QImage& image) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST(TabDrawing, TheEntryEditsShowATabAsOneBlankAndKeepIt) {
  Session s;
  WriteFileBytes(s.File("home2.dat"), MonthBytes({{"1", "d", "Pay\tee", "1.00", "", false}}));
  s.Open(2);
  s.user.InDialog(110, {Look([](const DialogView& v) {
                          EXPECT_EQ(v.Text(106), "Pay\tee");
                          platform::ControlWindow* payee = platform::FindDialogControl(v.hwnd, 106);
                          auto* edit = qobject_cast<QLineEdit*>(payee->widget);
                          ASSERT_NE(edit, nullptr);
                          const QImage tabbed = edit->grab().toImage();
                          payee->SetText(QStringLiteral("Pay ee"));
                          const QImage spaced = edit->grab().toImage();
                          const auto a = InkSpan(tabbed), b = InkSpan(spaced);
                          EXPECT_EQ(a.first, b.first);
                          EXPECT_NEAR(a.second, b.second, 1);  // no tab stop's gap
                          payee->SetText(QStringLiteral("Pay\tee"));
                        }),
                        Press(IDOK)});
  DoubleClick(s.Register(), 50, 2);
  EXPECT_TRUE(s.user.Done());
  ASSERT_NE(CheckHead, nullptr);
  EXPECT_STREQ(CheckHead->Payee, "Pay\tee");
}

// A tab pasted into an edit shows as the same blank and reads as a tab.
TEST(TabDrawing, APastedTabShowsAsOneBlank) {
  Session s;
  s.Open();
  s.user.InDialog(110, {PasteText(114, "a\tb"), Look([](const DialogView& v) {
                          EXPECT_EQ(v.Text(114), "a\tb");
                          auto* edit = qobject_cast<QLineEdit*>(platform::FindDialogControl(v.hwnd, 114)->widget);
                          ASSERT_NE(edit, nullptr);
                          EXPECT_EQ(edit->text(), QString::fromUtf16(u"a\u2004b"));
                        }),
                        Press(IDCANCEL)});
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
}

}  // namespace
}  // namespace qftest
