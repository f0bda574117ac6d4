// The Check Entry dialog through the register: new checks with Next and OK,
// refused input, changes of an entry, Save, and the match view.
#include <cstring>

#include "data/money.h"
#include "register/check_entry_dialog.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// Compares the last entry of the list with the given texts and checks that nothing follows it. The
// ASSERT keeps a null tail from being dereferenced, but it leaves only this helper, so the
// caller's later checks still run.
void ExpectTail(const char* number, const char* date, const char* payee, const char* amount, const char* memo) {
  ASSERT_NE(CheckTail, nullptr);
  EXPECT_STREQ(CheckTail->Number, number);
  EXPECT_STREQ(CheckTail->Date, date);
  EXPECT_STREQ(CheckTail->Payee, payee);
  EXPECT_STREQ(CheckTail->Amount, amount);
  EXPECT_STREQ(CheckTail->Memo, memo);
  EXPECT_EQ(CheckTail->Next, nullptr);
}

TEST(CheckEntry, TwoChecksWithNextThenADepositWithOk) {
  Session s;
  s.Open();
  // The whole script is queued before Ctrl+E opens the dialog. Its Look steps run between the key
  // presses, so they see the list and the balance just after each Next, while the dialog is still
  // open.
  s.user.InDialog(
      110, {
               Look([](const DialogView& v) {
                 EXPECT_EQ(v.Text(101), "Jane Doe");
                 EXPECT_EQ(v.Text(103), "Springfield IL 62701");
                 EXPECT_EQ(v.Text(108), "");
                 EXPECT_TRUE(v.Enabled(119));
               }),
               Type(108, "0041"), Type(110, "2/1/92"), Type(106, "ACME"), Type(112, "12"), Press(119),
               Look([](const DialogView& v) {
                 // The session's account starts with 6 entries and a balance of 250.00, held as
                 // 25000 cents. Next has stored the seventh and taken off its 12.00.
                 EXPECT_EQ(CheckCount, 7);
                 ExpectTail("0041", "2/1/92", "ACME", "12.00", "");
                 EXPECT_EQ(Balance, 25000 - 1200);
                 // After Next the number is one higher with its leading zeros kept, the date stays
                 // for the following check, payee and amount are empty, and the number box has the
                 // focus.
                 EXPECT_EQ(v.Text(108), "0042");
                 EXPECT_EQ(v.Text(110), "2/1/92");
                 EXPECT_EQ(v.Text(106), "");
                 EXPECT_EQ(v.Text(112), "");
                 EXPECT_TRUE(v.Focused(108));
               }),
               Type(106, "Water"), Type(112, "0.5"), Type(114, "bill"), Press(119),
               Look([](const DialogView& v) {
                 EXPECT_EQ(CheckCount, 8);
                 ExpectTail("0042", "2/1/92", "Water", "0.50", "bill");
                 // "0.5" is completed to 0.50, so the two checks together take 1200 + 50 cents.
                 EXPECT_EQ(Balance, 25000 - 1250);
                 EXPECT_EQ(v.Text(108), "0043");
               }),
               ClearText(108), Type(108, "9999"), Type(106, "Refund"), Type(112, "3."), Press(IDOK),
           });
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(CheckCount, 9);
  ExpectTail("9999", "2/1/92", "Refund", "3.00", "");
  // The number 9999 makes the entry a deposit, so its 3.00 is added: 25000 - 1250 + 300 = 24050,
  // the $240.50 on the ribbon.
  EXPECT_EQ(Balance, 25000 - 1250 + 300);
  // OK leaves the number and date of the stored entry in the buffer and empties the payee.
  EXPECT_STREQ(CheckEntryData.Number, "9999");
  EXPECT_STREQ(CheckEntryData.Date, "2/1/92");
  EXPECT_STREQ(CheckEntryData.Payee, "");
  EXPECT_FALSE(MonthSaved);
  EXPECT_EQ(ScrollRange(s.Register()), 9);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $240.50");
  // Nine lines start at row 0, so the last text painted belongs to row 8.
  EXPECT_EQ(Session::Texts(s.Register()).back().y, 8 * RowHeight);
}

TEST(CheckEntry, CancelAfterTwoNextsKeepsThemAndClearsTheTexts) {
  Session s;
  s.Open();
  // The second check is given no number, date or tick of its own. It takes them from the first:
  // "7" becomes "0008", filled up to four digits, "3/3" stays, and the Cancelled box stays ticked.
  s.user.InDialog(110, {Type(108, "7"), Type(110, "3/3"), Type(106, "A"), Type(112, "1"), Tick(115), Press(119),
                        Type(106, "B"), Type(112, "2"), Press(119), Press(IDCANCEL)});
  PressCtrl('E');
  EXPECT_EQ(CheckCount, 8);
  ExpectTail("0008", "3/3", "B", "2.00", "");
  EXPECT_TRUE(CheckTail->Cancelled);
  // Cancel takes back neither check. Both are marked cancelled and still count in the balance: 100
  // + 200 cents.
  EXPECT_EQ(Balance, 25000 - 300);
  EXPECT_STREQ(CheckEntryData.Number, "");
  EXPECT_STREQ(CheckEntryData.Date, "");
  // Cancel empties the texts of the buffer but leaves the tick as it was.
  EXPECT_EQ(CheckEntryData.Cancelled, 1);
}

struct Typed {
  const char* number;
  const char* date;
  const char* payee;
  const char* amount;
};

class RefusedEntry : public ::testing::TestWithParam<Typed> {};

// Tries the same input with OK and then with Next, so each case must bring two boxes. Cancel then
// ends the dialog with the count, the balance and the saved state unchanged.
TEST_P(RefusedEntry, StaysOpenWithTheInputAndStoresNothing) {
  const Typed t = GetParam();
  Session s;
  s.Open();
  std::vector<DialogStep> steps;
  // An empty text means the field is left alone; a new entry opens with it blank. The first pair
  // spells out its type so that the braced ones after it can follow.
  for (auto [id, text] : {std::pair{108, t.number}, {110, t.date}, {106, t.payee}, {112, t.amount}})
    if (*text) steps.push_back(Type(id, text));
  steps.push_back(Press(IDOK));
  // This runs after the refused OK and before Next: the dialog must still be open with the amount
  // exactly as typed, not completed.
  steps.push_back(Look([t](const DialogView& v) { EXPECT_EQ(v.Text(112), t.amount); }));
  steps.push_back(Press(119));
  steps.push_back(Press(IDCANCEL));
  s.user.InDialog(110, steps)
      .ExpectBox("Check incomplete", "Entry Error", IDOK)
      .ExpectBox("Check incomplete", "Entry Error", IDOK);
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(s.user.Boxes().size(), 2u);
  EXPECT_EQ(CheckCount, 6);
  EXPECT_EQ(Balance, 25000);
  EXPECT_TRUE(MonthSaved);
}

// Refused are a comma, a trailing space, a minus sign, an empty amount, date, payee or number, and
// amounts that grow too long when completed: "123456" would need the nine characters of 123456.00,
// while the eight of 12345.00 are accepted in the cases below.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedEntry,
                         ::testing::Values(Typed{"1", "d", "p", "1,000.00"}, Typed{"1", "d", "p", "12 "},
                                           Typed{"1", "d", "p", ""}, Typed{"1", "", "p", "5"},
                                           Typed{"1", "d", "", "5"}, Typed{"", "d", "p", "5"},
                                           Typed{"1", "d", "p", "123456"}, Typed{"1", "d", "p", "1234567."},
                                           Typed{"1", "d", "p", "-5"}));

struct Completed {
  const char* typed;
  const char* stored;
  std::int32_t cents;
};

class AcceptedAmount : public ::testing::TestWithParam<Completed> {};

// Checks the stored text and the booked cents together, since both come from the one typed amount:
// ".5" is stored as ".50" without a leading zero and still books 50 cents.
TEST_P(AcceptedAmount, IsCompletedAndBooked) {
  const Completed c = GetParam();
  Session s;
  s.Open();
  s.user.InDialog(110, {Type(108, "1"), Type(110, "d"), Type(106, "p"), Type(112, c.typed), Press(IDOK)});
  PressCtrl('E');
  ExpectTail("1", "d", "p", c.stored, "");
  EXPECT_EQ(Balance, 25000 - c.cents);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedAmount,
                         ::testing::Values(Completed{"12", "12.00", 1200}, Completed{"0.5", "0.50", 50},
                                           Completed{".5", ".50", 50}, Completed{"12345", "12345.00", 1234500},
                                           Completed{"99999.99", "99999.99", 9999999}));

// A paste longer than a field brings the part that fits into the check.
TEST(CheckEntry, APasteTooLongForAFieldIsCutToIt) {
  Session s;
  s.Open();
  // The number keeps 4 characters, payee and memo 30 each. The cut falls in the middle of a word,
  // as in "an" for "and", and the entry is accepted without a box.
  s.user.InDialog(110, {PasteText(108, "01234"), Type(110, "d"),
                        PasteText(106, "Springfield Municipal Water and Sewer Department"), Type(112, "1"),
                        PasteText(114, "Quarterly bill for the house on Main Street"), Press(IDOK)});
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
  ExpectTail("0123", "d", "Springfield Municipal Water an", "1.00", "Quarterly bill for the house o");
}

// Enter presses the push button that has the focus: tabbed to from the
// number box, Next (5 tabs), OK (6) or Cancel (7); one tab more, back in
// the number box, the default Next again, as with no tab at all.
struct EnterCase {
  int tabs;
  int checks;  // CheckCount afterwards
  bool open;   // the dialog still open after the Enter
};

class EnterOnAButton : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterOnAButton, PressesThatButton) {
  const EnterCase& c = GetParam();
  Session s;
  s.Open();
  // The number is typed last so that the focus starts in box 108, the place from which the tabs
  // are counted.
  std::vector<DialogStep> steps{Type(110, "d"), Type(106, "p"), Type(112, "1"), Type(108, "7")};
  // Key 9 is Tab.
  for (int i = 0; i < c.tabs; ++i) steps.push_back(PressKey(9));
  steps.push_back(PressEnter());
  // When Enter pressed Next the dialog is still open and needs a Cancel to end it; after OK or
  // Cancel there is no dialog left to press it in.
  if (c.open) steps.push_back(Press(IDCANCEL));
  s.user.InDialog(110, steps);
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(CheckCount, c.checks);
  // Each stored check takes 1.00: 7 entries leave 24900, and 6, the number at the start, leave
  // 25000.
  EXPECT_EQ(Balance, 25000 - 100 * (c.checks - 6));
}

INSTANTIATE_TEST_SUITE_P(Tabs, EnterOnAButton,
                         ::testing::Values(EnterCase{0, 7, true}, EnterCase{5, 7, true}, EnterCase{6, 7, false},
                                           EnterCase{7, 6, false}, EnterCase{8, 7, true}));

TEST(CheckEntry, AFullMonthTakesNoNewEntry) {
  Session s;
  s.Open();
  // The month is filled through AppendCheck and not through the dialog. That moves no balance,
  // which is why 25000 is still expected at the end.
  while (CheckCount < MaxMonthEntries) {
    AppendCheck(new CheckRec{"1", "d", "p", "1.00", "", false, nullptr});
  }
  // OK and Next are each refused with a box of their own, and the dialog stays open until Cancel.
  s.user.InDialog(110, {Type(108, "1"), Type(110, "d"), Type(106, "p"), Type(112, "5"), Press(IDOK), Press(119),
                        Press(IDCANCEL)})
      .ExpectBox("Month is full", "Entry Error", IDOK)
      .ExpectBox("Month is full", "Entry Error", IDOK);
  PressCtrl('E');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(CheckCount, MaxMonthEntries);
  EXPECT_EQ(Balance, 25000);
}

// A change through a double-click on line `row`, then OK.
void ChangeLine(Session& s, int row, std::vector<DialogStep> steps) {
  // The steps are taken by value, so adding the OK leaves the caller's list alone. Rows count from
  // 0 and the click lands 2 units below the row's top edge.
  steps.push_back(Press(IDOK));
  s.user.InDialog(110, steps);
  DoubleClick(s.Register(), 50, row * RowHeight + 2);
  EXPECT_TRUE(s.user.Done());
}

TEST(ChangeEntry, DepositMadeACheckMovesBalanceByTwiceItsAmount) {
  Session s;
  s.Open();
  ChangeLine(s, 2, {ClearText(108), Type(108, "1234")});
  // The deposit of 100.00 is first taken out and then booked as a check, so 250.00 falls by 200.00
  // to 50.00. Row 2 is CheckAt(3), since CheckAt counts from 1.
  EXPECT_EQ(Balance, 25000 - 20000);
  EXPECT_STREQ(CheckAt(3)->Number, "1234");
  EXPECT_EQ(CheckCount, 6);
  EXPECT_FALSE(MonthSaved);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $50.00");
}

TEST(ChangeEntry, AmountOnlyMovesBalanceByTheDifference) {
  Session s;
  s.Open();
  ChangeLine(s, 0, {ClearText(112), Type(112, "15")});
  EXPECT_STREQ(CheckHead->Amount, "15.00");
  // The check was 12.50 and is now 15.00, so only the 2.50 between them leaves the balance.
  EXPECT_EQ(Balance, 25000 - 250);
}

TEST(ChangeEntry, TickingCancelledChangesNoBalanceAndShowsTheMark) {
  Session s;
  s.Open();
  ChangeLine(s, 0, {Tick(115)});
  EXPECT_TRUE(CheckHead->Cancelled);
  EXPECT_EQ(Balance, 25000);
  std::vector<Drawn> texts = Session::Texts(s.Register());
  // The mark is looked for at x 5 in the top line, the text position of the Cleared column.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const Drawn& d) { return d.y == 0 && d.x == 5 && d.text == "*"; }));
}

// A change that OK refuses first: the balance moves from what the check
// held when the dialog opened, not from what a refused OK read.
struct RefusedChange {
  // Used as the suffix of the test's name. GoogleTest requires it to be unique within the suite
  // and made of letters, digits and underscores.
  const char* name;
  std::vector<DialogStep> refused;  // the change and what makes OK refuse it
  std::vector<DialogStep> mended;   // what makes it complete
  std::int32_t after;               // Balance after the OK that takes it
};

class ChangeRefusedFirst : public ::testing::TestWithParam<RefusedChange> {};

// Puts a Look behind each refused OK to note the balance at that moment, then mends the entry and
// presses OK once more. The balance must hold still through the refusals and move once at the end.
TEST_P(ChangeRefusedFirst, BooksFromTheCheckAsItWas) {
  const RefusedChange& c = GetParam();
  Session s;
  // Written before Open, which reads both files; the test then works with one check only.
  WriteFileBytes(s.File("home.qfn"), AccountBytes("9750"));  // 100.00 less a check of 2.50
  WriteFileBytes(s.File("home1.dat"), MonthBytes({{"0101", "1/2/92", "ACME", "2.50", "", false}}));
  s.Open();
  ASSERT_EQ(Balance, 9750);
  std::vector<std::int32_t> refusedAt;
  std::vector<DialogStep> steps;
  for (const DialogStep& step : c.refused) {
    steps.push_back(step);
    if (step.kind == DialogStep::Click && step.id == IDOK)
      steps.push_back(Look([&refusedAt](const DialogView&) { refusedAt.push_back(Balance); }));
  }
  steps.insert(steps.end(), c.mended.begin(), c.mended.end());
  steps.push_back(Press(IDOK));
  s.user.InDialog(110, steps);
  // One box is queued for each click among the refused steps. This relies on OK being the only
  // button pressed there.
  for (std::size_t i = 0; i < c.refused.size(); ++i)
    if (c.refused[i].kind == DialogStep::Click) s.user.ExpectBox("Check incomplete", "Entry Error", IDOK);
  DoubleClick(s.Register(), 50, 2);
  // Without a noted balance the loop below would pass without checking anything.
  EXPECT_FALSE(refusedAt.empty());
  for (std::int32_t balance : refusedAt) EXPECT_EQ(balance, 9750);
  EXPECT_EQ(Balance, c.after);
  // Saving afterwards shows that the account file gets the same balance as the one in memory.
  s.user.ExpectBox("File Saved", "Message", IDOK);
  PressCtrl('S');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes(std::to_string(c.after)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeRefusedFirst,
    ::testing::Values(
        RefusedChange{"AmountWithThePayeeCleared",
                      {ClearText(112), Type(112, "5"), ClearText(106), Press(IDOK)},
                      {Type(106, "ACME")},
                      9500},
        RefusedChange{"AmountRefusedTwice",
                      {ClearText(112), Type(112, "7"), ClearText(106), Press(IDOK), ClearText(112), Type(112, "5"),
                       Press(IDOK)},
                      {Type(106, "ACME")},
                      9500},
        RefusedChange{"MadeADepositWithTheDateCleared",
                      {ClearText(108), Type(108, "9999"), ClearText(110), Press(IDOK)},
                      {Type(110, "1/2/92")},
                      10250},
        RefusedChange{"AnAmountWithAComma",
                      {ClearText(112), Type(112, "5,00"), Press(IDOK)},
                      {ClearText(112), Type(112, "5")},
                      9500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveCommand, WritesTheMonthAndTheAccount) {
  Session s;
  s.Open();
  s.user.InDialog(110, {Type(108, "0107"), Type(110, "1/31/92"), Type(106, "Gas"), Type(112, "12"), Press(IDOK)})
      .ExpectBox("File Saved", "Message", IDOK);
  PressCtrl('E');
  PressCtrl('S');
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(s.user.Shown.back().style, MB_ICONINFORMATION);
  std::vector<Entry> month = January();
  month.push_back({"0107", "1/31/92", "Gas", "12.00", "", false});
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(month));
  // 25000 less the new check's 1200 cents.
  EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes("23800"));
  EXPECT_TRUE(MonthSaved);
}

TEST(SaveCommand, AFailedSaveSaysSo) {
  Session s;
  s.Open();
  // The directory does not exist, so the month file cannot be written.
  std::strcpy(MonthPath, "/nonexistent-dir/home1.dat");
  s.user.ExpectBox("File save error!", "Error", IDOK);
  ASSERT_TRUE(ChooseMenu(106));
  EXPECT_EQ(s.user.Shown.back().style, MB_ICONEXCLAMATION);
  EXPECT_EQ(CheckCount, 6);
}

// Runs the dialog directly, with no account open, on texts put into the shared buffer. The result
// is the id of the button that ended it, and Enter counts as Next, the default button.
TEST(MatchView, ShowsTheMatchWithOkDisabled) {
  Session s;
  std::strcpy(CheckEntryData.Number, "0042");
  std::strcpy(CheckEntryData.Payee, "ACME");
  struct Case {
    DialogStep end;
    int result;
  } cases[] = {{Press(NextButtonId), NextButtonId}, {Press(IDCANCEL), IDCANCEL}, {PressEnter(), NextButtonId}};
  for (const Case& c : cases) {
    s.user.InDialog(110, {Look([](const DialogView& v) {
                            EXPECT_FALSE(v.Enabled(IDOK));
                            EXPECT_TRUE(v.Enabled(NextButtonId));
                            EXPECT_EQ(v.Text(108), "0042");
                            EXPECT_EQ(v.Text(106), "ACME");
                          }),
                          c.end});
    // Each round needs its own dialog object, while the buffer is the same one throughout.
    MatchViewDialog view(s.frame);
    view.TransferBuffer = &CheckEntryData;
    EXPECT_EQ(TheApp->ExecDialog(&view), c.result);
    // However the view was closed, the match must still be in the buffer.
    EXPECT_STREQ(CheckEntryData.Number, "0042");
  }
  EXPECT_EQ(CheckCount, 0);
}

}  // namespace
}  // namespace qftest
