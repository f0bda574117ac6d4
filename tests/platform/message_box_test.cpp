// Message boxes: the scripted user records each box and answers it from
// its queue; the real one is Qt's message box with the exact text, title,
// buttons and icon of its style.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include "platform/qt/message_box_builder.h"
#include "platform/qt/real_user_interface.h"
#include "platform/services.h"
#include "platform/testing/scripted_user.h"

using namespace platform::test;

namespace {

TEST(ScriptedMessageBox, RecordsWhatWasShownAndAnswers) {
  ScriptedUser user;
  // The queue is used in order, one entry for each box. Answer names only the reply, while
  // ExpectBox also checks the text shown.
  user.Answer(IDNO).ExpectBox("Check incomplete", "Entry Error", IDOK).ExpectBox("Saved", "", IDCANCEL);
  HWND owner = reinterpret_cast<HWND>(0x10);  // recorded only, never used
  EXPECT_EQ(MessageBox(owner, "Save?", "Save", MB_YESNO | MB_ICONQUESTION), IDNO);
  // MB_OK is zero, so a style with only an icon flag is a box with the single button OK.
  EXPECT_EQ(MessageBox(nullptr, "Check incomplete", "Entry Error", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "Saved", "Any title", MB_OKCANCEL), IDCANCEL);
  EXPECT_TRUE(user.Done());
  // Fatal, because the lines below index into Shown.
  ASSERT_EQ(user.Shown.size(), 3u);
  EXPECT_EQ(user.Shown[0].kind, ShownItem::MessageBox);
  EXPECT_EQ(user.Shown[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(user.Shown[0].owner, owner);
  EXPECT_EQ(user.Shown[0].result, IDNO);
  EXPECT_EQ(user.Boxes(), (std::vector<std::string>{"Save?|Save", "Check incomplete|Entry Error", "Saved|Any title"}));
}

TEST(ScriptedMessageBox, AnUnexpectedBoxFailsAndIsCancelled) {
  ScriptedUser user;
  int answer = 0;
  // The macro passes only if its statement raises exactly one non-fatal failure containing this
  // text. The statement may use local variables, so the answer can be checked afterwards. It
  // starts at 0, which is no button's id.
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(nullptr, "Surprise", "Oops", MB_OK), "Unexpected message box \"Surprise\"");
  // Cancel comes back although an MB_OK box has no such button.
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(user.Boxes(), std::vector<std::string>{"Surprise|Oops"});
}

TEST(ScriptedMessageBox, AWrongTextFailsAndLeavesTheAnswerQueued) {
  ScriptedUser user;
  user.ExpectBox("File open error!", "Error", IDOK);
  EXPECT_NONFATAL_FAILURE(MessageBox(nullptr, "File save error!", "Error", MB_OK), "expected a message box \"File open error!\"");
  // A mismatch does not use up the expectation. The matching box below does, which also keeps the
  // user's destructor from reporting an unused answer.
  EXPECT_FALSE(user.Done());
  EXPECT_EQ(MessageBox(nullptr, "File open error!", "Error", MB_OK), IDOK);
}

TEST(ScriptedMessageBox, AnAnswerTheBoxHasNotFails) {
  ScriptedUser user;
  user.Answer(IDYES);
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(nullptr, "Done", "Info", MB_OK), "is not a button of");
  // The queued Yes cannot be given by a box with only OK, so the caller gets OK, a button the box
  // does have.
  EXPECT_EQ(answer, IDOK);
}

TEST(ScriptedMessageBox, AnAnswerLeftUnusedFails) {
  // The inner braces end the user's life inside the macro, because the failure is raised by its
  // destructor. The 1 in the expected text is the value of IDOK.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUser user;
        user.Answer(IDOK);
      },
      "never used: a message box answered 1");
}

// The order of the buttons matters: the first is the one expected as the default. An escape of
// NoButton means that the box has none.
struct StyleCase {
  UINT style;
  std::vector<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton escape;
  QMessageBox::Icon icon;
};

class RealMessageBox : public ::testing::TestWithParam<StyleCase> {};

TEST_P(RealMessageBox, HasTheButtonsAndIconOfItsStyle) {
  const StyleCase& c = GetParam();
  auto box = platform::BuildMessageBox(nullptr, "Text", "Title", c.style);
  std::vector<QMessageBox::StandardButton> buttons;
  for (QAbstractButton* b : box->buttons()) buttons.push_back(box->standardButton(b));
  // Qt may list the buttons in an order that depends on the platform's layout, so both lists are
  // sorted and only their contents are compared.
  std::sort(buttons.begin(), buttons.end());
  // A copy is sorted, since the case's own order is still needed for the default button below.
  std::vector<QMessageBox::StandardButton> expected = c.buttons;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(buttons, expected);
  // standardButton gives NoButton for a null pointer, which is how a Yes/No box without an escape
  // button compares equal.
  EXPECT_EQ(box->standardButton(box->escapeButton()), c.escape);
  EXPECT_EQ(box->standardButton(box->defaultButton()), c.buttons.front());
  EXPECT_EQ(box->icon(), c.icon);
}

// The first value of each button list is its default. The last case shows that MB_TASKMODAL adds
// no button and does not disturb the icon.
INSTANTIATE_TEST_SUITE_P(
    Styles, RealMessageBox,
    ::testing::Values(
        StyleCase{MB_OK, {QMessageBox::Ok}, QMessageBox::Ok, QMessageBox::NoIcon},
        StyleCase{MB_OKCANCEL | MB_ICONEXCLAMATION, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel,
                  QMessageBox::Warning},
        StyleCase{MB_YESNO | MB_ICONQUESTION, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton,
                  QMessageBox::Question},
        StyleCase{MB_YESNOCANCEL | MB_ICONQUESTION, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                  QMessageBox::Cancel, QMessageBox::Question},
        StyleCase{MB_TASKMODAL | MB_ICONINFORMATION, {QMessageBox::Ok}, QMessageBox::Ok, QMessageBox::Information}));

TEST(RealMessageBoxText, ShowsTheTextAndTitleExactly) {
  // The bytes E9 and 80 are é and € in code page 1252. The tag must appear as typed, which needs
  // the plain text format: Qt's automatic detection could take it for markup.
  auto box = platform::BuildMessageBox(nullptr, "File already Exists!  Delete? <b>\xE9\x80", "Warning", MB_YESNO);
  EXPECT_EQ(box->text(), QString::fromUtf8("File already Exists!  Delete? <b>é€"));
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->windowTitle(), "Warning");
  EXPECT_EQ(box->parentWidget(), nullptr);
}

// The real box run modally: a person presses Esc (or a button) in it.
int RunRealBox(UINT style, std::function<void(QMessageBox&)> act) {
  // Queued before the box opens, because ShowMessageBox blocks in its own event loop and the timer
  // can only fire inside it. The action must end the box, or the call does not return.
  QTimer::singleShot(0, [act] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) act(*box);
  });
  return platform::RealUserInterface().ShowMessageBox(nullptr, "Really?", "Verify", style);
}

TEST(RealMessageBoxRun, AnswersWithTheButtonPressed) {
  EXPECT_EQ(RunRealBox(MB_YESNO, [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }), IDYES);
  EXPECT_EQ(RunRealBox(MB_YESNOCANCEL, [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }), IDNO);
  // Closing the window counts as Cancel where there is one. The OK box on the next line has only
  // OK to give.
  EXPECT_EQ(RunRealBox(MB_OKCANCEL, [](QMessageBox& b) { b.close(); }), IDCANCEL);
  EXPECT_EQ(RunRealBox(MB_OK, [](QMessageBox& b) { b.close(); }), IDOK);
}

void PressEscape(QWidget& widget) {
  // A real key goes to the widget with the focus, usually a button, and reaches the box from
  // there. The box itself stands in when nothing has the focus.
  QWidget* target = widget.focusWidget() ? widget.focusWidget() : &widget;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Esc and the window's Close in a box of each style: a box with Cancel
// answers it, an OK box OK; a Yes/No box ignores both and still waits.
TEST(RealMessageBoxRun, EscapeAndCloseAnswerOnlyWhereThereIsACancel) {
  EXPECT_EQ(RunRealBox(MB_OKCANCEL, [](QMessageBox& b) { PressEscape(b); }), IDCANCEL);
  EXPECT_EQ(RunRealBox(MB_YESNOCANCEL, [](QMessageBox& b) { PressEscape(b); }), IDCANCEL);
  EXPECT_EQ(RunRealBox(MB_OK, [](QMessageBox& b) { PressEscape(b); }), IDOK);
  // Ends the box once with each button, to show that it still answers correctly after ignoring Esc
  // and Close.
  for (QMessageBox::StandardButton last : {QMessageBox::Yes, QMessageBox::No}) {
    bool stayed = false;
    // Capturing by reference is fine here, since RunRealBox returns only after the action has run.
    int answer = RunRealBox(MB_YESNO | MB_ICONQUESTION, [&stayed, last](QMessageBox& b) {
      PressEscape(b);
      b.close();
      PressEscape(b);
      // Read before the click, which hides the box. The second Esc above checks that the refused
      // close left the box ignoring Esc as before.
      stayed = b.isVisible();
      b.button(last)->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(answer, last == QMessageBox::Yes ? IDYES : IDNO);
  }
}

// The buttons as the designed box draws them: no icons, in the order Yes,
// No, Cancel (OK, Cancel) from left to right, centred under the text.
TEST(RealMessageBoxLook, PlainButtonsCentredInTheDesignedOrder) {
  struct Case {
    UINT style;
    std::vector<QString> order;
  };
  for (const Case& c : {Case{MB_YESNOCANCEL | MB_ICONQUESTION, {"Yes", "No", "Cancel"}},
                        Case{MB_OKCANCEL | MB_ICONEXCLAMATION, {"OK", "Cancel"}}, Case{MB_YESNO, {"Yes", "No"}},
                        Case{MB_OK, {"OK"}}}) {
    auto box = platform::BuildMessageBox(nullptr, "A question of some length for the box", "Title", c.style);
    box->show();
    // The layout gives the buttons their places only once the box is shown and its events have
    // run.
    QApplication::processEvents();
    const QList<QAbstractButton*> all = box->buttons();
    std::vector<QAbstractButton*> buttons(all.begin(), all.end());
    // Sorted by their place on screen, because buttons() does not promise to list them from left
    // to right.
    std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
      return a->mapTo(box.get(), QPoint()).x() < b->mapTo(box.get(), QPoint()).x();
    });
    std::vector<QString> order;
    for (QAbstractButton* b : buttons) {
      // The ampersand marks the shortcut letter and is not part of the word.
      order.push_back(QString(b->text()).remove('&'));
      EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
    }
    EXPECT_EQ(order, c.order);
    int left = buttons.front()->mapTo(box.get(), QPoint()).x();
    // The gap from the last button's right edge to the box's. In a box 300 wide with that button
    // at 170 and 80 wide, it is 50, so the first button should start at about 50.
    int right = box->width() - (buttons.back()->mapTo(box.get(), QPoint()).x() + buttons.back()->width());
    EXPECT_NEAR(left, right, 2) << c.style;
    // On the screen: each button shows its word and no coloured icon, and
    // the word's ink stands in the middle of the button.
    for (QAbstractButton* b : buttons) {
      const QImage shot = b->grab().toImage();
      // Starting values that cross: if no dark pixel is found, last stays below first and the
      // ASSERT after the loop fails.
      int first = shot.width(), last = -1;
      // Inside the frame, which the default button draws in the highlight colour.
      const int edge = static_cast<int>(4 * shot.devicePixelRatio());
      for (int y = edge; y < shot.height() - edge; ++y)
        for (int x = edge; x < shot.width() - edge; ++x) {
          const QColor pixel = shot.pixelColor(x, y);
          // Zero for a pure grey and large for a strong colour: (200, 120, 40) gives 160. The
          // limit of 40 lets slightly tinted greys pass.
          const int spread = std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                             std::min({pixel.red(), pixel.green(), pixel.blue()});
          if (spread >= 40 && pixel.alpha() > 0) {
            ADD_FAILURE() << "a coloured pixel at " << x << "," << y << " in " << b->text().toStdString();
            // Leaves the whole test at the first coloured pixel, so an icon is reported once and
            // not for each of its pixels.
            return;
          }
          // Dark pixels are the word's ink; first and last become its leftmost and rightmost
          // columns over all rows.
          if (qGray(pixel.rgb()) < 100) {
            first = std::min(first, x);
            last = std::max(last, x);
          }
        }
      ASSERT_GE(last, first) << b->text().toStdString();
      // Compares the space on both sides of the ink. With a width of 80 and ink from 25 to 54, the
      // right side is 80 - 1 - 54 = 25.
      EXPECT_NEAR(first, shot.width() - 1 - last, 3 * shot.devicePixelRatio()) << b->text().toStdString();
    }
  }
}

}  // namespace
