// The printer job and the page layout of printed lines: the profile entry's
// parts (never a cut one), the line pitch, the spaces between fields, tabs,
// where pages break, and a document the printer did not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "print/print_lines.h"
#include "platform/services.h"
#include "print/printer_job.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/unprivileged.h"

#include <sys/stat.h>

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
  // Prints n entry lines on pages 3000 pixels high with a pitch of 75 and
  // characters textHeight high.
  std::vector<pdf::Page> PrintLines(int n, int textHeight = 50) {
    EXPECT_GT(StartPrinting(), 0);
    PrintPageHeight = 3000;
    PrintLineHeight = 75;
    PrintTextHeight = static_cast<std::int16_t>(textHeight);
    PrintedPage page;
    for (int i = 1; i <= n; ++i) page.PrintEntryLine(("entry" + std::to_string(i)).c_str());
    EXPECT_TRUE(EndPrinting());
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

// Every line lies wholly inside the printable height: a line goes on the
// page when its top plus the characters' height is at most the height. At
// a pitch of 75 from y = 150, characters 50 high fit 38 lines (the last at
// 2925, ending at 2975); 75 high end the 38th line exactly at 3000; a
// height of 0 would let a 39th line start at the page's bottom edge. A page
// that the lines fill exactly is followed by no blank page.
TEST_F(PrintedPages, EveryLineEndsWithinThePrintableHeight) {
  const struct {
    int lines, textHeight;
    std::vector<int> perPage;
  } cases[] = {{1, 50, {1}},       {38, 50, {38}},      {39, 50, {38, 1}}, {76, 50, {38, 38}},
               {77, 50, {38, 38, 1}}, {38, 75, {38}},   {39, 75, {38, 1}}, {39, 76, {37, 2}},
               {39, 0, {39}},      {40, 0, {39, 1}}};
  for (const auto& c : cases) {
    const auto pages = PrintLines(c.lines, c.textHeight);
    std::vector<int> perPage;
    for (const pdf::Page& p : pages) perPage.push_back(Entries(p));
    EXPECT_EQ(perPage, c.perPage) << c.lines << " lines " << c.textHeight << " high";
  }
}

TEST_F(PrintedPages, HeadingAndRuleOnTheFirstPageOnlyAndLinesFromTheSameTop) {
  const auto pages = PrintLines(39);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].size(), 40u);
  EXPECT_EQ(pages[0][0].text, PrintHeading);
  EXPECT_EQ(pages[0][1].text, PrintRule);
  ASSERT_EQ(pages[1].size(), 1u);
  EXPECT_EQ(pages[1][0].text, "entry39");
  // The first line of either page stands at y = 150; the 38th at y = 2925,
  // 2775 pixels (666 points at 300 dpi) lower.
  EXPECT_NEAR(pages[1][0].top, pages[0][2].top, 0.5);
  EXPECT_NEAR(pages[0][39].top - pages[0][2].top, 666.0, 0.5);
}

// With the printer's own metrics, the last line of a full page ends above
// the bottom of the printable area, on Letter and on A4.
TEST_F(PrintedPages, TheLastLineOfAFullPageIsInsideThePrintableArea) {
  for (const char* paper : {"letter", "a4"}) {
    WriteFileBytes(dir.File("papersize"), paper);
    ::setenv("PAPERCONF", dir.File("papersize").c_str(), 1);
    ASSERT_GT(StartPrinting(), 0);
    const int perPage = (PrintPageHeight - PrintTextHeight - 2 * PrintLineHeight) / PrintLineHeight + 1;
    PrintedPage page;
    for (int i = 1; i <= perPage; ++i) page.PrintEntryLine(("entry" + std::to_string(i)).c_str());
    const int bottom = PrintPageHeight;
    EXPECT_TRUE(EndPrinting());
    const auto words = pdf::Words(dir.File("pages.pdf"));
    ASSERT_EQ(words.size(), 1u) << paper;  // exactly full: no second page
    const pdf::Word& last = words[0].back();
    EXPECT_EQ(last.text, "entry" + std::to_string(perPage));
    // The printable area starts a quarter inch (18 points) down the page.
    const std::string box = pdf::RunCommand("pdftotext -bbox '" + dir.File("pages.pdf") + "' - 2>/dev/null");
    const std::size_t at = box.rfind("yMax=\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LE(std::stod(box.substr(at + 6)), 18 + bottom * 72.0 / 300) << paper;
  }
  ::unsetenv("PAPERCONF");
}

TEST_F(PrintedPages, ATabInAFieldPrintsAsOneBlank) {
  CheckRec check{"1001", "1/5/26", "Gas\tCo", "20.00", "a\tb", false, nullptr};
  char line[PrintLineSize];
  BuildWindowLine(check, line);
  EXPECT_STREQ(line, " 1001 Gas Co                         20.00    1/5/26   a b");
  MonthFileRecord record{};
  std::strcpy(record.Number, "1001");
  std::strcpy(record.Payee, "\tX");
  std::strcpy(record.Flag, "0");
  BuildRegisterLine(record, line);
  EXPECT_EQ(std::string(line).substr(0, 10), "  1001  X ");
}

// A device entry longer than its 80 characters is never used cut (the cut
// one would name another file): the start fails and says why.
TEST_F(PrintedPages, ADeviceEntryLongerThanItsRoomFailsTheStart) {
  const std::string lead = "Checks,PDF,";
  for (const std::size_t length : {80u, 81u, 200u}) {
    std::string port = dir.File("");
    port += std::string(length - lead.size() - port.size() - 4, 'p') + ".pdf";
    ASSERT_EQ(lead.size() + port.size(), length);
    WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=" + lead + port + "\r\n");
    if (length == 80) {
      EXPECT_GT(StartPrinting(), 0);
      EXPECT_TRUE(EndPrinting());
      EXPECT_EQ(pdf::Info(port, "Title"), "Checks");
      continue;
    }
    user.ExpectBox("Printer initialization failed\nthe printer setting is longer than 80 characters", "Error", IDOK);
    testing::internal::CaptureStderr();
    EXPECT_LE(StartPrinting(), 0);
    const std::string reason = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(PrinterDC, nullptr);
    EXPECT_NE(reason.find("longer than 80"), std::string::npos) << reason;
    EXPECT_FALSE(std::filesystem::exists(port));
    EXPECT_FALSE(std::filesystem::exists(port.substr(0, 80 - lead.size()))) << "the cut name was written";
  }
}

// A UTF-8 profile names a port with letters beyond ASCII; the PDF lands there.
TEST_F(PrintedPages, AUtf8ProfileNamesTheFileItsPathSays) {
  const std::string folder = dir.File("J\xC3\xB6rg");  // Jörg
  std::filesystem::create_directory(folder);
  WriteFileBytes(dir.File("win.ini"), "\xEF\xBB\xBF[windows]\r\ndevice=Checks,PDF," + folder + "/\xC3\xA9t\xC3\xA9.pdf\r\n");
  ASSERT_GT(StartPrinting(), 0);
  PrintText("heading", 10, 1);
  EXPECT_TRUE(EndPrinting());
  EXPECT_EQ(pdf::Info(folder + "/\xC3\xA9t\xC3\xA9.pdf", "Title"), "Checks");
}

// The document could not be delivered (here: its folder went away before
// the end): EndPrinting says so, after ending everything as usual.
TEST_F(PrintedPages, EndPrintingIsFalseWhenThePrinterDidNotTakeTheDocument) {
  std::filesystem::create_directory(dir.File("out"));
  WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=Checks,PDF," + dir.File("out/gone.pdf") + "\r\n");
  ASSERT_GT(StartPrinting(), 0);
  PrintedPage page;
  page.PrintEntryLine("entry1");
  std::filesystem::remove_all(dir.File("out"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(EndPrinting());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PrinterDC, nullptr);
  EXPECT_FALSE(CursorIsWait());
  // The next document starts afresh.
  std::filesystem::create_directory(dir.File("out"));
  ASSERT_GT(StartPrinting(), 0);
  EXPECT_TRUE(EndPrinting());
}

TEST_F(PrintedPages, AFailedStartLeavesNothingOpen) {
  WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=NoComma\r\n");
  user.ExpectBox("Printer initialization failed\nthe printer setting \"NoComma,,\" does not name a printer", "Error",
                 IDOK);
  EXPECT_LE(StartPrinting(), 0);
  EXPECT_EQ(PrinterDC, nullptr);
  EXPECT_TRUE(user.Done());
}

// A profile that exists but cannot be read (no permission for the user, a
// folder, a FIFO that would block the first read) is an error that names
// it, never a print on some other printer; a FIFO is not even waited for.
TEST_F(PrintedPages, AProfileThatCannotBeReadFailsTheStartAndSaysWhere) {
  if (qftest::RanAsUnprivilegedChild()) return;  // root reads any mode: the child runs it as nobody
  const std::string unreadable = dir.File("unreadable.ini"), folder = dir.File("folder.ini"), fifo = dir.File("fifo.ini");
  WriteFileBytes(unreadable, "[windows]\r\ndevice=Checks,PDF," + dir.File("out.pdf") + "\r\n");
  ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& profile : {unreadable, folder, fifo}) {
    SCOPED_TRACE(profile);
    ::setenv("QUILLFEN_PROFILE", profile.c_str(), 1);
    user.ExpectBox("Printer initialization failed\ncannot read the printer setting in " + profile, "Error", IDOK);
    testing::internal::CaptureStderr();
    EXPECT_LE(StartPrinting(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(PrinterDC, nullptr);
    EXPECT_NE(said.find("cannot read the printer setting in " + profile), std::string::npos) << said;
    char entry[81];
    EXPECT_EQ(GetProfileString("windows", "device", ",,", entry, sizeof entry), 2);  // the default, no printer's name
    EXPECT_STREQ(entry, ",,");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.pdf")));
  // A missing profile is no error: the default answer, no reason left.
  ::setenv("QUILLFEN_PROFILE", dir.File("none.ini").c_str(), 1);
  char entry[81];
  GetProfileString("intl", "sCurrency", "$", entry, sizeof entry);
  EXPECT_STREQ(PrinterFailure(), "");
}

}  // namespace
