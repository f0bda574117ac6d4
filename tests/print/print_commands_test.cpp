// Print Window (120) and Print Register (121) end to end through the PDF
// printer named by the profile, read back from the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "tests/support/pdf_pages.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;
using fixture::Entry;

// The titles stand over the columns of a Print Window line: marker 1, number 5, payee 31, amount
// 9, date 9, so PAYEE starts at column 6 and AMOUNT at 37.
const char Heading[] = "  NUM PAYEE                          AMOUNT   DATE     MEMO";
const std::string Rule(71, '-');

// Keyed by month, with key 0 holding the entry carried from the year before. Check 1002 fills its
// columns: a payee of 30 characters, an amount and a date of 8 each, and a memo of 30, of which 25
// are printed, so TAILX must not appear. Payroll has no memo, so its line ends at the date.
std::map<int, std::vector<Entry>> PrintYear() {
  return {{0, {{"9999", "12/30/25", "Carried", "50.00", "december", false}}},
          {1,
           {{"1001", "1/5/26", "Smith", "45.10", "rent", false},
            {"1002", "12/31/26", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", "99999.99", "M234567890123456789012345TAILX", true},
            {"9999", "1/7/26", "Payroll", "500.00", "", false}}},
          {3, {{"301", "3/1/26", "Gas Co", "20.00", "march", false}}}};
}

// Drops the positions on the page, so comparisons made through it check wording and order only.
std::vector<std::string> Texts(const pdf::Page& page) {
  std::vector<std::string> texts;
  for (const pdf::Line& line : page) texts.push_back(line.text);
  return texts;
}

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override { UseDevice("Checks,PDF,out.pdf"); }
  // The variable belongs to the process and would otherwise still point later tests at this test's
  // profile.
  void TearDown() override { ::unsetenv("QUILLFEN_PROFILE"); }
  // May be called again after the account is open, to change the printer for the next command.
  void UseDevice(const std::string& device) {
    WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=" + device + "\r\n");
    ::setenv("QUILLFEN_PROFILE", dir.File("win.ini").c_str(), 1);
  }
  // Months listed in missing get no file on disk, though PrintYear has entries for them.
  void OpenAccount(const std::set<int>& missing = {}) {
    const std::string path = fixture::WriteAccount(dir, "home", "0", PrintYear(), missing);
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
    // The answers are queued first because the open command asks for the file while ChooseMenu is
    // still running.
    fixture::QueueOpen(user, path);
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  std::vector<pdf::Page> Printed() { return pdf::Pages(dir.File("out.pdf")); }

  // Members are destroyed in reverse order, so app goes first, while the scripted user and the
  // folder still exist.
  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

TEST_F(PrintCommand, PrintWindowPrintsTheOpenMonthUnderTheHeading) {
  OpenAccount();
  ASSERT_TRUE(ChooseMenu(120));
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(pdf::Title(dir.File("out.pdf")), "Checks");
  EXPECT_FALSE(CursorIsWait());
  const auto pages = Printed();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(pages[0]),
            (std::vector<std::string>{
                Heading, Rule, " 1001 Smith                          45.10    1/5/26   rent",
                "*1002 ABCDEFGHIJKLMNOPQRSTUVWXYZabcd 99999.99 12/31/26 M234567890123456789012345",
                " 9999 Payroll                        500.00   1/7/26"}));
}

TEST_F(PrintCommand, PrintWindowPrintsUnsavedEntriesFromMemory) {
  OpenAccount();
  // The record joins only the list in memory; the month's file does not have it.
  AppendCheck(new CheckRec{"1003", "1/9/26", "Newco", "7.00", "", false, nullptr});
  MonthSaved = false;
  ChooseMenu(120);
  EXPECT_EQ(Texts(Printed()[0]).back(), " 1003 Newco                          7.00     1/9/26");
  EXPECT_FALSE(MonthSaved);  // nothing saved
}

// The register's marker takes two characters instead of one, while the heading stays the same.
// Months follow each other without a page break: 0, then 1, then 3.
TEST_F(PrintCommand, PrintRegisterPrintsEveryMonthOneColumnToTheRight) {
  OpenAccount();
  AppendCheck(new CheckRec{"1003", "1/9/26", "Newco", "7.00", "", false, nullptr});
  MonthSaved = false;
  ASSERT_TRUE(ChooseMenu(121));
  EXPECT_TRUE(MonthSaved);  // saved first, so the new check is printed
  EXPECT_EQ(pdf::Title(dir.File("out.pdf")), "Checks");
  const auto pages = Printed();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texts(pages[0]),
            (std::vector<std::string>{
                Heading, Rule, "  9999 Carried                        50.00    12/30/25 december",
                "  1001 Smith                          45.10    1/5/26   rent",
                "* 1002 ABCDEFGHIJKLMNOPQRSTUVWXYZabcd 99999.99 12/31/26 M234567890123456789012345",
                "  9999 Payroll                        500.00   1/7/26",
                "  1003 Newco                          7.00     1/9/26",
                "  301  Gas Co                         20.00    3/1/26   march"}));
}

TEST_F(PrintCommand, PrintRegisterLeavesOutAMissingMonthWithOneMessage) {
  OpenAccount({3});
  user.ExpectBox("File open error!", "Error", IDOK);
  ChooseMenu(121);
  EXPECT_TRUE(user.Done());
  const auto texts = Texts(Printed()[0]);
  // Heading, rule, the carried entry and January's three make 6; March's only entry is the one
  // left out.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts.back(), "  9999 Payroll                        500.00   1/7/26");
}

// A file that ends before its count prints the records it holds, and no
// blank lines (which would run onto further pages) for the missing ones.
TEST_F(PrintCommand, AMonthShorterThanItsCountPrintsOnlyItsRecords) {
  OpenAccount();
  // The count says 100 but a single record follows: number, date, payee, amount, memo and
  // cancelled flag. The file is replaced after the account is opened, so the register has to read
  // it at print time.
  WriteFileBytes(dir.File("home3.DAT"), "100\r\n301\r\n3/1/26\r\nGas Co\r\n20.00\r\nmarch\r\n0\r\n");
  ChooseMenu(121);
  const auto pages = Printed();
  ASSERT_EQ(pages.size(), 1u);
  // Heading, rule, one carried entry, three for January and the one March record.
  EXPECT_EQ(Texts(pages[0]).size(), 7u);
  EXPECT_EQ(Texts(pages[0]).back(), "  301  Gas Co                         20.00    3/1/26   march");
}

TEST_F(PrintCommand, APrinterThatDoesNotStartIsReported) {
  OpenAccount();
  UseDevice("Checks,,");  // no driver, no port
  const std::string failed = "Printer initialization failed\nthe printer setting \"Checks,,\" does not name a printer";
  // Print Window shows two boxes, the reason and then Print Error; Print Register below shows only
  // the reason.
  user.ExpectBox(failed, "Error", IDOK).ExpectBox("Print Error", "Error", IDOK);
  ChooseMenu(120);
  user.ExpectBox(failed, "Error", IDOK);
  ChooseMenu(121);
  EXPECT_TRUE(user.Done());
  for (const ShownItem& item : user.Shown) {
    if (item.kind == ShownItem::MessageBox) {
      EXPECT_EQ(item.style, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  // Three boxes were shown last, two by command 120 and one by 121, so this is the first start
  // failure, which has no owner window.
  EXPECT_EQ(user.Shown[user.Shown.size() - 3].owner, nullptr);
  EXPECT_EQ(PrinterDC, nullptr);
  EXPECT_EQ(ReadFileBytes(dir.File("out.pdf")), "");
}

}  // namespace
