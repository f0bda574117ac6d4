// Keys in the main window become character codes looked up in the
// accelerator table; a grayed item's accelerator sends nothing.
#include <QKeyEvent>

#include "platform/qt/accelerator_filter.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using platform::test::ChooseMenu;
using platform::test::PressBackspaceKey;
using platform::test::PressCtrl;
using platform::test::PressEnterKey;
using platform::test::PressKeyChord;

// One key event and the code it must give. The same key can arrive with or without text, so the
// text is a separate input. A code of 0 means the key stands for no character.
struct KeyCase {
  int key;
  Qt::KeyboardModifiers mods;
  // Read as Latin-1, so "\x0f" is a single control character. When it is empty the code has to
  // come from the key and the modifiers: Ctrl+Shift+M has no text and still gives 13.
  const char* text;
  int code;
};

class CharacterCodeTest : public ::testing::TestWithParam<KeyCase> {};

// The event is built by hand and passed straight to CharacterCode, so neither the accelerator
// table nor the state of a menu item plays a part here.
TEST_P(CharacterCodeTest, KeyGivesItsCode) {
  const KeyCase& c = GetParam();
  QKeyEvent key(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
  EXPECT_EQ(platform::CharacterCode(key), c.code);
}

// Ctrl with a letter gives the letter's place in the alphabet, so O, the fifteenth, gives 15. The
// text alone cannot decide: Alt+Return carries "\r" and must give 0, while Ctrl with the keypad's
// Enter carries nothing and must give 10. Ctrl and Alt held together give 0 even for a letter.
INSTANTIATE_TEST_SUITE_P(Keys, CharacterCodeTest,
                         ::testing::Values(KeyCase{Qt::Key_A, Qt::ControlModifier, "\x01", 1},
                                           KeyCase{Qt::Key_O, Qt::ControlModifier, "\x0f", 15},
                                           KeyCase{Qt::Key_Z, Qt::ControlModifier, "\x1a", 26},
                                           KeyCase{Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, "", 13},
                                           KeyCase{Qt::Key_Return, Qt::NoModifier, "\r", 13},
                                           KeyCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
                                           KeyCase{Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
                                           KeyCase{Qt::Key_Tab, Qt::NoModifier, "\t", 9},
                                           KeyCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
                                           KeyCase{Qt::Key_A, Qt::NoModifier, "a", 'a'},
                                           KeyCase{Qt::Key_F4, Qt::ControlModifier, "", 0},
                                           KeyCase{Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, "", 0},
                                           KeyCase{Qt::Key_Return, Qt::ShiftModifier, "\r", 13},
                                           KeyCase{Qt::Key_Return, Qt::ControlModifier, "\n", 10},
                                           KeyCase{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "", 10},
                                           KeyCase{Qt::Key_Return, Qt::AltModifier, "\r", 0},
                                           KeyCase{Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, "", 0},
                                           KeyCase{Qt::Key_Backspace, Qt::ControlModifier, "\x7f", 127},
                                           KeyCase{Qt::Key_Backspace, Qt::AltModifier, "\b", 0},
                                           KeyCase{Qt::Key_O, Qt::AltModifier, "o", 0}));

// Keys in the main window and the command each sends: the plain Enter and
// Backspace are Ctrl+M and Ctrl+H; with Ctrl or Alt they are other
// characters, which the table does not hold.
struct ChordCase {
  const char* chord;
  const char* command;  // what reaches the frame; nullptr for nothing
};

// WindowTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class AcceleratorChord : public WindowTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(AcceleratorChord, SendsItsCommandOrNothing) {
  // Both items are enabled first because a grayed item sends nothing: the nullptr cases would then
  // pass whatever code their chord gave.
  EnableMenuItem(app->menu, kNewMonth, MF_ENABLED);
  EnableMenuItem(app->menu, kSearch, MF_ENABLED);
  PressKeyChord(GetParam().chord);
  // The whole log is compared, so a chord that sent its command twice, or a second command with
  // it, fails too.
  EXPECT_EQ(log, GetParam().command ? Log{GetParam().command} : Log{});
}

// Shift leaves Return at 13, the code of Ctrl+M, so it still sends newmonth. Ctrl turns Return
// into 10 and Backspace into 127, and Alt turns them into 0; none of these sends anything.
INSTANTIATE_TEST_SUITE_P(Keys, AcceleratorChord,
                         ::testing::Values(ChordCase{"Return", "frame:newmonth"}, ChordCase{"Num+Enter", "frame:newmonth"},
                                           ChordCase{"Shift+Return", "frame:newmonth"},
                                           ChordCase{"Ctrl+M", "frame:newmonth"}, ChordCase{"Ctrl+Return", nullptr},
                                           ChordCase{"Ctrl+Num+Enter", nullptr}, ChordCase{"Alt+Return", nullptr},
                                           ChordCase{"Alt+Num+Enter", nullptr}, ChordCase{"Backspace", "frame:search"},
                                           ChordCase{"Ctrl+H", "frame:search"}, ChordCase{"Ctrl+Backspace", nullptr},
                                           ChordCase{"Alt+Backspace", nullptr}, ChordCase{"Alt+O", nullptr},
                                           ChordCase{"Ctrl+O", "frame:open"}));

using AcceleratorTest = WindowTest;

// Save is grayed from the start, so the first press must leave no entry even though a document is
// there to take it.
TEST_F(AcceleratorTest, GrayedItemsAcceleratorSendsNothingUntilEnabled) {
  app->AddDocument("doc");
  PressCtrl('S');
  EXPECT_FALSE(Logged("doc:save:doc"));
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_TRUE(Logged("doc:save:doc"));
  EnableMenuItem(app->menu, kSave, MF_GRAYED);
  // The entry from the enabled press is still in the log and would make the last check fail.
  log.clear();
  PressCtrl('S');
  EXPECT_FALSE(Logged("doc:save:doc"));
}

// Both keys are pressed in one window, and the exact log also checks that the commands arrive once
// each and in the order pressed.
TEST_F(AcceleratorTest, EnterAndBackspaceActAsCtrlMAndCtrlH) {
  EnableMenuItem(app->menu, kNewMonth, MF_ENABLED);
  EnableMenuItem(app->menu, kSearch, MF_ENABLED);
  PressEnterKey();
  PressBackspaceKey();
  EXPECT_EQ(log, (Log{"frame:newmonth", "frame:search"}));
}

TEST_F(AcceleratorTest, EnabledItemsAcceleratorReachesTheFrame) {
  PressCtrl('O');
  // The letter may be given in either case: 'b' here works as 'O' does above.
  PressCtrl('b');
  EXPECT_EQ(log, (Log{"frame:open", "frame:balance"}));
}

// A refused choice returns false, for a grayed item as for the id 9999. The final log, with only
// frame:open in it, shows that neither refusal sent a command.
TEST_F(AcceleratorTest, MenuChoiceRespectsGrayedItems) {
  EXPECT_FALSE(ChooseMenu(kSave));
  EXPECT_FALSE(ChooseMenu(9999));
  EXPECT_TRUE(ChooseMenu(kOpen));
  EXPECT_EQ(log, (Log{"frame:open"}));
}

// Choosing the item does not toggle its mark; the program has to call CheckMenuItem itself. That
// call returns the state before the change, which is why unchecking yields MF_CHECKED.
TEST_F(AcceleratorTest, ChoosingACheckedItemLeavesTheMarkToTheProgram) {
  EXPECT_EQ(GetMenuState(app->menu, kShowBalance, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_TRUE(ChooseMenu(kShowBalance));
  EXPECT_EQ(GetMenuState(app->menu, kShowBalance, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(app->menu, kShowBalance, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(app->menu, kShowBalance, MF_BYCOMMAND), MF_UNCHECKED);
}

// EnableMenuItem returns the state it replaces, so graying an enabled item gives MF_ENABLED and
// enabling it again gives MF_GRAYED. For the id 4242 both functions return -1 as a UINT, which no
// real state equals.
TEST_F(AcceleratorTest, MenuStatesReportPreviousState) {
  EXPECT_EQ(EnableMenuItem(app->menu, kOpen, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(app->menu, kOpen, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(app->menu, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(EnableMenuItem(app->menu, 4242, MF_GRAYED), static_cast<UINT>(-1));
}

// The first Ctrl+F4 is refused by the document, which must stay a live window. Once it agrees, the
// same keys destroy it and leave the client window without a child.
TEST_F(AcceleratorTest, CtrlF4ClosesTheActiveDocumentThroughItsCloseQuery) {
  Document* doc = app->AddDocument("doc");
  doc->allowClose = false;
  PressKeyChord("Ctrl+F4");
  EXPECT_TRUE(Logged("canclose:doc"));
  EXPECT_TRUE(IsWindow(doc->HWindow));
  doc->allowClose = true;
  PressKeyChord("Ctrl+F4");
  EXPECT_TRUE(Logged("destroyed:doc"));
  EXPECT_EQ(GetWindow(app->frame->ClientWnd->HWindow, GW_CHILD), nullptr);
}

// The document added last has the focus, so with two of them the next one is the first.
TEST_F(AcceleratorTest, CtrlF6ActivatesTheNextDocument) {
  Document* first = app->AddDocument("first");
  Document* second = app->AddDocument("second");
  EXPECT_EQ(GetFocus(), second->HWindow);
  PressKeyChord("Ctrl+F6");
  EXPECT_EQ(GetFocus(), first->HWindow);
  // GW_CHILD gives the top child, so the document must come to the front as well as take the
  // focus.
  EXPECT_EQ(GetWindow(app->frame->ClientWnd->HWindow, GW_CHILD), first->HWindow);
  // Save now reaches the first document, which shows that commands follow the activation.
  EnableMenuItem(app->menu, kSave, MF_ENABLED);
  PressCtrl('S');
  EXPECT_TRUE(Logged("doc:save:first"));
}

}  // namespace
}  // namespace window_test
