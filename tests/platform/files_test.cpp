// The host's file functions: names without regard to case, buffered reads,
// and created files that replace the old one only when complete.
#include "platform/file_calls.h"
#include "platform/files.h"
#include "platform/write_failure.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/data/data_test_support.h"

namespace {

using qftest::CreateWith;
using qftest::Listing;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

// Reads a whole file through the host's own calls. A failed open comes back as text, so a
// comparison shows it. A read error ends the loop just as the end of the file does and leaves the
// string short, so callers compare the full contents. _lread returns an unsigned value, so its
// error is a large number and needs its own test beside the > 0.
std::string ReadAll(const std::string& path) {
  HFILE f = _lopen(path.c_str(), OF_READ);
  if (f == HFILE_ERROR) return "<cannot open>";
  std::string out;
  char chunk[777];
  UINT n;
  while ((n = _lread(f, chunk, sizeof chunk)) > 0 && n != static_cast<UINT>(HFILE_ERROR)) out.append(chunk, n);
  _lclose(f);
  return out;
}

// The i / 7 term keeps the bytes from repeating every 256: without it s[256] would equal s[0],
// with it they are 36 and 0. The sequence repeats after 1792 bytes (7 * 256), and no power-of-two
// block is a multiple of that, so a buffer lost, doubled or swapped at such an edge changes the
// result.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return s;
}

TEST(FileNames, CreatedUpperCaseIsOpenedAndReplacedInLowerCase) {
  TempDir dir;
  ASSERT_TRUE(CreateWith(dir / "HOME0.DAT", "0\r\n"));
  EXPECT_EQ(ReadAll(dir / "home0.dat"), "0\r\n");
  // Must find HOME0.DAT and replace it under its old spelling; on a case-sensitive disk a plain
  // create would leave two files, which the listing would show.
  ASSERT_TRUE(CreateWith(dir / "home0.dat", "1\r\n"));
  EXPECT_EQ(Listing(dir.Path()), "HOME0.DAT\n");
  EXPECT_EQ(ReadBytes(dir / "HOME0.DAT"), "1\r\n");
}

TEST(FileNames, DirectoriesMatchWithoutRegardToCaseAndBackslashSeparates) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Checks");
  WriteBytes(dir / "Checks/Home.QFN", "x");
  EXPECT_EQ(ReadAll(dir / "CHECKS/home.qfn"), "x");
  std::string windowsStyle = dir.Path() + "\\checks\\HOME.qfn";
  EXPECT_EQ(ReadAll(windowsStyle), "x");
  ASSERT_TRUE(CreateWith(dir / "checks/home.qfn", "y"));
  EXPECT_EQ(Listing(dir / "Checks"), "Home.QFN\n");
  char resolved[PathBufferSize];
  platform::ResolvePath((dir / "CHECKS/HOME.QFN").c_str(), resolved, sizeof resolved);
  EXPECT_EQ(std::string(resolved), dir / "Checks/Home.QFN");
  // Only the folder exists here, so it takes its spelling from the disk while the new file's name
  // stays as the caller gave it.
  platform::ResolvePath((dir / "checks/new.dat").c_str(), resolved, sizeof resolved);
  EXPECT_EQ(std::string(resolved), dir / "Checks/new.dat");
}

TEST(FileNames, BareNamesMeetFilesOfTheCurrentDirectory) {
  TempDir dir;
  // The current directory belongs to the whole process, so it has to be put back for later tests.
  // The checks in between are EXPECT, not ASSERT, because an early return would skip that.
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.Path());
  EXPECT_TRUE(CreateWith("HOME0.DAT", "0\r\n"));
  EXPECT_TRUE(CreateWith("home0.dat", "1\r\n"));
  EXPECT_EQ(ReadAll("Home0.Dat"), "1\r\n");
  std::filesystem::current_path(previous);
  EXPECT_EQ(Listing(dir.Path()), "HOME0.DAT\n");
}

TEST(FileNames, AnsiNamesAreUtf8OnDisk) {
  TempDir dir;
  // E9 is é in the ANSI code page and becomes the two bytes C3 A9 on disk. The later read changes
  // the case of the ASCII letters only; the é stays the same byte.
  ASSERT_TRUE(CreateWith(dir / "caf\xE9.qfn", "z"));
  EXPECT_EQ(Listing(dir.Path()), "caf\xC3\xA9.qfn\n");
  EXPECT_EQ(ReadAll(dir / "CAF\xE9.QFN"), "z");
}

TEST(FileNames, DeleteFindsTheFileInAnyCase) {
  TempDir dir;
  WriteBytes(dir / "TEMPQFN.DAT", "t");
  EXPECT_TRUE(DeleteFile((dir / "tempqfn.dat").c_str()));
  EXPECT_EQ(Listing(dir.Path()), "");
  EXPECT_FALSE(DeleteFile((dir / "tempqfn.dat").c_str()));
}

TEST(FileReads, ByteAtATimeAndChunksGiveTheFileAcrossBufferEdges) {
  TempDir dir;
  // 204817 bytes: ReadAll takes 263 full chunks of 777 and a last one of 466, so its reads begin
  // at shifting offsets and the file ends part way through a chunk.
  const std::string bytes = Pattern(200 * 1024 + 17);
  WriteBytes(dir / "big.dat", bytes);
  EXPECT_EQ(ReadAll(dir / "big.dat"), bytes);
  HFILE f = _lopen((dir / "big.dat").c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  std::string byByte;
  char c;
  while (_lread(f, &c, 1) == 1) byByte += c;
  // The loop above would also stop on an error; a result of 0 here shows that it stopped at the
  // end of the file, and that reading there again is no failure.
  EXPECT_EQ(_lread(f, &c, 1), 0u);
  _lclose(f);
  EXPECT_EQ(byByte, bytes);
}

TEST(FileReads, TheViewAndItsRefillsGiveTheSameBytesAsRead) {
  TempDir dir;
  const std::string bytes = Pattern(150 * 1024);
  WriteBytes(dir / "big.dat", bytes);
  HFILE f = _lopen((dir / "big.dat").c_str(), OF_READ);
  std::string seen;
  char first[5];
  // An ordinary read comes first so that the view has to carry on at byte 5: both ways of reading
  // share one position.
  ASSERT_EQ(_lread(f, first, 5), 5u);
  seen.append(first, 5);
  platform::ReadView* view = platform::ReadViewOf(f);
  ASSERT_NE(view, nullptr);
  // A refill is asked for only once the view is used up, and false ends the loop. The same view
  // pointer is used after each refill, so RefillRead has to update that object in place. Moving
  // next forward is what consumes the bytes.
  while (view->next != view->end || platform::RefillRead(f)) {
    const std::size_t take = std::min<std::size_t>(view->end - view->next, 1000);
    seen.append(view->next, take);
    view->next += take;
  }
  EXPECT_EQ(view->next, view->end);
  _lclose(f);
  EXPECT_EQ(seen, bytes);
}

TEST(FileHandles, BadUsesFailWithoutHarm) {
  TempDir dir;
  char c;
  EXPECT_EQ(_lopen((dir / "missing.dat").c_str(), OF_READ), HFILE_ERROR);
  // The system's own open accepts a directory for reading, so the refusal has to come from _lopen.
  EXPECT_EQ(_lopen(dir.Path().c_str(), OF_READ), HFILE_ERROR) << "a directory is not a file";
  EXPECT_EQ(_lread(1234, &c, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lwrite(1234, "x", 1), 0u);
  EXPECT_EQ(_lclose(1234), HFILE_ERROR);
  // -1 is HFILE_ERROR itself, the value a caller holds after a failed open.
  EXPECT_EQ(_lclose(-1), HFILE_ERROR);
  WriteBytes(dir / "a.dat", "abc");
  HFILE reading = _lopen((dir / "a.dat").c_str(), OF_READ);
  // The two directions report misuse differently: a write on a reading handle returns 0, a read on
  // a writing handle returns HFILE_ERROR. Neither spoils the handle, which still closes with 0.
  EXPECT_EQ(_lwrite(reading, "x", 1), 0u);
  EXPECT_EQ(_lclose(reading), 0);
  HFILE writing = _lcreat((dir / "b.dat").c_str(), 0);
  EXPECT_EQ(_lread(writing, &c, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lclose(writing), 0);
  EXPECT_EQ(ReadBytes(dir / "a.dat"), "abc");
  EXPECT_EQ(_lcreat(dir.Path().c_str(), 0), HFILE_ERROR) << "a directory cannot be replaced";
}

TEST(FileWrites, LargeAndSmallWritesLandExactlyAndKeepTheOldMode) {
  TempDir dir;
  WriteBytes(dir / "m.dat", "old");
  ::chmod((dir / "m.dat").c_str(), 0640);
  const std::string big = Pattern(300 * 1024);
  HFILE f = _lcreat((dir / "M.DAT").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  // Two bytes go first so that the 307200 that follow start off any block edge.
  EXPECT_EQ(_lwrite(f, "ab", 2), 2u);
  EXPECT_EQ(_lwrite(f, big.data(), static_cast<UINT>(big.size())), big.size());
  EXPECT_EQ(_lwrite(f, "", 0), 0u);
  EXPECT_EQ(ReadBytes(dir / "m.dat"), "old") << "the old file stays until the close";
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(ReadBytes(dir / "m.dat"), "ab" + big);
  struct stat st;
  ASSERT_EQ(::stat((dir / "m.dat").c_str(), &st), 0);
  // The replacement is a new file, so the old file's mode has to be carried over to it; 0640 would
  // otherwise be lost at every save.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(dir.Path()), "m.dat\n");
  ASSERT_TRUE(CreateWith(dir / "empty.dat", ""));
  EXPECT_EQ(ReadBytes(dir / "empty.dat"), "");
}

TEST(FileWrites, ASaveWhoseRenameFailsLeavesTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "HOME1.DAT", "1\r\nold\r\n");
  platform::fault::FailNth(platform::calls::Kind::Rename, 1, EIO);
  EXPECT_FALSE(CreateWith(dir / "home1.dat", "0\r\n"));
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "1\r\nold\r\n");
  EXPECT_EQ(Listing(dir.Path()), "HOME1.DAT\n") << "no temporary file is left";
  EXPECT_TRUE(CreateWith(dir / "home1.dat", "0\r\n")) << "the seam fails one call only";
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "0\r\n");
  platform::fault::Reset();
}

// A write error part way through leaves the old file byte for byte, and
// its reason for the message.
void ExpectFailedReplaceKeepsOld(const std::string& dir, const std::string& payload, const char* reason) {
  // Drops any reason left by earlier work, so that the one checked below can come only from this
  // write.
  platform::ForgetWriteFailure();
  WriteBytes(dir + "/HOME.QFN", "Jane\r\n1\r\n2\r\n100\r\n");
  HFILE f = _lcreat((dir + "/home.qfn").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  UINT written = 0;
  // The loop goes on after the first failure, as a caller that ignores results would. Failed calls
  // add nothing for the bytes they did not take, so the sum ends below the payload's size, and the
  // close must still report the failure and not put the partial file in place.
  for (std::size_t at = 0; at < payload.size(); at += 1000) {
    const UINT n = static_cast<UINT>(std::min<std::size_t>(1000, payload.size() - at));
    written += _lwrite(f, payload.data() + at, n);
  }
  EXPECT_LT(written, payload.size());
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(ReadBytes(dir + "/HOME.QFN"), "Jane\r\n1\r\n2\r\n100\r\n");
  EXPECT_EQ(Listing(dir), "HOME.QFN\n");
  // WithWriteFailureReason does two things: it returns the text for the message box and writes a
  // line to stderr. The path in that line has the spelling on disk, HOME.QFN, not the home.qfn
  // that was asked for.
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::WithWriteFailureReason("File save error!"), std::string("File save error!\n") + reason);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quillfen: cannot write " + dir + "/HOME.QFN: " + reason + "\n")
      << "the file it was to replace, not its temporary file";
}

TEST(FileWrites, AFullDeviceFailsTheWriteAndKeepsTheOldFile) {
  TempDir dir;
  const std::string mountPoint = dir / "small";
  std::filesystem::create_directory(mountPoint);
  // Mounting needs privileges, so the test is skipped without them. The payload is four times the
  // 128k the mount can hold.
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                 << "); the file size limit case below covers the same failure";
  }
  ExpectFailedReplaceKeepsOld(mountPoint, Pattern(512 * 1024), "no space left on the disk");
  ::umount2(mountPoint.c_str(), MNT_DETACH);
}

TEST(FileWrites, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  TempDir dir;
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that a
  // write past the limit returns an error instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered; with the hard limit kept, an unprivileged process may raise it
  // again afterwards. An ASSERT that fails in the helper returns from the helper alone, so the
  // limit and the signal are still restored.
  small.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailedReplaceKeepsOld(dir.Path(), Pattern(400 * 1024), "the file is too large");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
}

// A directory the program may not write in: by its mode, or, where the
// tests run as root (who passes every mode), a read-only mount.
bool MakeUnwritable(const std::string& dir, bool& mounted) {
  // The caller needs mounted for two things: which reason to expect, and whether there is a mount
  // to undo.
  mounted = false;
  ::chmod(dir.c_str(), 0555);
  const std::string probe = dir + "/probe";
  // Tries a real create, since root passes the mode bits and the mode alone would not tell. If it
  // succeeds, the probe is removed and a read-only mount is laid over the folder.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
  return mounted;
}

TEST(FileWrites, AnUnwritableDirectoryFailsCleanly) {
  TempDir dir;
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  bool mounted;
  if (!MakeUnwritable(locked, mounted)) GTEST_SKIP() << "no way to make a directory unwritable here";
  platform::ForgetWriteFailure();
  // The failure shows at the create itself, before anything is written, because the new file
  // cannot be made in this folder.
  EXPECT_EQ(_lcreat((locked + "/HOME0.DAT").c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(platform::WriteFailureReason(platform::TakeWriteFailure().error),
            mounted ? "the disk is read-only" : "permission denied");
  EXPECT_FALSE(DeleteFile((locked + "/HOME0.DAT").c_str()));
  EXPECT_EQ(Listing(locked), "");
  // Unmounted before dir goes out of scope, since a folder with a mount on it cannot be removed.
  if (mounted) ::umount2(locked.c_str(), MNT_DETACH);
}

// The reason of a failed write: noted once for one message, never an old
// one, never a read's; a file the user made read-only is refused with its
// own reason.
TEST(FileWrites, AFailedWriteKeepsItsReasonForOneMessage) {
  TempDir dir;
  using platform::calls::Kind;
  struct Case {
    Kind kind;
    int error;
    const char* reason;
  };
  // Each case fails a different step of replacing a file: write, sync, rename and open. Whichever
  // step fails, CreateWith must return false and the reason must be that step's error.
  for (const Case& c : {Case{Kind::Write, ENOSPC, "no space left on the disk"},
                        Case{Kind::Sync, EDQUOT, "the disk quota is exceeded"},
                        Case{Kind::Rename, EROFS, "the disk is read-only"},
                        Case{Kind::Open, EACCES, "permission denied"}}) {
    platform::ForgetWriteFailure();
    platform::fault::FailNth(c.kind, 1, c.error);
    EXPECT_FALSE(CreateWith(dir / "home1.dat", "0\r\n")) << c.reason;
    platform::fault::Reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::WithWriteFailureReason("File save error!"), std::string("File save error!\n") + c.reason);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quillfen: cannot write " + (dir / "home1.dat") + ": " + c.reason + "\n");
    EXPECT_EQ(platform::WithWriteFailureReason("File save error!"), "File save error!") << "reported once";
  }

  // A directory sync that fails once and then succeeds: the file is in place, no reason.
  platform::fault::FailNth(Kind::SyncDir, 1, EIO);
  EXPECT_TRUE(CreateWith(dir / "home1.dat", "1\r\n"));
  platform::fault::Reset();
  // An error of 0 means that no failure is noted.
  EXPECT_EQ(platform::TakeWriteFailure().error, 0);

  // A read that fails is no write's reason.
  WriteBytes(dir / "HOME2.DAT", "0\r\n");
  platform::fault::FailNth(Kind::Read, 1, EIO);
  // The injected read error makes the open itself fail, so no handle is left to close.
  EXPECT_EQ(_lopen((dir / "home2.dat").c_str(), OF_READ), HFILE_ERROR);
  platform::fault::Reset();
  EXPECT_EQ(platform::TakeWriteFailure().error, 0);

  // A file without a write bit is not replaced, whoever runs the program.
  ASSERT_EQ(::chmod((dir / "HOME2.DAT").c_str(), 0444), 0);
  testing::internal::CaptureStderr();
  // A rename needs write permission on the folder, not on the file it replaces, so the file's own
  // mode has to be checked or the replacement would succeed.
  EXPECT_FALSE(CreateWith(dir / "home2.dat", "1\r\n"));
  // The text is not needed, but the capture has to be ended: only one may be active at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::WriteFailureReason(platform::TakeWriteFailure().error), "permission denied");
}

}  // namespace
