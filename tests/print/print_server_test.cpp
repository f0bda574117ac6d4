// Printing through a real print server: a private CUPS scheduler with the
// PDF-writing queue QuillfenPDF (cups-pdf) as its default, started for each
// test (tests/support/print_server.h). What the queue produced is checked:
// the document name, the page count and size, every line in its place and
// inside the page, no blank last page. The queue passes jobs through
// Ghostscript, so its pages are read as pictures and compared, cell by
// cell, with the lines that the PDF driver prints for the same document.
// Then a stopped, a refusing and a removed queue: "Print Error".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "platform/gdi.h"
#include "platform/services.h"
#include "print/printer_job.h"
#include "tests/search/account_fixture.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/pdf_raster.h"
#include "tests/support/print_server.h"

namespace {

using namespace platform::test;
using fixture::Entry;

constexpr int kDpi = 200;
const char Heading[] = "  NUM PAYEE                          AMOUNT   DATE     MEMO";
const std::string Rule(71, '-');
const std::string QueueDevice = std::string(printserver::Queue) + ",CUPS," + printserver::Queue;

std::string Filled(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The printed line of an entry: Print Window's one-character marker, or
// Print Register's two.
std::string PrintedLine(const Entry& e, bool registerLine) {
  const std::string marker = registerLine ? (e.cancelled ? "* " : "  ") : (e.cancelled ? "*" : " ");
  return marker + Filled(e.number, 5) + Filled(e.payee, 31) + Filled(e.amount, 9) + Filled(e.date, 9) +
         e.memo.substr(0, 25);
}

std::vector<Entry> Entries(int count, int first) {
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    const int n = first + i;
    entries.push_back({n % 7 == 0 ? "9999" : std::to_string(n), "1/" + std::to_string(1 + i % 28) + "/26",
                       "Payee number " + std::to_string(n), std::to_string(10 + i) + ".25", "memo of " + std::to_string(n),
                       i % 5 == 0});
  }
  return entries;
}

// The pages the lines must fill: the heading and the rule on the first page,
// each entry line below the last, a new page when the next line would not
// end within the printable height (the metrics of the last print job).
std::vector<std::vector<raster::Line>> ExpectedPages(const std::vector<std::string>& entryLines) {
  std::vector<std::vector<raster::Line>> pages(1);
  pages[0] = {{1, Heading}, {PrintLineHeight + 1, Rule}};
  int y = 2 * PrintLineHeight;
  for (const std::string& text : entryLines) {
    if (pages.back().empty() && y != 2 * PrintLineHeight) pages.emplace_back();
    pages.back().push_back({y, text});
    y += PrintLineHeight;
    if (y + PrintTextHeight > PrintPageHeight) {
      pages.emplace_back();
      y = 2 * PrintLineHeight;
    }
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<printserver::PrintServer>();
    if (!server->Running()) GTEST_SKIP() << "no print server: " << server->Why();
    WriteFileBytes(dir.File("paper"), "a4\n");
    ::setenv("PAPERCONF", dir.File("paper").c_str(), 1);
    ::unsetenv("PAPERSIZE");
    UseDevice(QueueDevice);
    server->ClearOutput();
  }
  void TearDown() override {
    ::unsetenv("QUILLFEN_PROFILE");
    ::unsetenv("PAPERCONF");
    if (server && server->Running()) server->ClearOutput();
  }
  void UseDevice(const std::string& device) {
    WriteFileBytes(dir.File("win.ini"), "[windows]\r\ndevice=" + device + "\r\n");
    ::setenv("QUILLFEN_PROFILE", dir.File("win.ini").c_str(), 1);
  }
  void OpenAccount(const std::map<int, std::vector<Entry>>& months) {
    const std::string path = fixture::WriteAccount(dir, "home", "0", months);
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
    fixture::QueueOpen(user, path);
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  // Prints with the command through the queue; the file it produced.
  std::string PrintOnQueue(int command) {
    server->ClearOutput();
    EXPECT_TRUE(ChooseMenu(command));
    const std::string out = server->WaitForOutput();
    EXPECT_FALSE(out.empty()) << "the queue wrote nothing\n" << server->Log();
    return out;
  }
  // The same command through the PDF driver, into a file of the test.
  std::string PrintOnPdfDriver(int command) {
    UseDevice("Checks,PDF," + dir.File("driver.pdf"));
    EXPECT_TRUE(ChooseMenu(command));
    UseDevice(QueueDevice);
    return dir.File("driver.pdf");
  }

  // Checks the queue's document against the lines expected (laid out by the
  // queue's metrics: its job must be the last one printed), with the
  // character cell measured on the PDF driver's document.
  void ExpectDocument(const std::string& queued, const std::string& reference,
                      const std::vector<std::string>& entryLines, const char* paperPoints) {
    const auto expected = ExpectedPages(entryLines);
    EXPECT_EQ(pdf::Info(queued, "Pages"), std::to_string(expected.size()));
    EXPECT_NE(pdf::Info(queued, "Page size").find(paperPoints), std::string::npos) << pdf::Info(queued, "Page size");
    const std::string title = pdf::Info(queued, "Title");
    EXPECT_TRUE(title == "Checks" || title == "(Checks)") << title;  // cups-pdf keeps the job title's parentheses
    const pdf::Columns columns = pdf::MeasureColumns(pdf::Words(reference));
    ASSERT_GT(columns.width, 0);
    const auto pages = raster::Pages(queued, kDpi);
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      raster::Geometry g;
      g.marginY = (pages[p].height * 300.0 / kDpi - PrintPageHeight) / 2;
      g.marginX = g.marginY;
      g.cell = columns.width * 300.0 / 72;
      g.textHeight = PrintTextHeight;
      EXPECT_EQ(raster::CompareLines(pages[p], expected[p], g, kDpi), "") << "page " << p + 1;
    }
    ASSERT_FALSE(pages.back().bands.empty()) << "a blank last page";
  }

  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<printserver::PrintServer> server;
  std::unique_ptr<QFApp> app;
};

TEST_F(PrintServerTest, PrintWindowOnTheQueueShowsEveryLineOnA4) {
  const std::vector<Entry> january = Entries(50, 1001);
  OpenAccount({{1, january}});
  const std::string reference = PrintOnPdfDriver(120);
  const std::string queued = PrintOnQueue(120);
  EXPECT_TRUE(user.Boxes().empty());
  std::vector<std::string> lines;
  for (const Entry& e : january) lines.push_back(PrintedLine(e, false));
  ExpectDocument(queued, reference, lines, "595 x 842");
}

TEST_F(PrintServerTest, PrintRegisterOnALetterQueuePrintsTheWholeYear) {
  server->Tool("lpadmin", std::string("-p ") + printserver::Queue + " -o PageSize=Letter");
  const std::map<int, std::vector<Entry>> year = {
      {0, Entries(3, 900)}, {1, Entries(40, 1001)}, {6, Entries(25, 2001)}, {12, Entries(30, 3001)}};
  OpenAccount(year);
  const std::string reference = PrintOnPdfDriver(121);
  const std::string queued = PrintOnQueue(121);
  EXPECT_TRUE(user.Boxes().empty());
  std::vector<std::string> lines;
  for (const auto& [month, entries] : year)
    for (const Entry& e : entries) lines.push_back(PrintedLine(e, true));
  ExpectDocument(queued, reference, lines, "612 x 792");
}

// A month whose entries exactly fill the page prints one page, not a blank
// second one; one entry more begins the second page.
TEST_F(PrintServerTest, EntriesThatExactlyFillThePageEndWithoutABlankPage) {
  std::vector<Entry> month = Entries(1, 1001);
  OpenAccount({{1, month}});
  PrintOnQueue(120);  // measures the queue's page
  const int perPage = (PrintPageHeight - PrintTextHeight - 2 * PrintLineHeight) / PrintLineHeight + 1;
  ASSERT_GT(perPage, 10);
  const std::string reference = PrintOnPdfDriver(120);
  for (int extra : {0, 1}) {
    for (const Entry& e : Entries(perPage + extra - static_cast<int>(month.size()), 1001 + static_cast<int>(month.size()))) {
      month.push_back(e);
      AppendCheck(new CheckRec{});
      std::strcpy(CheckTail->Number, e.number.c_str());
      std::strcpy(CheckTail->Date, e.date.c_str());
      std::strcpy(CheckTail->Payee, e.payee.c_str());
      std::strcpy(CheckTail->Amount, e.amount.c_str());
      std::strcpy(CheckTail->Memo, e.memo.c_str());
      CheckTail->Cancelled = e.cancelled;
    }
    const std::string queued = PrintOnQueue(120);
    std::vector<std::string> lines;
    for (const Entry& e : month) lines.push_back(PrintedLine(e, false));
    EXPECT_EQ(pdf::Info(queued, "Pages"), extra == 0 ? "1" : "2");
    ExpectDocument(queued, reference, lines, "595 x 842");
  }
  MonthSaved = true;
}

// A paused (stopped) queue takes the job and holds it, as lp leaves a job
// there; a note says so, and the document prints once the queue resumes.
TEST_F(PrintServerTest, APausedQueueTakesTheJobWithANote) {
  OpenAccount({{1, Entries(3, 1001)}});
  server->Tool("cupsdisable", printserver::Queue);
  user.ExpectBox(std::string("The printer ") + printserver::Queue +
                     " is paused: the document waits in its queue until it is resumed.",
                 "Print", IDOK);
  testing::internal::CaptureStderr();
  ChooseMenu(120);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(user.Shown.back().style, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(PrinterDC, nullptr);
  EXPECT_FALSE(CursorIsWait());
  EXPECT_NE(said.find("paused"), std::string::npos) << said;
  EXPECT_NE(server->PendingJobs(), "");
  server->Tool("cupsenable", printserver::Queue);
  EXPECT_FALSE(server->WaitForOutput().empty()) << server->Log();
}

TEST_F(PrintServerTest, AQueueThatRefusesJobsGivesPrintErrorWithTheServersReason) {
  OpenAccount({{1, Entries(3, 1001)}});
  server->Tool("cupsreject", std::string("-r 'out of paper' ") + printserver::Queue);
  user.ExpectBox("Print Error", "Error", IDOK);
  testing::internal::CaptureStderr();
  ChooseMenu(121);
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(user.Done());
  EXPECT_NE(reason.find(printserver::Queue), std::string::npos) << reason;
  EXPECT_NE(reason.find("ccepting"), std::string::npos) << reason;  // "not accepting jobs"
  EXPECT_EQ(server->PendingJobs(), "");
}

// The queue is removed while the document is open: its end fails.
TEST_F(PrintServerTest, AQueueRemovedBeforeTheDocumentEndsFailsTheEnd) {
  HDC dc = CreateDC("CUPS", printserver::Queue, printserver::Queue, nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(Escape(dc, STARTDOC, 6, "Checks", nullptr), 0);
  EXPECT_TRUE(TextOut(dc, 10, 1, "lost", 4));
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  int status = -1;
  server->Tool("lpadmin", std::string("-x ") + printserver::Queue, &status);
  ASSERT_EQ(status, 0);
  testing::internal::CaptureStderr();
  EXPECT_LE(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_NE(reason.find(printserver::Queue), std::string::npos) << reason;
  // A queue the server does not know gives no device context at all.
  EXPECT_EQ(CreateDC("CUPS", printserver::Queue, printserver::Queue, nullptr), nullptr);
}

// Without a device entry the profile names the server's default queue, and
// printing goes there.
TEST_F(PrintServerTest, WithoutADeviceEntryTheServersDefaultQueuePrints) {
  WriteFileBytes(dir.File("win.ini"), "[windows]\r\nload=\r\n");
  char entry[81];
  GetProfileString("windows", "device", ",,", entry, sizeof entry);
  EXPECT_EQ(std::string(entry), QueueDevice);
  OpenAccount({{1, Entries(2, 1001)}});
  const std::string queued = PrintOnQueue(120);
  EXPECT_EQ(pdf::Info(queued, "Pages"), "1");
}

// The user's and the system's lpoptions defaults for the queue go with the
// job (the user's win where both set one), and its media sets the page.
TEST_F(PrintServerTest, TheLpoptionsDefaultsGoWithTheJob) {
  server->SystemOptions(std::string("Dest ") + printserver::Queue + " sides=two-sided-long-edge media=iso_a4_210x297mm\n");
  server->UserOptions(std::string("Dest ") + printserver::Queue + " number-up=2 media=Letter\n");
  OpenAccount({{1, Entries(3, 1001)}});
  const std::string queued = PrintOnQueue(120);
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_NE(pdf::Info(queued, "Page size").find("612 x 792"), std::string::npos) << pdf::Info(queued, "Page size");
  auto job = server->JobAttributes();
  EXPECT_EQ(job["number-up"], std::vector<std::string>{"2"});
  EXPECT_EQ(job["sides"], std::vector<std::string>{"two-sided-long-edge"});
  EXPECT_EQ(job["media"], std::vector<std::string>{"na_letter_8.5x11in"});
  EXPECT_EQ(job["job-name"], std::vector<std::string>{"Checks"});
}

// A media name in any case, PWG, legacy or PPD, is the paper it names.
TEST_F(PrintServerTest, MediaNamesAreMatchedWithoutRegardToCase) {
  const auto printableHeight = [this](const std::string& media) {
    server->UserOptions(std::string("Dest ") + printserver::Queue + " media=" + media + "\n");
    HDC dc = CreateDC("CUPS", printserver::Queue, printserver::Queue, nullptr);
    EXPECT_NE(dc, nullptr) << media;
    const int height = dc ? GetDeviceCaps(dc, VERTRES) : 0;
    if (dc) DeleteDC(dc);
    return height;
  };
  const int letter = printableHeight("na_letter_8.5x11in"), a4 = printableHeight("iso_a4_210x297mm");
  ASSERT_GT(letter, 0);
  EXPECT_GT(a4, letter);
  for (const char* name : {"letter", "Letter", "LETTER", "NA_Letter_8.5x11in"}) EXPECT_EQ(printableHeight(name), letter) << name;
  for (const char* name : {"a4", "A4", "Iso_A4_210x297mm"}) EXPECT_EQ(printableHeight(name), a4) << name;
}

// A profile that names a queue the server does not know, or that cannot be
// read at all, is an error with its reason; nothing reaches the default
// queue.
TEST_F(PrintServerTest, AVanishedQueueOrAnUnreadableProfileSaysWhyAndPrintsNothing) {
  OpenAccount({{1, Entries(3, 1001)}});
  UseDevice("Gone,CUPS,Gone");
  user.ExpectBox("Printer initialization failed\nthe print server has no printer Gone", "Error", IDOK)
      .ExpectBox("Print Error", "Error", IDOK);
  testing::internal::CaptureStderr();
  ChooseMenu(120);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no printer Gone"), std::string::npos);
  const std::string folder = dir.File("profile-folder"), fifo = dir.File("profile-fifo");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& profile : {folder, fifo}) {
    ::setenv("QUILLFEN_PROFILE", profile.c_str(), 1);
    user.ExpectBox("Printer initialization failed\ncannot read the printer setting in " + profile, "Error", IDOK);
    testing::internal::CaptureStderr();
    ChooseMenu(121);
    testing::internal::GetCapturedStderr();
  }
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(server->PendingJobs(), "");
  EXPECT_TRUE(server->JobAttributes().empty());  // no job at all
}

}  // namespace
