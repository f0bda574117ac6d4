// Import Statement (command 150) end to end, as a person does it: the
// statement chosen, the preview read and ticked, Yes; then the account's
// files byte for byte, the open month and the balance as the window shows
// them. OFX and CSV, a match unticked, a line added, a second import that
// changes nothing, an open month with unsaved changes, refused files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/account_at_start.h"
#include "app/qf_app.h"
#include "app/qf_window.h"
#include "register/check_window.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "statement/csv_layout_dialog.h"
#include "statement/import_preview_dialog.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace platform::test;
namespace cli = clitest;

constexpr int Table = PreviewTableId;

// QF_FIXTURES has to be defined by the build as the folder's path.
std::string Fixture(const std::string& name) { return std::string(QF_FIXTURES) + "/cli/" + name; }

// The preview's row whose cells hold the text in the column.
int RowWith(const DialogView& v, int column, const std::string& text) {
  // The cell must equal the text exactly, and the first such row wins.
  for (int row = 0; row < v.Rows(Table); ++row)
    if (v.Cell(Table, row, column) == text) return row;
  // ADD_FAILURE does not stop the test, so the caller carries on with row -1.
  ADD_FAILURE() << "no row with " << text << " in column " << column;
  return -1;
}

class ImportStatement : public ::testing::Test {
 protected:
  // Leaves every test with the January month open on an account of thirteen month files, 0 to 12.
  // The answers are queued before the menu command because the command runs its dialogs to the end
  // before returning.
  void SetUp() override {
    WriteFileBytes(dir.File("HOME.QFN"), cli::AccountBytes(cli::JanuaryBalance));
    const cli::Months months = cli::JanuaryMonths();
    for (int m = 0; m <= 12; ++m) WriteFileBytes(MonthFile(m), cli::MonthBytes(months[m]));
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
    user.ChooseFile(dir.File("HOME.QFN")).InDialog(120, {Press(1)});  // January
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  void TearDown() override {
    // Set before the application goes, so that a month left changed by a failed test does not
    // count as unsaved while it shuts down.
    MonthSaved = true;
    app.reset();
  }
  std::string MonthFile(int m) const { return dir.File("HOME" + std::to_string(m) + ".DAT"); }
  // Compares every month and the account file, so a change to a month the import should not have
  // touched fails as well.
  void ExpectFiles(const cli::Months& months, const std::string& balance) {
    for (int m = 0; m <= 12; ++m) EXPECT_EQ(ReadFileBytes(MonthFile(m)), cli::MonthBytes(months[m])) << "month " << m;
    EXPECT_EQ(ReadFileBytes(dir.File("HOME.QFN")), cli::AccountBytes(balance));
  }
  // The account file comes first, so month m is at index m + 1. Two such lists compared show
  // whether anything in the account changed.
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> files{ReadFileBytes(dir.File("HOME.QFN"))};
    for (int m = 0; m <= 12; ++m) files.push_back(ReadFileBytes(MonthFile(m)));
    return files;
  }
  // The statement chosen, then the preview's steps (a CSV statement's
  // layout taken as the dialog offers it first).
  void Import(const std::string& statement, std::vector<DialogStep> steps) {
    // This only queues the answers. The import runs when the test then chooses command 150 or
    // presses Ctrl+T, so boxes expected after this call are still in time.
    user.ChooseFile(statement);
    // The size check keeps the subtraction from wrapping round on a short name. Only names ending
    // in .csv get a layout step, because an OFX statement shows no layout dialog.
    if (statement.size() > 4 && statement.substr(statement.size() - 4) == ".csv")
      user.InDialog(CsvLayoutDialogId, {Press(1)});
    user.InDialog(PreviewDialogId, std::move(steps));
  }

  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

// The preview's rows for the January statement: the seven matches (104
// already cleared), the service charge offered for adding, the three
// entries the statement does not show.
void ExpectJanuaryRows(const DialogView& v) {
  // The rows come in three groups: the seven matches at 0 to 6, the service charge at 7, then the
  // three entries missing from the statement. Tests that tick row 7 depend on this order.
  EXPECT_EQ(v.caption, "Import Statement");
  EXPECT_EQ(v.Rows(Table), 7 + 1 + 3);
  int ticks = 0;
  for (int row = 0; row < v.Rows(Table); ++row) ticks += v.RowTicked(Table, row) ? 1 : 0;
  // Seven matches less the already cleared 104 make six ticks. The charge starts unticked, so
  // nothing is added unless the user asks for it.
  EXPECT_EQ(ticks, 6) << "the matches not yet cleared, ticked; nothing to add ticked";
  const int cleared = RowWith(v, 7, "104");
  EXPECT_EQ(v.Cell(Table, cleared, 0), "Cleared");
  const int charge = RowWith(v, 5, "SERVICE CHARGE");
  EXPECT_EQ(v.Cell(Table, charge, 0), "Add");
  // The charge is dated 1/31/24 and would go into month 1, the month that is open in these tests.
  EXPECT_EQ(v.Cell(Table, charge, 6), "1");
  EXPECT_EQ(v.Cell(Table, charge, 8), "1/31/24");
  EXPECT_EQ(v.Cell(Table, charge, 9), "-5.00");
  for (const char* payee : {"City Water", "Gas Co", "Book Store"})
    EXPECT_EQ(v.Cell(Table, RowWith(v, 10, payee), 0), "Not shown") << payee;
  // The difference is exactly the charge that the register does not have yet.
  EXPECT_NE(v.Text(PreviewReconciliationId).find("The difference is -5.00"), std::string::npos)
      << v.Text(PreviewReconciliationId);
}

TEST_F(ImportStatement, AnOfxStatementTicksAndAddsTheChosenLineByteForByte) {
  Import(Fixture("january.ofx"), {Look(ExpectJanuaryRows), Press(1)});
  user.ExpectBox("Ticked 6 entries in months 0, 1, 2.", "Import Statement", IDOK);
  // The shortcut runs the same command as menu item 150, which the other tests choose.
  PressCtrl('T');
  // Ticking marks entries as cleared and moves no money, so the balance stays as it was.
  ExpectFiles(cli::JanuaryMonthsAfterImport(), cli::JanuaryBalance);
}

TEST_F(ImportStatement, AddingTheServiceChargeMovesTheBalanceAndTheOpenMonthShowsIt) {
  // The rows: the seven matches, then the line with no entry.
  Import(Fixture("january.ofx"), {Look(ExpectJanuaryRows), TickRow(Table, 7), Look([](const DialogView& v) {
                                    EXPECT_TRUE(v.RowTicked(Table, RowWith(v, 5, "SERVICE CHARGE")));
                                  }),
                                  Press(1)});
  user.ExpectBox("Ticked 6 entries and added 1 entry in months 0, 1, 2.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  ExpectFiles(cli::JanuaryMonthsAfterAdding(), cli::JanuaryBalanceAfterAdding);
  // The balance is held in cents: 211067 less the charge of 500 gives 210567.
  EXPECT_EQ(Balance, 210567);
  EXPECT_TRUE(MonthSaved);
  // The open month had eight entries and the charge makes nine. It is appended at the tail,
  // already cleared because it came from the statement.
  ASSERT_EQ(CheckCount, 9);
  EXPECT_STREQ(CheckTail->Payee, "SERVICE CHARGE");
  EXPECT_TRUE(CheckTail->Cancelled);
  EXPECT_TRUE(CheckHead->Cancelled) << "101 ticked in the open month too";
}

TEST_F(ImportStatement, AnUntickedMatchStaysOutstandingAndASecondImportChangesNothing) {
  Import(Fixture("january-us.csv"), {UntickRow(Table, 0), Look([](const DialogView& v) {
                                       EXPECT_EQ(v.Cell(Table, 0, 4), "0095");
                                       EXPECT_FALSE(v.RowTicked(Table, 0));
                                     }),
                                     Press(1)});
  // Row 0 is the only match in month 0, so unticking it takes the count from six to five and drops
  // month 0 from the message.
  user.ExpectBox("Ticked 5 entries in months 1, 2.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  cli::Months months = cli::JanuaryMonthsAfterImport();
  // The expected files start from the full import, with the one unticked entry set back to
  // outstanding.
  months[0][0].Cancelled = false;
  ExpectFiles(months, cli::JanuaryBalance);
  // Again, with everything it offers ticked: 95 now, and nothing else.
  const std::vector<std::string> before = AllFiles();
  Import(Fixture("january-us.csv"), {Press(1)});
  user.ExpectBox("Ticked 1 entry in month 0.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  ExpectFiles(cli::JanuaryMonthsAfterImport(), cli::JanuaryBalance);
  // Rows may still be ticked as already cleared; what must be gone is a ticked row that still
  // offers to tick something.
  Import(Fixture("january-us.csv"), {Look([](const DialogView& v) {
                                       for (int row = 0; row < v.Rows(Table); ++row)
                                         EXPECT_FALSE(v.RowTicked(Table, row) && v.Cell(Table, row, 0) == "Tick");
                                     }),
                                     Press(1)});
  user.ExpectBox("Nothing to tick; no file was changed.", "Import Statement", IDOK);
  // Import has only queued the third run, so this still records the files as the second import
  // left them.
  const std::vector<std::string> after = AllFiles();
  ASSERT_TRUE(ChooseMenu(150));
  EXPECT_EQ(AllFiles(), after);
  // Shows that the second import really did change the files, so the equality above compares
  // against a state that moved.
  EXPECT_NE(before, after);
}

TEST_F(ImportStatement, AnImportOfLinesAddedBeforeAddsNothing) {
  Import(Fixture("january.ofx"), {TickRow(Table, 7), Press(1)});
  user.ExpectBox("Ticked 6 entries and added 1 entry in months 0, 1, 2.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  // Taken between the two imports, so it already contains the added charge.
  const std::vector<std::string> files = AllFiles();
  // The entry added the first time now matches the statement's line, so the line is shown as
  // cleared rather than offered again, and the difference falls from -5.00 to 0.00.
  Import(Fixture("january.ofx"), {Look([](const DialogView& v) {
                                    EXPECT_EQ(v.Cell(Table, RowWith(v, 5, "SERVICE CHARGE"), 0), "Cleared");
                                    EXPECT_NE(v.Text(PreviewReconciliationId).find("The difference is 0.00"),
                                              std::string::npos);
                                  }),
                                  Press(1)});
  user.ExpectBox("Nothing to tick; no file was changed.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  EXPECT_EQ(AllFiles(), files);
}

TEST_F(ImportStatement, NoInThePreviewChangesNothing) {
  const std::vector<std::string> files = AllFiles();
  // The charge is ticked before the preview is declined, so a choice that leaked through would
  // show up in the files.
  Import(Fixture("january.ofx"), {TickRow(Table, 7), Press(2)});
  ASSERT_TRUE(ChooseMenu(150));
  EXPECT_EQ(AllFiles(), files);
  // Declining brings no message either.
  EXPECT_TRUE(user.Boxes().empty());
}

// Unsaved changes of the open month are asked about first: Yes saves them
// and the import ticks beside them; No leaves the month as the files hold it.
class UnsavedMonth : public ImportStatement, public ::testing::WithParamInterface<int> {};

TEST_P(UnsavedMonth, IsSavedOrDeclinedBeforeTheImport) {
  const bool save = GetParam() == IDYES;
  // Enters check 120 through the check entry dialog: number, date, payee and amount, in the order
  // typed.
  user.InDialog(110, {Type(108, "120"), Type(110, "1/29/24"), Type(106, "Cafe"), Type(112, "7"), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(130));
  // Without an unsaved change the save question would not come up and neither answer would be
  // tested.
  ASSERT_FALSE(MonthSaved);
  user.ExpectBox("Save changes to current file?", "Save", GetParam());
  Import(Fixture("january.ofx"), {Press(1)});
  user.ExpectBox("Ticked 6 entries in months 0, 1, 2.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  cli::Months months = cli::JanuaryMonthsAfterImport();
  // The statement does not show check 120, so it is saved but stays outstanding. The typed 7 is
  // stored as 7.00.
  if (save) months[1].push_back({"120", "1/29/24", "Cafe", "7.00", "", false});
  // Saving takes the 7.00 off the balance: 211067 less 700 is 210367. The file holds it as text,
  // while Balance below is a number.
  ExpectFiles(months, save ? "210367" : cli::JanuaryBalance);
  EXPECT_EQ(CheckCount, save ? 9 : 8);
  EXPECT_EQ(Balance, save ? 210367 : 211067);
  // This holds for No as well: the entry is dropped and the open month again agrees with its file.
  EXPECT_TRUE(MonthSaved);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedMonth, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return std::string(info.param == IDYES ? "Yes" : "No"); });

struct RefusedCase {
  const char* name;
  std::string bytes;
  std::string message;  // the start of the box's text, after the file's path
};

TEST_F(ImportStatement, ABadOrOverLargeStatementIsRefusedInABoxBeforeAnyPreview) {
  std::string many = "Date,Check Number,Description,Amount\n";
  for (int i = 0; i < 20001; ++i) many += "01/15/2024,,X,-1.00\n";
  const RefusedCase cases[] = {
      {"BadAmount", "Date,Check Number,Description,Amount\n01/02/2024,,X,12.3.4\n", ":2: "},
      {"Empty", "", ": is empty"},
      {"TooMany", many, ":20002: holds 20001 transactions, more than the 20000"},
  };
  const std::vector<std::string> files = AllFiles();
  for (const RefusedCase& c : cases) {
    const std::string path = dir.File(std::string(c.name) + ".csv");
    WriteFileBytes(path, c.bytes);
    user.ChooseFile(path);
    // An empty file has no header to lay out, so it goes straight to the box, and a layout step
    // queued for it would be left over.
    if (!c.bytes.empty()) user.InDialog(CsvLayoutDialogId, {Press(1)});
    // The messages are checked by their beginnings below, so the boxes are answered without giving
    // their full text in advance.
    user.AnswerEveryOtherBox(IDOK);
    // Cleared for each case, so the count below covers this run alone.
    user.ClearShown();
    ASSERT_TRUE(ChooseMenu(150));
    // The file dialog, the layout of a CSV file with something to show, the box.
    ASSERT_EQ(user.Shown.size(), c.bytes.empty() ? 2u : 3u) << c.name;
    const ShownItem& box = user.Shown.back();
    EXPECT_EQ(box.kind, ShownItem::MessageBox) << c.name;
    EXPECT_EQ(box.caption, "Import Statement") << c.name;
    // Searching backwards from position 0 can only match at the start, so this tests that the text
    // begins with the path and the message.
    EXPECT_EQ(box.text.rfind(path + c.message, 0), 0u) << c.name << ": " << box.text;
    EXPECT_NE(box.text.find("Nothing was changed."), std::string::npos) << c.name;
    EXPECT_EQ(AllFiles(), files) << c.name;
  }
}

TEST_F(ImportStatement, TheFileDialogStartsInTheFolderOfTheLastStatement) {
  // The import is declined in the preview, yet its folder must be remembered all the same.
  Import(Fixture("january.ofx"), {Press(2)});
  ASSERT_TRUE(ChooseMenu(150));
  // Moves the working folder away first, so the last check cannot pass on a folder left over from
  // the first run.
  std::filesystem::current_path(dir.Path());
  user.CancelFileDialog();
  ASSERT_TRUE(ChooseMenu(150));
  // The command makes the remembered folder the working one before the file dialog opens, which is
  // what lets the test see it after a cancel.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Fixture("january.ofx")).parent_path());
}

TEST_F(ImportStatement, CtrlTOpensTheFileDialogAndTheItemIsGrayedWithoutAnAccount) {
  user.CancelFileDialog();
  PressCtrl('T');
  // The queued cancel was used, so the shortcut did open the file dialog.
  EXPECT_TRUE(user.Done());
  user.ClearShown();
  // Closes the account, which must gray the import item: ChooseMenu then returns false, and the
  // shortcut has to be refused along with it.
  ASSERT_TRUE(ChooseMenu(107));
  ASSERT_FALSE(AccountOpen);
  EXPECT_FALSE(ChooseMenu(150));
  PressCtrl('T');
  EXPECT_TRUE(user.Shown.empty());
}

// The CSV layout: a preset, or the columns by the header's names; the
// choice is offered again for the account the next time.
TEST_F(ImportStatement, ACsvStatementIsReadAsTheLayoutDialogSaysAndTheChoiceIsRemembered) {
  user.ChooseFile(Fixture("january-eu.csv"))
      .InDialog(CsvLayoutDialogId, {Look([](const DialogView& v) {
                                      EXPECT_EQ(v.Text(101), "Buchungstag, Verwendungszweck, Scheck, Soll, Haben");
                                      // The sample shows the file's own lines with its semicolons,
                                      // unlike the names above, which are joined by a comma and a
                                      // space.
                                      EXPECT_EQ(v.Text(102).rfind("Buchungstag;Verwendungszweck;Scheck;Soll;Haben\n02.01.2024;", 0), 0u);
                                      EXPECT_TRUE(v.Checked(110)) << "US is offered first";
                                    }),
                                    Tick(111), Press(1)})
      .InDialog(PreviewDialogId, {Press(1)});
  user.ExpectBox("Ticked 6 entries in months 0, 1, 2.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  // The EU file must lead to the same bytes as the OFX one, which proves its dates, decimal commas
  // and split amounts were read correctly.
  ExpectFiles(cli::JanuaryMonthsAfterImport(), cli::JanuaryBalance);
  // The second run looks before it touches anything, so the tick on 111 can only be the remembered
  // choice. Pressing 2 ends the import there, and no preview is queued.
  user.ChooseFile(Fixture("january-eu.csv"))
      .InDialog(CsvLayoutDialogId, {Look([](const DialogView& v) { EXPECT_TRUE(v.Checked(111)); }), Press(2)});
  ASSERT_TRUE(ChooseMenu(150));
}

TEST_F(ImportStatement, TheColumnsAreChosenByTheHeadersNamesAndAWrongNameIsRefused) {
  const std::string csv = dir.File("bank.csv");
  WriteFileBytes(csv, "Posted\tWhat\tRef\tValue\n"
                      "2024-01-02\tCHECK 95\t0095\t-20.00\n"
                      "2024-01-15\tCHECK 101\t101\t-12.50\n");
  const std::vector<std::string> before = AllFiles();
  // 112 switches to columns by name, 120 to 125 take the names, 130 the date format and 131 the
  // delimiter. The last two open with a value and are cleared first. The date's name is typed in
  // small letters to match Posted.
  const std::vector<DialogStep> named = {Tick(112),          Type(120, "posted"), Type(121, "Value"),
                                         Type(124, "What"),  Type(125, "Ref"),    ClearText(130),
                                         Type(130, "%Y-%m-%d"), ClearText(131), Type(131, "tab")};
  std::vector<DialogStep> wrong = named;
  // Replaces the check number's column with a name the header lacks. Pressing 1 brings the box and
  // the dialog stays open, so a further press of 2 is needed to leave.
  wrong.insert(wrong.end(), {ClearText(125), Type(125, "Chk"), Press(1), Press(2)});
  user.ChooseFile(csv).InDialog(CsvLayoutDialogId, wrong);
  user.ExpectBox("The CSV layout cannot be read with: the header has no column \"Chk\" for the check number.",
                 "CSV Layout", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  EXPECT_EQ(AllFiles(), before);
  std::vector<DialogStep> right = named;
  right.push_back(Press(1));
  user.ChooseFile(csv).InDialog(CsvLayoutDialogId, right).InDialog(PreviewDialogId, {Press(1)});
  user.ExpectBox("Ticked 2 entries in months 0, 1.", "Import Statement", IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  cli::Months months = cli::JanuaryMonths();
  // The two lines of the file match the first entry of month 0 and the first of month 1; the rest
  // stay as they were.
  months[0][0].Cancelled = months[1][0].Cancelled = true;
  ExpectFiles(months, cli::JanuaryBalance);
}

// The manual's pictures (tools/screenshots.sh): with QF_SCREENSHOT_DIR set,
// the CSV layout, the preview with the service charge ticked, and the
// register after the import are saved there as the README shows them.
TEST_F(ImportStatement, ThePicturesOfTheManual) {
  const char* folder = std::getenv("QF_SCREENSHOT_DIR");
  if (!folder) GTEST_SKIP() << "pictures are made by tools/screenshots.sh";
  const std::string out = folder;
  // The path is captured by copy because the step runs later, when the string passed in here is
  // already gone.
  const auto save = [](const std::string& path) {
    return Look([path](const DialogView& v) { EXPECT_TRUE(v.SaveImage(path)) << path; });
  };
  user.ChooseFile(Fixture("january-us.csv"))
      .InDialog(CsvLayoutDialogId, {save(out + "/screenshot-csv-layout.png"), Press(1)})
      .InDialog(PreviewDialogId, {TickRow(Table, 7), save(out + "/screenshot-import.png"), Press(1)});
  user.AnswerEveryOtherBox(IDOK);
  ASSERT_TRUE(ChooseMenu(150));
  // A fixed size keeps the picture the same from one run to the next.
  SetClientSize(app->MainWindow->HWindow, 760, 330);
  EXPECT_TRUE(SaveImage(dynamic_cast<QFWindow*>(app->MainWindow)->RegisterWindow->HWindow,
                        out + "/screenshot-imported.png"));
}

}  // namespace

namespace {

// "Open With Quillfen" on a bank file: the program starts with the statement,
// the user picks the account (and its month), and the import runs into it;
// a cancelled Open imports nothing.
TEST(OpenWith, AStatementStartsTheImportIntoTheAccountTheUserPicks) {
  TempDir dir;
  WriteFileBytes(dir.File("HOME.QFN"), cli::AccountBytes(cli::JanuaryBalance));
  const cli::Months months = cli::JanuaryMonths();
  for (int m = 0; m <= 12; ++m) WriteFileBytes(dir.File("HOME" + std::to_string(m) + ".DAT"), cli::MonthBytes(months[m]));
  // The cancelled round comes first and must leave the files untouched, since the picked round
  // imports into the same account and expects its starting state.
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "picked" : "cancelled");
    ScriptedUser user;
    if (pick) {
      user.ChooseFile(dir.File("HOME.QFN")).InDialog(120, {Press(1)}).InDialog(PreviewDialogId, {Press(1)});
      user.ExpectBox("Ticked 6 entries in months 0, 1, 2.", "Import Statement", IDOK);
    } else {
      user.CancelFileDialog();
    }
    // No menu item is chosen here: Initialize itself asks for the account and runs the import, so
    // every answer has to be queued before it.
    auto app = std::make_unique<QFAppWithStatement>(Fixture("january.ofx"));
    ASSERT_TRUE(app->Initialize());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(AccountOpen, pick);
    const cli::Months expected = pick ? cli::JanuaryMonthsAfterImport() : cli::JanuaryMonths();
    for (int m = 0; m <= 12; ++m)
      EXPECT_EQ(ReadFileBytes(dir.File("HOME" + std::to_string(m) + ".DAT")), cli::MonthBytes(expected[m])) << m;
    MonthSaved = true;
    // Released inside the round, while its scripted user still exists and before the next
    // application is made.
    app.reset();
  }
}

}  // namespace
