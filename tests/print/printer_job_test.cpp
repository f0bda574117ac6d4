// The printer job and the page layout of printed lines: the profile entry's
// parts, the line pitch, the spaces between fields, and where pages break.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/open_account_state.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "print/print_lines.h"
#include "print/printer_job.h"
#include "tests/support/pdf_pages.h"

namespace {

using namespace platform::test;

TEST(SplitPrinterEntry, DeviceDriverAndPortAtTheFirstTwoCommas) {
  const struct {
    const char* entry;
    const char* device;
    const char* driver;
    const char* port;
  } cases[] = {{"PostScript Printer,PSCRIPT,LPT1:", "PostScript Printer", "PSCRIPT", "LPT1:"},
               {"Checks,PDF,a,b.pdf", "Checks", "PDF", "a,b.pdf"},
               {"One,Comma", "One", "Comma", ""},
               {"NoComma", "NoComma", "", ""},
               {",,", "", "", ""}};
  for (const auto& c : cases) {
    char text[81];
    std::strcpy(text, c.entry);
    const PrinterEntry e = SplitPrinterEntry(text);
    EXPECT_STREQ(e.Device, c.device) << c.entry;
    EXPECT_STREQ(e.Driver, c.driver) << c.entry;
    EXPECT_STREQ(e.Port, c.port) << c.entry;
  }
}

TEST(LineHeightFor, OneAndAHalfCharacterHeightsOrTen) {
  const std::pair<int, int> cases[] = {{50, 75}, {7, 10}, {1, 1}, {0, 10}, {-4, 10}};
  for (const auto& [height, pitch] : cases) EXPECT_EQ(LineHeightFor(height), pitch) << height;
}

TEST(AppendSpaces, AddsCountBlanksAndNothingForZeroOrLess) {
  const std::pair<int, const char*> cases[] = {{3, "ab   "}, {0, "ab"}, {-2, "ab"}};
  for (const auto& [count, result] : cases) {
    char line[PrintLineSize] = "ab";
    AppendSpaces(line, count);
    EXPECT_STREQ(line, result) << count;
  }
}

class PrintedPages : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=Checks,PDF,pages.pdf\r\n");
    ::setenv("QUILLFEN_PROFILE", dir.File("win.ini").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("QUILLFEN_PROFILE"); }
  // Prints n entry lines on pages 3000 pixels high with a pitch of 75.
  std::vector<pdf::Page> PrintLines(int n) {
    EXPECT_GT(StartPrinting(), 0);
    PrintPageHeight = 3000;
    PrintLineHeight = 75;
    PrintedPage page;
    for (int i = 1; i <= n; ++i) page.PrintEntryLine(("entry" + std::to_string(i)).c_str());
    EndPrinting();
    return pdf::Pages(dir.File("pages.pdf"));
  }
  static int Entries(const pdf::Page& page) {
    int n = 0;
    for (const pdf::Line& line : page) n += line.text.rfind("entry", 0) == 0;
    return n;
  }

  TempDir dir;
  ScriptedUser user;
};

// A line whose top equals the page height is still printed on its page;
// the page ends after it. The end of the document always ends one more page.
TEST_F(PrintedPages, BreakAfterTheLineWhoseTopReachesThePageHeight) {
  const struct {
    int lines;
    std::vector<int> perPage;
  } cases[] = {{1, {1}}, {39, {39, 0}}, {40, {39, 1}}, {79, {39, 39, 1}}};
  for (const auto& c : cases) {
    const auto pages = PrintLines(c.lines);
    std::vector<int> perPage;
    for (const pdf::Page& p : pages) perPage.push_back(Entries(p));
    EXPECT_EQ(perPage, c.perPage) << c.lines;
  }
}

TEST_F(PrintedPages, HeadingAndRuleOnTheFirstPageOnlyAndLinesFromTheSameTop) {
  const auto pages = PrintLines(40);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), 41u);
  EXPECT_EQ(pages[0][0].text, PrintHeading);
  EXPECT_EQ(pages[0][1].text, PrintRule);
  ASSERT_EQ(pages[1].size(), 1u);
  EXPECT_EQ(pages[1][0].text, "entry40");
  // The first line of either page stands at y = 150; the 39th at y = 3000,
  // 2850 pixels (684 points at 300 dpi) lower.
  EXPECT_NEAR(pages[1][0].top, pages[0][2].top, 0.5);
  EXPECT_NEAR(pages[0][40].top - pages[0][2].top, 684.0, 0.5);
}

TEST_F(PrintedPages, AFailedStartLeavesNothingOpen) {
  WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=NoComma\r\n");
  user.ExpectBox("Printer initialization failed", "Error", IDOK);
  EXPECT_LE(StartPrinting(), 0);
  EXPECT_EQ(PrinterDC, nullptr);
  EXPECT_TRUE(user.Done());
}

}  // namespace
