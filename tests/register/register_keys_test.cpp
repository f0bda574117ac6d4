// Keys pressed while the register has the keyboard, through the frame's
// accelerator table of character codes: the plain Enter is Ctrl+M (New
// Month) and the plain Backspace Ctrl+H (Search); with Ctrl or Alt held
// they give other characters, which start nothing.
#include "tests/app/app_session.h"

namespace qftest {
namespace {

struct KeyCase {
  const char* chord;
  int dialog;  // the dialog the key opens; 0 for none
};

class RegisterKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RegisterKeys, OpenTheirCommandsDialogOrNothing) {
  const KeyCase& c = GetParam();
  Session s;
  s.Open();
  s.user.ClearShown();
  if (c.dialog) s.user.InDialog(c.dialog, {PressEscape()});
  PressKeyChord(c.chord);
  EXPECT_TRUE(s.user.Done());
  ASSERT_EQ(s.user.Shown.size(), c.dialog ? 1u : 0u);
  if (c.dialog) {
    EXPECT_EQ(s.user.Shown.front().resourceId, c.dialog);
  }
  EXPECT_EQ(CheckCount, 6);
}

INSTANTIATE_TEST_SUITE_P(Keys, RegisterKeys,
                         ::testing::Values(KeyCase{"Return", 120}, KeyCase{"Num+Enter", 120}, KeyCase{"Ctrl+M", 120},
                                           KeyCase{"Ctrl+Return", 0}, KeyCase{"Ctrl+Num+Enter", 0},
                                           KeyCase{"Alt+Return", 0}, KeyCase{"Alt+Num+Enter", 0},
                                           KeyCase{"Backspace", 150}, KeyCase{"Ctrl+H", 150},
                                           KeyCase{"Ctrl+Backspace", 0}, KeyCase{"Alt+Backspace", 0},
                                           KeyCase{"Ctrl+E", 110}, KeyCase{"Alt+E", 0}));

}  // namespace
}  // namespace qftest
