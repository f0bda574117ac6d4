// The printer device context, through the PDF driver: the document's title,
// the system's paper, pages only for what was drawn, texts at their device
// positions (read back with poppler's pdfinfo and pdftotext), and the
// failures of CreateDC and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gdi.h"
#include "platform/services.h"
#include "tests/support/pdf_pages.h"

namespace {

namespace fs = std::filesystem;

// Device pixels per inch. PDF positions are in points, 72 to the inch, so 75 pixels are 18 points.
// Being a double, it keeps the conversion from dividing integers.
constexpr double kDpi = 300;

// A word of the document with its page, counting from 1.
struct Word {
  int page;
  // In points, as read from the PDF; expected pixel positions must be converted before they are
  // compared.
  double x, y;
  std::string text;
};

std::vector<Word> Words(const std::string& path) {
  std::vector<Word> all;
  int page = 0;
  for (const auto& words : pdf::Words(path)) {
    // Counted for every page, even one without words, so later words keep their true page number.
    ++page;
    for (const pdf::Word& w : words) all.push_back({page, w.x, w.y, w.text});
  }
  return all;
}

// A missing file gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Matches the whole word and returns the first hit. The pointer leads into the caller's vector, so
// with a temporary vector it may only be compared with null in the same expression.
const Word* Find(const std::vector<Word>& words, const std::string& text) {
  for (const Word& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name holds a slash, which would otherwise split the folder name into
    // two levels. The process id and the test's name keep tests running side by side out of each
    // other's files.
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("qf-printer-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir_);
    // A fixed paper for every test, so that page sizes do not depend on the machine's own setting.
    UsePaper("letter");
  }
  ~PrinterTest() override {
    ::unsetenv("QUILLFEN_PROFILE");
    ::unsetenv("PAPERCONF");
    std::error_code ec;
    // The overload with an error code is used because an exception must not leave a destructor.
    fs::remove_all(dir_, ec);
  }
  // The system's paper setting, as /etc/papersize holds it.
  void UsePaper(const std::string& text) {
    ::unsetenv("PAPERSIZE");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // device context reads it. PAPERSIZE is cleared above because it would win over this file.
    std::ofstream((dir_ / "papersize").string()) << text;
    ::setenv("PAPERCONF", (dir_ / "papersize").c_str(), 1);
  }
  std::string Pdf() const { return (dir_ / "checks.pdf").string(); }
  // Returns TextOut's result, which is zero when the text was refused, for example outside a
  // document.
  static int Print(HDC dc, int x, int y, const std::string& text) {
    return TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  }

  fs::path dir_;
};

// The pixel sizes are those of the whole sheet at 300 dpi, before margins: letter is 612 / 72 *
// 300 = 2550 wide and 792 / 72 * 300 = 3300 high.
struct Paper {
  const char* setting;  // the paper file's text
  const char* pdfinfo;  // pdfinfo's page size
  int widthPx, heightPx;
};

class PaperTest : public PrinterTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(PaperTest, PdfDocumentHasTheTitleThePagesAndTheTextsAtTheirPositions) {
  UsePaper(GetParam().setting);
  // The locale's paper stands in only where the file names none: C's is A4.
  const char* all = std::getenv("LC_ALL");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string savedAll = all ? all : "";
  ::setenv("LC_ALL", "C", 1);
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  // Restored before the ASSERT, so that a failure cannot leave the changed locale to later tests.
  // An unset variable is unset again rather than made empty.
  if (all) ::setenv("LC_ALL", savedAll.c_str(), 1); else ::unsetenv("LC_ALL");
  ASSERT_NE(dc, nullptr);
  // The count is the length of the title: "Checks" has 6 characters.
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  const int margin = 75;  // a quarter inch at 300 dpi
  // The printable width without both margins, for letter 2550 - 150 = 2400. One pixel is allowed
  // for rounding, as A4 is no whole number of pixels.
  EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), GetParam().widthPx - 2 * margin, 1);
  EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), GetParam().heightPx - 2 * margin, 1);
  // One and a half cell heights, so the rows cannot overlap: a height of 49 gives 49 + 24 = 73.
  const int pitch = tm.tmHeight + tm.tmHeight / 2;
  // The two leading spaces are part of the test: they must move NUM right by two character cells.
  Print(dc, 10, 1, "  NUM PAYEE");
  Print(dc, 10, 2 * pitch, "*1001 Grocer");
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  Print(dc, 10, 2 * pitch, " 1002 Landlord");
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(DeleteDC(dc));

  EXPECT_EQ(pdf::Info(Pdf(), "Title"), "Checks");
  EXPECT_EQ(pdf::Info(Pdf(), "Pages"), "2");
  // Searched for rather than compared, since pdfinfo's value holds more than the two numbers.
  EXPECT_NE(pdf::Info(Pdf(), "Page size").find(GetParam().pdfinfo), std::string::npos) << pdf::Info(Pdf(), "Page size");
  const std::vector<Word> words = Words(Pdf());
  const Word* num = Find(words, "NUM");
  const Word* payee = Find(words, "PAYEE");
  const Word* first = Find(words, "*1001");
  const Word* second = Find(words, "1002");
  // Fatal, because the pointers are dereferenced below.
  ASSERT_TRUE(num && payee && first && second);
  const auto points = [](double px) { return px * 72 / kDpi; };
  // Positions given to TextOut start inside the margin, so x 10 lands at 85 pixels from the
  // sheet's edge, or 20.4 points.
  EXPECT_NEAR(first->x, points(margin + 10), 0.5);
  EXPECT_NEAR(num->x, points(margin + 10 + 2 * tm.tmAveCharWidth), 0.5);
  // Fixed pitch: PAYEE starts four character cells after NUM.
  EXPECT_NEAR(payee->x - num->x, points(4 * tm.tmAveCharWidth), 0.5);
  // The first row was drawn at 1 and the other at 2 * pitch. The difference cancels any fixed
  // offset between a cell's top and the reported word's top, so it can be checked more closely
  // than the absolute position below.
  EXPECT_NEAR(first->y - num->y, points(2 * pitch - 1), 0.5);
  EXPECT_NEAR(num->y, points(margin + 1), 2.0);
  EXPECT_EQ(num->page, 1);
  EXPECT_EQ(first->page, 1);
  EXPECT_EQ(second->page, 2);
  // The same row on the next page: NEWFRAME does not shift the coordinates.
  EXPECT_NEAR(second->y, first->y, 0.5);
}

// /etc/papersize's format, with the locale's paper where it names none.
INSTANTIATE_TEST_SUITE_P(SystemPaper, PaperTest,
                         ::testing::Values(Paper{"letter\n", "612 x 792", 2550, 3300},
                                           Paper{"# the system's paper\nA4\n", "595 x 842", 2480, 3508},
                                           Paper{"  legal  \n", "612 x 1008", 2550, 4200},
                                           Paper{"", "595 x 842", 2480, 3508}),  // C locale: A4
                         [](const auto& info) { return "Paper" + std::to_string(info.index); });

TEST_F(PrinterTest, PaperSizeVariableWinsOverThePaperFile) {
  UsePaper("a4\n");
  ::setenv("PAPERSIZE", "letter", 1);
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  // Letter's height without its margins. The A4 named in the file would give about 3358.
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3300 - 150);
  DeleteDC(dc);
  ::unsetenv("PAPERSIZE");
  // A name no paper has: the locale's paper (C's: A4), and a note why.
  UsePaper("no-such-paper\n");
  const char* all = std::getenv("LC_ALL");
  const std::string savedAll = all ? all : "";
  ::setenv("LC_ALL", "C", 1);
  // The note is expected from CreateDC, so only that call is captured.
  testing::internal::CaptureStderr();
  dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  const std::string note = testing::internal::GetCapturedStderr();
  if (all) ::setenv("LC_ALL", savedAll.c_str(), 1); else ::unsetenv("LC_ALL");
  ASSERT_NE(dc, nullptr);
  // Not letter's 3150: an unknown name falls back to the locale and not to the paper used before.
  EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), 3508 - 150, 1);
  EXPECT_NE(note.find("no-such-paper"), std::string::npos) << note;
  DeleteDC(dc);
}

TEST_F(PrinterTest, PrinterFontIsFixedPitchTenPoint) {
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  TEXTMETRIC before, after;
  ASSERT_TRUE(GetTextMetrics(dc, &before));  // measurable before STARTDOC
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  ASSERT_TRUE(GetTextMetrics(dc, &after));
  // Text measured before the document starts must still fit once it is printed, so both answers
  // have to agree.
  EXPECT_EQ(before.tmHeight, after.tmHeight);
  // 10 pt at 300 dpi is an em of 42 pixels; the cell is a little taller.
  EXPECT_GE(after.tmHeight, 42);
  EXPECT_LE(after.tmHeight, 56);
  // 0.602 of an em of 42 pixels is 25.3.
  EXPECT_NEAR(after.tmAveCharWidth, 25, 1);  // DejaVu Sans Mono: 0.602 em
  DeleteDC(dc);
}

// Each letter of steps is one call, so "TNTN" prints and ends two pages. The name becomes part of
// the test's name and must therefore be letters and digits only.
struct PageCase {
  const char* name;
  const char* steps;  // T: a text, N: NEWFRAME; ENDDOC follows
  int pages;
};

class PageCountTest : public PrinterTest, public ::testing::WithParamInterface<PageCase> {};

// A page is emitted only when something was drawn on it.
TEST_P(PageCountTest, NewFrameEndsAPageOnlyWhenSomethingWasDrawnAndEndDocAddsNone) {
  // The driver's name is in lower case here, where the other tests write it in capitals; both must
  // work.
  HDC dc = CreateDC("pdf", "Checks", Pdf().c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  for (const char* s = GetParam().steps; *s; ++s) {
    if (*s == 'T') {
      EXPECT_TRUE(Print(dc, 10, 100, "line"));
    } else {
      EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    }
  }
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  // In "TNNTN" the second N finds an empty page and adds nothing, so there are 2 pages. "NNN"
  // draws nothing at all, yet the finished document still has one page.
  EXPECT_EQ(pdf::Info(Pdf(), "Pages"), std::to_string(GetParam().pages));
}

INSTANTIATE_TEST_SUITE_P(PrinterSteps, PageCountTest,
                         ::testing::Values(PageCase{"OnePage", "TN", 1}, PageCase{"NoBlankPageAfterABreak", "TNN", 1},
                                           PageCase{"TwoPrintedPages", "TNTN", 2},
                                           PageCase{"NothingDrawnStillOnePage", "NNN", 1},
                                           PageCase{"NoNewFrameKeepsTheText", "T", 1},
                                           PageCase{"NoBlankPageBetween", "TNNTN", 2},
                                           PageCase{"NoBlankPageBefore", "NTN", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterTest, DeleteDcFinishesAnOpenDocument) {
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  Print(dc, 10, 1, "unfinished");
  // Neither NEWFRAME nor ENDDOC was sent, so DeleteDC alone must end both the page and the
  // document.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(pdf::Info(Pdf(), "Pages"), "1");
  EXPECT_NE(Find(Words(Pdf()), "unfinished"), nullptr);
}

TEST_F(PrinterTest, CreateDcRefusesIncompleteOrUnknownPrinters) {
  // Kept in a variable because the cases below hold pointers into its buffer.
  const std::string pdf = Pdf();
  struct Case {
    const char *driver, *device, *port;
  };
  for (const Case& c : {Case{"", "Checks", pdf.c_str()}, Case{"PDF", "", pdf.c_str()}, Case{"PDF", "Checks", ""},
                        Case{nullptr, "Checks", pdf.c_str()}, Case{"PDF", "Checks", nullptr},
                        Case{"CUPS", "No Such Printer 4711", "No Such Printer 4711"}}) {
    HDC dc = CreateDC(c.driver, c.device, c.port, nullptr);
    EXPECT_EQ(dc, nullptr) << (c.driver ? c.driver : "(null)") << "," << (c.device ? c.device : "(null)");
    // Does nothing but return false for the null expected here, and frees the context should one
    // be created after all.
    DeleteDC(dc);
  }
  // Checked after all the cases, since several of them name this path as their port.
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrinterTest, StartDocFailsWhenTheFileCannotBeCreated) {
  // The folder "missing" is never created. CreateDC still succeeds, so the failure first shows at
  // STARTDOC.
  const std::string path = (dir_ / "missing" / "checks.pdf").string();
  HDC dc = CreateDC("PDF", "Checks", path.c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_LE(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  EXPECT_FALSE(Print(dc, 10, 1, "lost"));
  EXPECT_LE(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  // A failed start leaves no document open, but the context still exists and has to be deleted.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(fs::exists(path));
}

// The file is written only at the end of the document; when it cannot be
// written then, ENDDOC fails and nothing is left behind.
TEST_F(PrinterTest, EndDocFailsWhenTheFileCannotBeWrittenAtTheEnd) {
  const fs::path folder = dir_ / "gone";
  fs::create_directories(folder);
  const std::string path = (folder / "checks.pdf").string();
  HDC dc = CreateDC("PDF", "Checks", path.c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  EXPECT_TRUE(Print(dc, 10, 1, "lost"));
  EXPECT_FALSE(fs::exists(path));  // not before the end
  // Removing the folder makes the final write fail for every user, even root, whom file
  // permissions would not stop.
  fs::remove_all(folder);
  testing::internal::CaptureStderr();
  EXPECT_LE(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(fs::exists(path));
  // The message has to name the path, so that a user can tell which file was not written.
  EXPECT_NE(reason.find(path), std::string::npos) << reason;
}

// An old file of the port's name stays as it was until the new document is complete.
TEST_F(PrinterTest, TheOldFileIsReplacedOnlyByACompleteDocument) {
  // The temporary stream is closed at once, so the old content is complete before printing starts.
  std::ofstream(Pdf()) << "old";
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  Print(dc, 10, 1, "new");
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  // A finished page is not enough to touch the old file; only ENDDOC replaces it.
  EXPECT_EQ(ReadAll(Pdf()), "old");
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  EXPECT_NE(Find(Words(Pdf()), "new"), nullptr);
}

TEST_F(PrinterTest, EscapesOutOfOrderFail) {
  HDC dc = CreateDC("PDF", "Checks", Pdf().c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_FALSE(Print(dc, 10, 1, "early"));
  EXPECT_LE(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_LE(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  // The second STARTDOC is refused without ending the first, which is why the ENDDOC below still
  // succeeds.
  EXPECT_LE(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_LE(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Escape(nullptr, STARTDOC, 6, "Checks", nullptr), -1);
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_TRUE(DeleteDC(dc));
}

// The way the print code finds its printer: the profile's device entry.
TEST_F(PrinterTest, ProfileDeviceEntryNamesThePdfFile) {
  const std::string profile = (dir_ / "win.ini").string();
  // The entry is in the order device, driver, port, whereas CreateDC takes the driver first.
  std::ofstream(profile) << "[windows]\ndevice=Checks,PDF," << Pdf() << "\n";
  ::setenv("QUILLFEN_PROFILE", profile.c_str(), 1);
  char entry[PathBufferSize];
  // The default has two commas, so a missing entry still splits into three parts.
  GetProfileString("windows", "device", ",,", entry, sizeof entry);
  const std::string text = entry;
  // If there is no comma at all, first + 1 wraps round to 0 and the second search fails too, so
  // checking second covers both.
  const std::size_t first = text.find(','), second = text.find(',', first + 1);
  ASSERT_NE(second, std::string::npos);
  // For "Checks,PDF,..." the commas are at 6 and 10, so the driver is the 10 - 6 - 1 = 3
  // characters from 7. The port is all the rest, so a path may itself hold commas.
  const std::string device = text.substr(0, first), driver = text.substr(first + 1, second - first - 1),
                    port = text.substr(second + 1);
  HDC dc = CreateDC(driver.c_str(), device.c_str(), port.c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  Print(dc, 10, 1, "heading");
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  Escape(dc, ENDDOC, 0, nullptr, nullptr);
  DeleteDC(dc);
  EXPECT_EQ(pdf::Info(Pdf(), "Title"), "Checks");
  // NEWFRAME has already ended the page, and ENDDOC must not add an empty one after it.
  EXPECT_EQ(pdf::Info(Pdf(), "Pages"), "1");
  EXPECT_NE(Find(Words(Pdf()), "heading"), nullptr);
}

}  // namespace
