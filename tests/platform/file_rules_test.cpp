// What the user set on a file holds when the program replaces it, what a
// file that is not a plain readable file does to an open, and how a read or
// listing error fails instead of being taken for an end or a missing name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "data/month_file.h"
#include "platform/file_calls.h"
#include "platform/files.h"
#include "tests/data/data_test_support.h"
#include "tests/support/account_files.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::calls::Kind;
using qftest::CreateWith;
using qftest::Listing;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file with no write bit is read-only for every user, root included, as
// the read-only mark of the files' first platform was.
TEST(FileRules, AFileWithNoWriteBitIsNotReplaced) {
  for (const mode_t mode : {0444, 0400, 0000, 0555}) {
    TempDir dir;
    WriteBytes(dir / "HOME1.DAT", "1\r\nkept\r\n");
    ::chmod((dir / "HOME1.DAT").c_str(), mode);
    EXPECT_FALSE(CreateWith(dir / "home1.dat", "0\r\n")) << std::oct << mode;
    ::chmod((dir / "HOME1.DAT").c_str(), 0600);
    EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "1\r\nkept\r\n") << std::oct << mode;
    EXPECT_EQ(Listing(dir.Path()), "HOME1.DAT\n") << std::oct << mode;
  }
}

TEST(FileRules, TheNewFileHasTheOldModeWhateverTheUmask) {
  TempDir dir;
  const mode_t umask = ::umask(077);
  WriteBytes(dir / "home.qfn", "old\r\n");
  ::chmod((dir / "home.qfn").c_str(), 0644);
  HFILE f = _lcreat((dir / "HOME.QFN").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  const std::vector<std::string> staged = qftest::WorkFiles(dir.Path());
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(ModeOf(dir / staged[0]), 0644u) << "the staged file never has other rights than the file it replaces";
  ASSERT_EQ(_lclose(f), 0);
  EXPECT_EQ(ModeOf(dir / "home.qfn"), 0644u);
  ASSERT_TRUE(CreateWith(dir / "new.dat", "0\r\n"));
  EXPECT_EQ(ModeOf(dir / "new.dat"), 0600u) << "a new file follows the umask";
  ::umask(umask);
}

// A month kept in a synced folder through a symbolic link stays a link: its
// file is the one replaced, beside itself.
TEST(FileRules, WritingThroughASymbolicLinkReplacesItsFile) {
  TempDir dir;
  fs::create_directory(dir / "account");
  fs::create_directory(dir / "synced");
  WriteBytes(dir / "synced/HOME1.DAT", "1\r\nold\r\n");
  fs::create_symlink("../synced/HOME1.DAT", dir / "account/HOME1.DAT");
  ASSERT_TRUE(CreateWith(dir / "account/home1.dat", "0\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir / "account/HOME1.DAT"));
  EXPECT_EQ(ReadBytes(dir / "synced/HOME1.DAT"), "0\r\n");
  EXPECT_EQ(Listing(dir / "account"), "HOME1.DAT\n");
  EXPECT_EQ(Listing(dir / "synced"), "HOME1.DAT\n");
}

// A link whose file is not there names no file to replace: following it
// would make a new file wherever it points, outside the folder too.
TEST(FileRules, ALinkToAFileThatIsNotThereIsRefused) {
  TempDir dir;
  fs::create_directory(dir / "account");
  fs::create_directory(dir / "outside");
  fs::create_symlink("../outside/made.txt", dir / "account/HOME5.DAT");
  EXPECT_FALSE(CreateWith(dir / "account/HOME5.DAT", "0\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir / "account/HOME5.DAT"));
  EXPECT_EQ(Listing(dir / "outside"), "");
  EXPECT_EQ(Listing(dir / "account"), "HOME5.DAT\n");
}

// Replacing one name of a hard-linked file would split it from the other.
TEST(FileRules, AHardLinkedFileIsRefused) {
  TempDir dir;
  WriteBytes(dir / "HOME1.DAT", "1\r\nold\r\n");
  fs::create_hard_link(dir / "HOME1.DAT", dir / "backup.dat");
  EXPECT_FALSE(CreateWith(dir / "HOME1.DAT", "0\r\n"));
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "1\r\nold\r\n");
  EXPECT_EQ(fs::hard_link_count(dir / "HOME1.DAT"), 2u);
  EXPECT_EQ(Listing(dir.Path()), "HOME1.DAT\nbackup.dat\n");
}

// Nothing writes the FIFO: an open that waited for a writer would hang.
TEST(FileRules, AFifoOrDirectoryIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "HOME.QFN").c_str(), 0644), 0);
  fs::create_directory(dir / "HOME1.DAT");
  EXPECT_EQ(_lopen((dir / "home.qfn").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_FALSE(CreateWith(dir / "home.qfn", "x\r\n"));
  EXPECT_EQ(_lopen((dir / "HOME1.DAT").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_FALSE(CreateWith(dir / "home1.dat", "0\r\n"));
  EXPECT_EQ(Listing(dir.Path()), "HOME.QFN\nHOME1.DAT\n");
}

// A file that went through a tool ending lines with LF alone.
TEST(FileRules, ATextWithNoCrReadsItsLfAsTheLineEnd) {
  struct Case {
    const char* bytes;
    const char* lines[3];
    bool given;  // as CR LF, so that the handle says so
  };
  const Case cases[] = {
      {"2\nACME\n", {"2", "ACME", ""}, true},
      {"2\nACME", {"2", "ACME", ""}, true},
      {"2\r\nA\nB\r\n", {"2", "A\nB", ""}, false},  // a file with CRs keeps its LF as text
      {"\n\nx\n", {"", "", "x"}, true},
      {"2", {"2", "", ""}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "m.dat", c.bytes);
    HFILE f = _lopen((dir / "m.dat").c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(platform::LineEndsGivenAsCrLf(f), c.given) << c.bytes;
    for (const char* expected : c.lines) {
      char line[40];
      ReadLine(f, line, 30);
      EXPECT_STREQ(line, expected) << c.bytes;
    }
    _lclose(f);
  }
}

// Everything a handle gives through _lread, and whether a read failed.
std::pair<std::string, bool> Drain(HFILE f) {
  std::string got;
  char buffer[10000];
  for (UINT n; (n = _lread(f, buffer, sizeof buffer)) != 0 && n != static_cast<UINT>(HFILE_ERROR);) got.append(buffer, n);
  return {got, platform::ReadFailed(f)};
}

// A read error is never taken for the end of the file: at the open it fails
// the open; later it ends what the readers get and stays on the handle, up
// to the read that would have seen the end. A file read whole fails at the
// open whichever of its reads fails.
TEST(FileRules, AReadErrorIsNeverTheEndOfTheFile) {
  TempDir dir;
  const std::string streamed = "1\r\n" + std::string(3 << 20, 'x');
  const std::string lfOnly = "1\n" + std::string(200000, 'x');  // no CR in its first read: read whole
  WriteBytes(dir / "HOME1.DAT", streamed);
  WriteBytes(dir / "HOME2.DAT", lfOnly);
  const long streamedReads = (static_cast<long>(streamed.size()) + 65535) / 65536 + 1;  // the last sees the end
  struct Case {
    const char* file;
    bool whole;
    long failingRead;
    bool opens;
  };
  const Case cases[] = {
      {"HOME1.DAT", false, 1, false},           {"HOME1.DAT", false, 2, true},
      {"HOME1.DAT", false, streamedReads, true}, {"HOME1.DAT", true, 1, false},
      {"HOME1.DAT", true, 2, false},            {"HOME2.DAT", false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.whole ? " whole" : " streamed") + ", read " + std::to_string(c.failingRead));
    platform::fault::Reset();
    platform::fault::FailNth(Kind::Read, c.failingRead, EIO);
    const std::string path = dir / c.file;
    HFILE f = c.whole ? platform::OpenWholeForReading(path.c_str()) : _lopen(path.c_str(), OF_READ);
    ASSERT_EQ(f != HFILE_ERROR, c.opens);
    if (f == HFILE_ERROR) continue;
    const auto [got, failed] = Drain(f);
    EXPECT_TRUE(failed);
    EXPECT_EQ(got, streamed.substr(0, got.size()));
    EXPECT_EQ(got.size(), std::min<std::size_t>(streamed.size(), static_cast<std::size_t>(c.failingRead - 1) * 65536));
    char more;
    EXPECT_EQ(_lread(f, &more, 1), static_cast<UINT>(HFILE_ERROR)) << "the error stays, never an end";
    _lclose(f);
  }
  platform::fault::Reset();
  for (const char* file : {"HOME1.DAT", "HOME2.DAT"}) {
    HFILE f = _lopen((dir / file).c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    const auto [got, failed] = Drain(f);
    EXPECT_FALSE(failed);
    EXPECT_EQ(got.size(), std::string(file) == "HOME1.DAT" ? streamed.size() : lfOnly.size() + 1) << file;
    _lclose(f);
  }
  EXPECT_EQ(platform::fault::CallsMade(Kind::Close), 2) << "a file read is closed once";
  // Its first CR beyond the first read: still a file with CRs, given as it is.
  const std::string lateCr = std::string(70000, 'x') + "\n1\r\n2\n";
  WriteBytes(dir / "HOME3.DAT", lateCr);
  HFILE f = _lopen((dir / "HOME3.DAT").c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(Drain(f).first, lateCr);
  _lclose(f);
}

// Reading the rest of a file whole gives exactly the bytes not yet taken;
// a failing read among the parts read side by side ends them at a gap-free
// prefix and stays on the handle, never an end.
TEST(FileRules, ReadingTheRestWholeGivesTheFileOrStopsAtAFailedRead) {
  TempDir dir;
  std::string bytes = "1\r\n";
  for (int i = 0; bytes.size() < (3u << 20); ++i) bytes += std::to_string(i) + "\r\n";
  WriteBytes(dir / "HOME1.DAT", bytes);
  WriteBytes(dir / "HOME2.DAT", "1\n2\n");  // LF only: read whole at the open
  const std::string path = dir / "HOME1.DAT";
  for (long failing = 0; failing <= 12; ++failing) {
    SCOPED_TRACE("failing read " + std::to_string(failing));
    platform::fault::Reset();
    if (failing > 0) platform::fault::FailNth(Kind::Read, failing, EIO);
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (failing == 1) {
      EXPECT_EQ(f, HFILE_ERROR) << "the open's own read";
      continue;
    }
    ASSERT_NE(f, HFILE_ERROR);
    char first[100];
    ASSERT_EQ(_lread(f, first, sizeof first), sizeof first);
    ASSERT_TRUE(platform::ReadRestWhole(f));
    const auto [rest, failed] = Drain(f);
    const std::string got = std::string(first, sizeof first) + rest;
    EXPECT_EQ(got, bytes.substr(0, got.size()));
    const bool struck = failing > 1 && platform::fault::CallsMade(Kind::Read) >= failing;
    EXPECT_EQ(failed, struck);
    EXPECT_EQ(platform::ReadFailed(f), struck);
    if (struck) {  // even the read that would have seen the end
      char more;
      EXPECT_EQ(_lread(f, &more, 1), static_cast<UINT>(HFILE_ERROR)) << "the error stays, never an end";
    } else {
      EXPECT_EQ(got.size(), bytes.size());
    }
    _lclose(f);
  }
  platform::fault::Reset();
  HFILE f = _lopen((dir / "HOME2.DAT").c_str(), OF_READ);
  ASSERT_TRUE(platform::ReadRestWhole(f));
  EXPECT_EQ(Drain(f).first, "1\r\n2\r\n") << "a file read whole at the open stays as it was given";
  _lclose(f);
  EXPECT_FALSE(platform::ReadRestWhole(HFILE_ERROR));
}

// The name as typed must not make a second spelling beside the file when
// the directory cannot be listed to find it.
TEST(FileRules, ADirectoryThatCannotBeListedFailsTheLookup) {
  TempDir dir;
  WriteBytes(dir / "HOME3.DAT", "0\r\n");
  platform::fault::Reset();
  platform::fault::FailNth(Kind::List, 1, EMFILE, 0);
  EXPECT_FALSE(CreateWith(dir / "home3.dat", "1\r\n"));
  EXPECT_EQ(_lopen((dir / "home3.dat").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_TRUE(CreateWith(dir / "HOME3.DAT", "2\r\n")) << "the exact spelling needs no listing";
  platform::fault::Reset();
  EXPECT_EQ(Listing(dir.Path()), "HOME3.DAT\n");
  EXPECT_EQ(ReadBytes(dir / "HOME3.DAT"), "2\r\n");
}

// Two case variants and neither spelled as asked: no guess.
TEST(FileRules, SeveralCaseVariantsAndNoExactOneFail) {
  TempDir dir;
  WriteBytes(dir / "HOME.QFN", "upper\r\n");
  WriteBytes(dir / "home.qfn", "lower\r\n");
  EXPECT_EQ(_lopen((dir / "Home.Qfn").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_FALSE(CreateWith(dir / "Home.Qfn", "new\r\n"));
  EXPECT_EQ(platform::StateOfFile((dir / "Home.Qfn").c_str()), platform::FileState::Unknown);
  HFILE f = _lopen((dir / "home.qfn").c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR) << "the exact spelling wins";
  char line[10];
  ReadLine(f, line, 9);
  EXPECT_STREQ(line, "lower");
  _lclose(f);
  EXPECT_EQ(Listing(dir.Path()), "HOME.QFN\nhome.qfn\n");
}

TEST(FileRules, ADirectorySyncThatKeepsFailingFailsTheSave) {
  TempDir dir;
  platform::fault::Reset();
  platform::fault::FailNth(Kind::SyncDir, 1, EIO, 1);
  EXPECT_TRUE(CreateWith(dir / "a.dat", "1\r\n")) << "one failure is tried again";
  platform::fault::FailNth(Kind::SyncDir, 1, EIO, 0);
  EXPECT_FALSE(CreateWith(dir / "b.dat", "1\r\n"));
  platform::fault::Reset();
}

TEST(FileRulesAsAUser, AFileTheUserCannotReadDoesNotOpen) {
  if (qftest::RanAsUnprivilegedChild()) return;
  TempDir dir;
  WriteBytes(dir / "HOME1.DAT", "1\r\nsecret\r\n");
  ::chmod((dir / "HOME1.DAT").c_str(), 0200);
  EXPECT_EQ(_lopen((dir / "home1.dat").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_EQ(platform::StateOfFile((dir / "home1.dat").c_str()), platform::FileState::Exists);
}

TEST(FileRulesAsAUser, AReadOnlyDirectoryFailsTheCreateAndLeavesNothing) {
  if (qftest::RanAsUnprivilegedChild()) return;
  TempDir dir;
  WriteBytes(dir / "HOME1.DAT", "1\r\nold\r\n");
  ::chmod(dir.Path().c_str(), 0555);
  EXPECT_FALSE(CreateWith(dir / "home1.dat", "0\r\n"));
  EXPECT_FALSE(CreateWith(dir / "new.dat", "0\r\n"));
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(Listing(dir.Path()), "HOME1.DAT\n");
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "1\r\nold\r\n");
}

// A directory the user may enter but not list: exact names work, and a name
// in another case fails rather than being made anew.
TEST(FileRulesAsAUser, ADirectoryTheUserCannotListFindsOnlyExactNames) {
  if (qftest::RanAsUnprivilegedChild()) return;
  TempDir dir;
  WriteBytes(dir / "HOME3.DAT", "1\r\nold\r\n");
  ::chmod(dir.Path().c_str(), 0311);
  EXPECT_FALSE(CreateWith(dir / "home3.dat", "0\r\n"));
  EXPECT_TRUE(CreateWith(dir / "HOME3.DAT", "0\r\n"));
  ::chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(Listing(dir.Path()), "HOME3.DAT\n");
}

}  // namespace
