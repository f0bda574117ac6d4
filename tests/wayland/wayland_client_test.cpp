// Quillfen as a Wayland client: each case is run in its own process under a
// real compositor by the Wayland session tests (tests/platform), on the
// toolkit's wayland platform, and skips itself anywhere else.
//
// Every window is driven through the toolkit as its title bar's buttons
// would drive it: maximized, then full screen, then normal again, with a
// repaint in each state (a repaint commits the state; a size the
// compositor did not configure ends the connection there, and this program
// with exit code 1). Under a compositor that maximizes every new window
// itself, each window is only seen to take the room it is given. Dialogs
// are worked through by the scripted user; the file dialog and message
// boxes, which the scripted user answers without showing, are shown for
// real here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_box_builder.h"
#include "platform/qt/user_interface.h"
#include "platform/qt/window_native_size.h"
#include "tests/app/app_session.h"

namespace {

using namespace qftest;

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Lets the compositor and the toolkit exchange what they have to.
void Settle(int ms = 150) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

bool Shown(QWidget& window) {
  return WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// Paints the window now: the toolkit commits its buffer and geometry.
void Commit(QWidget& window) {
  window.repaint();
  Settle();
}

// Maximize (the title bar's button), full screen, normal again; the window
// takes each configured size and comes back to the size it had.
void MaximizeThenFullScreen(QWidget& window, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(Shown(window)) << "never shown";
  QWindow& handle = *window.windowHandle();
  Commit(window);
  const QSize normal = window.size();
  const QSize output = handle.screen()->size();

  handle.setWindowStates(handle.windowStates() ^ Qt::WindowMaximized);
  EXPECT_TRUE(WaitFor([&] { return (window.windowState() & Qt::WindowMaximized) && window.size() != normal; }))
      << "not maximized: " << window.width() << "x" << window.height();
  Commit(window);
  EXPECT_GT(window.width(), normal.width());
  EXPECT_LE(window.frameGeometry().width(), output.width());

  handle.setWindowStates(Qt::WindowFullScreen);
  EXPECT_TRUE(WaitFor([&] { return (window.windowState() & Qt::WindowFullScreen) && window.size() == output; }))
      << "not full screen: " << window.width() << "x" << window.height();
  Commit(window);

  handle.showNormal();
  EXPECT_TRUE(WaitFor([&] { return !(window.windowState() & Enlarged) && window.size() == normal; }))
      << "not back: " << window.width() << "x" << window.height() << " for " << normal.width() << "x"
      << normal.height();
  Commit(window);
}

// A window the compositor maximizes as it opens: it takes the whole output
// (the panel is hidden) and commits there.
void TakesTheRoom(QWidget& window, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(Shown(window)) << "never shown";
  const QSize output = window.windowHandle()->screen()->size();
  EXPECT_TRUE(WaitFor([&] { return (window.windowState() & Qt::WindowMaximized) && window.frameGeometry().size() == output; }))
      << "not maximized: " << window.frameGeometry().width() << "x" << window.frameGeometry().height();
  Commit(window);
}

using Enlarging = void (*)(QWidget&, const std::string&);

// A compositor that answers at once: as each window is shown, the answer to
// its first commit is taken before the events the toolkit queued while
// showing it (its geometry among them) are delivered.
class AnsweredAsShown : public QObject {
 public:
  AnsweredAsShown() { QCoreApplication::instance()->installEventFilter(this); }
  ~AnsweredAsShown() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      QGuiApplication::sync();
    return false;
  }
};

QWidget& DialogWidget(const DialogView& view) { return *platform::AsDialogWindow(view.hwnd)->Widget(); }

DialogStep Enlarge(const std::string& what, Enlarging how = MaximizeThenFullScreen) {
  return Look([what, how](const DialogView& view) { how(DialogWidget(view), what); });
}

QWidget& Frame(const Session& s) { return *s.frameWnd->widget; }

// The file dialog and message boxes shown for real; dialogs go to the
// scripted user. Each box is enlarged, then answered with Esc.
class ShownBoxes : public platform::UserInterface {
 public:
  explicit ShownBoxes(Enlarging enlarge = MaximizeThenFullScreen)
      : scripted_(platform::CurrentUserInterface()), enlarge_(enlarge) {
    platform::InstallUserInterface(this);
  }
  ~ShownBoxes() override { platform::InstallUserInterface(&scripted_); }

  std::vector<std::string> titles;   // of each box shown
  std::vector<int> titleRoom;        // each box's whole width less what its title bar needs
  std::string chosenFile;            // chosen in the file dialog

  int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) override {
    auto box = platform::BuildMessageBox(owner, text, caption, style);
    box->show();
    titles.push_back(caption);
    EXPECT_TRUE(Shown(*box));
    Commit(*box);
    const QMargins frame = box->windowHandle()->frameMargins();
    titleRoom.push_back(box->frameGeometry().width() - platform::TitleBarWidth(box->windowTitle(), frame));
    enlarge_(*box, std::string("message box ") + text);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box.get(), &escape);
    Settle();
    return platform::MessageBoxAnswer(*box, style);
  }

  int RunDialog(Dialog& dialog) override {
    auto* files = dynamic_cast<FileOpenDialog*>(&dialog);
    if (!files) return scripted_.RunDialog(dialog);
    auto shown = platform::MakeFileDialog(*files);
    shown->show();
    enlarge_(*shown, "the file dialog");
    shown->selectFile(QString::fromStdString(chosenFile));
    QMetaObject::invokeMethod(shown.get(), "accept", Qt::DirectConnection);  // its Open button
    Settle();
    std::string problem;
    const bool chosen = !shown->selectedFiles().isEmpty() &&
                        AnswerFileDialog(*files, shown->selectedFiles().front().toLocal8Bit().constData(), problem);
    EXPECT_TRUE(chosen) << problem;
    if (!chosen) {
      files->Result = IDCANCEL;
      files->Ended = true;
    }
    return files->Result;
  }

 private:
  platform::UserInterface& scripted_;
  Enlarging enlarge_;
};

class WaylandClient : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::CompositorOwnsWindowSizes())
      GTEST_SKIP() << "runs as a Wayland client only (the Wayland session tests start it so)";
  }
};

// An entry typed in Check Entry and not saved: it is still there after each
// window below has been enlarged.
void EnterUnsaved(Session& s, Enlarging how = MaximizeThenFullScreen) {
  s.user.InDialog(110, {Type(108, "0107"), Type(110, "1/31/92"), Type(106, "Gas"), Enlarge("Check Entry", how),
                        Type(112, "12"), Look([](const DialogView& v) {
                          EXPECT_EQ(v.Text(106), "Gas");
                          EXPECT_EQ(v.Text(112), "12");
                        }),
                        Press(IDOK)});
  PressCtrl('E');
  EXPECT_EQ(CheckCount, 7);
  EXPECT_FALSE(MonthSaved);
}

// The entry typed, still in the month.
void ExpectTheEntry() {
  EXPECT_EQ(CheckCount, 7);
  ASSERT_NE(CheckTail, nullptr);
  EXPECT_STREQ(CheckTail->Payee, "Gas");
  EXPECT_STREQ(CheckTail->Amount, "12.00");
}

TEST_F(WaylandClient, TheFrameShowsWhole) {
  Session s;
  QWidget& frame = Frame(s);
  ASSERT_TRUE(Shown(frame));
  Commit(frame);
  const QRect room = frame.screen()->availableGeometry();
  const QMargins margins = frame.windowHandle()->frameMargins();
  EXPECT_GT(margins.top(), 0) << "the toolkit draws the title bar here";
  EXPECT_LE(frame.frameGeometry().width(), room.width());
  EXPECT_LE(frame.frameGeometry().height(), room.height());
  // The designed gap round the frame stays where the room allows it.
  EXPECT_EQ(frame.frameGeometry().size(), QSize(GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 20));
  EXPECT_TRUE(IsVisible(s.Register()));
  MaximizeThenFullScreen(frame, "the frame");
  EXPECT_TRUE(IsMaximized(s.Register()));
}

TEST_F(WaylandClient, CheckEntryThenTheFrameEnlarged) {
  Session s;
  s.Open();
  EnterUnsaved(s);
  MaximizeThenFullScreen(Frame(s), "the frame");
  ExpectTheEntry();
  EXPECT_FALSE(MonthSaved);
}

TEST_F(WaylandClient, NewMonth) {
  Session s;
  s.Open();
  EnterUnsaved(s);
  // New Month offers to save the open month first, then asks for the month.
  s.user.Answer(IDYES).InDialog(120, {Enlarge("New Month"), Tick(MonthButton(2)), Look([](const DialogView& v) {
                          EXPECT_TRUE(v.Checked(MonthButton(2)));
                        }),
                        Press(IDCANCEL)});
  PressCtrl('M');
  EXPECT_TRUE(s.user.Done());
  ExpectTheEntry();
  EXPECT_TRUE(MonthSaved);
}

TEST_F(WaylandClient, Search) {
  Session s;
  s.Open();
  EnterUnsaved(s);
  s.user.InDialog(150, {Enlarge("Search"), ClearText(100), Type(100, "1"), Look([](const DialogView& v) {
                          EXPECT_EQ(v.caption, "Search Parameters");
                          EXPECT_EQ(v.Text(100), "1");
                        }),
                        Press(IDCANCEL)});
  PressCtrl('H');
  EXPECT_TRUE(s.user.Done());
  ExpectTheEntry();
}

TEST_F(WaylandClient, NewAccount) {
  Session s;
  s.user.InDialog(130, {Enlarge("New Account"), Type(101, "Jane Doe"),
                        Look([](const DialogView& v) { EXPECT_EQ(v.Text(101), "Jane Doe"); }), Press(IDCANCEL)});
  ASSERT_TRUE(ChooseMenu(100));
  EXPECT_TRUE(s.user.Done());
  EXPECT_FALSE(AccountOpen);
}

TEST_F(WaylandClient, TheFileDialogThenTheMonthOpens) {
  Session s;
  ShownBoxes shown;
  shown.chosenFile = s.File("home.qfn");
  s.user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_TRUE(s.user.Done());
  EXPECT_TRUE(AccountOpen);
  EXPECT_EQ(CheckCount, 6);
}

TEST_F(WaylandClient, MessageBoxesAndTheirTitles) {
  Session s;
  s.Open();
  EnterUnsaved(s);
  ShownBoxes shown;
  // Close asks whether to save: Cancel (Esc) keeps the account open, the entry unsaved.
  ASSERT_TRUE(ChooseMenu(107));
  ExpectTheEntry();
  EXPECT_FALSE(MonthSaved);
  EXPECT_TRUE(AccountOpen);
  // Save says so in a small box titled "Message".
  PressCtrl('S');
  EXPECT_TRUE(MonthSaved);
  ASSERT_EQ(shown.titles, (std::vector<std::string>{"Warning!", "Message"}));
  for (std::size_t i = 0; i < shown.titleRoom.size(); ++i)
    EXPECT_GE(shown.titleRoom[i], 0) << "the title of \"" << shown.titles[i] << "\" is cut";
}

// The kiosk shell makes the frame full screen unasked and configures each
// dialog to the output's size: the frame takes it, a dialog keeps its own.
TEST_F(WaylandClient, UnderTheKioskShell) {
  Session s;
  QWidget& frame = Frame(s);
  ASSERT_TRUE(Shown(frame));
  EXPECT_TRUE(WaitFor([&] { return (frame.windowState() & Qt::WindowFullScreen) != 0; }));
  Commit(frame);
  EXPECT_EQ(frame.size(), frame.screen()->size());
  s.Open();
  QSize designed;  // as the dialog is shown, before the compositor has configured it
  s.user.InDialog(110, {Look([&designed](const DialogView& v) { designed = DialogWidget(v).size(); }),
                        Type(108, "0107"), Look([&designed](const DialogView& v) {
                          QWidget& dialog = DialogWidget(v);
                          ASSERT_TRUE(Shown(dialog));
                          Commit(dialog);
                          Settle(500);
                          EXPECT_EQ(dialog.size(), designed);
                          EXPECT_NE(dialog.size(), dialog.screen()->size());
                        }),
                        Type(110, "1/31/92"), Type(106, "Gas"), Type(112, "12"), Press(IDOK)});
  PressCtrl('E');
  ExpectTheEntry();
  Commit(frame);
  EXPECT_TRUE(IsMaximized(s.Register()));
}

// Under a compositor that maximizes every new window as it opens: the
// frame, each dialog and message box and the file dialog open maximized,
// take typing and close, and the program goes on.
TEST_F(WaylandClient, EveryWindowMaximizedAsItOpens) {
  AnsweredAsShown atOnce;
  Session s;
  // Reconcile reads every month of the year.
  for (int month : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    WriteFileBytes(s.File("home" + std::to_string(month) + ".dat"), MonthBytes({}));
  TakesTheRoom(Frame(s), "the frame");
  ShownBoxes shown(TakesTheRoom);
  shown.chosenFile = s.File("home.qfn");
  s.user.InDialog(130, {Enlarge("New Account", TakesTheRoom), Type(101, "Jane Doe"),
                        Look([](const DialogView& v) { EXPECT_EQ(v.Text(101), "Jane Doe"); }), Press(IDCANCEL)});
  ASSERT_TRUE(ChooseMenu(100));
  s.user.InDialog(120, {Enlarge("New Month", TakesTheRoom), Tick(MonthButton(1)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  ASSERT_TRUE(AccountOpen);
  EnterUnsaved(s, TakesTheRoom);
  s.user.InDialog(150, {Enlarge("Search", TakesTheRoom), ClearText(100), Type(100, "1"),
                        Look([](const DialogView& v) { EXPECT_EQ(v.Text(100), "1"); }), Press(IDCANCEL)});
  PressCtrl('H');
  // Close asks whether to save (Esc: Cancel); New Month asks too (no
  // answer for Esc: No), then its dialog is cancelled.
  ASSERT_TRUE(ChooseMenu(107));
  EXPECT_TRUE(AccountOpen);
  s.user.InDialog(120, {Enlarge("New Month", TakesTheRoom), Press(IDCANCEL)});
  PressCtrl('M');
  ExpectTheEntry();
  PressCtrl('S');
  EXPECT_TRUE(MonthSaved);
  s.user.InDialog(140, {Enlarge("Reconcile", TakesTheRoom), ClearText(100), Type(100, "100.00"), Press(IDOK)});
  s.user.InDialog(160, {Enlarge("Reconciliation Report", TakesTheRoom), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(145));
  s.user.InDialog(170, {Enlarge("About", TakesTheRoom), PressEscape()});
  ASSERT_TRUE(ChooseMenu(165));
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(shown.titles, (std::vector<std::string>{"Warning!", "Save", "Message"}));
  Commit(Frame(s));
  ExpectTheEntry();
}

}  // namespace
