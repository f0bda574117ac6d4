// Planted files of gigabytes (sparse, so that they take no disk): the
// recovery and the year's copy tell them apart by their size and never
// read one whole. A child whose address space may grow by little more than
// 50 MB refuses them all the same, and the recovery reads no byte of a
// staged file whose size is not the journal's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/file_set.h"
#include "platform/folder_copy.h"
#include "platform/journal.h"
#include "tests/data/data_test_support.h"

namespace {

namespace fs = std::filesystem;
using qftest::TempDir;
using qftest::WriteBytes;

constexpr rlim_t kGrowth = 50 << 20;

// A sparse file of size bytes, none of them written.
void WriteSparse(const std::string& path, off_t size) {
  WriteBytes(path, "");
  ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// The child's address space now, in bytes.
rlim_t AddressSpace() {
  unsigned long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const int read = std::fscanf(statm, "%lu", &pages);
  std::fclose(statm);
  return read == 1 ? static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Runs body in a child whose address space may grow by at most kGrowth:
// true when body returned true (an allocation past the limit ends the child
// otherwise).
bool WithinMemoryLimit(const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlim_t now = AddressSpace();
    const rlimit limit{now + kGrowth, now + kGrowth};
    if (now == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    bool done = false;
    try {
      done = body();
    } catch (...) {  // out of memory: never back into the test framework of the parent's copy
      ::_exit(3);
    }
    ::_exit(done ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_NE(WEXITSTATUS(status), 2) << "the limit could not be set";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// HOME's Save interrupted after its journal, which says January's new copy
// has 10 bytes; the staged file there is 20 GB.
struct PlantedStaging {
  TempDir dir;
  std::string staged = dir / ".HOME1.DAT.qf-999999999-1";
  PlantedStaging() {
    WriteBytes(dir / "HOME.QFN", "account\r\n");
    WriteBytes(dir / "HOME1.DAT", "0\r\n");
    WriteSparse(staged, off_t{20} << 30);
    platform::ContentSum sum;
    sum.Add("1\r\nnew\r\nxx", 10);
    WriteBytes(dir / ".HOME.QFN.qf-journal",
               platform::FormatJournal({"Save", {{".HOME1.DAT.qf-999999999-1", "HOME1.DAT", sum}}}));
  }
};

// A folder of the kept year's name planted beside the account: its
// fourteen names, May's a sparse file of 6 GB.
struct PlantedYear {
  TempDir dir;
  std::vector<std::string> files;
  std::string planted = dir / "HOME 1992";
  PlantedYear() {
    fs::create_directory(planted);
    for (const std::string name : {"HOME.QFN", "HOME5.DAT"}) {
      WriteBytes(dir / name, "0\r\n");
      files.push_back(dir / name);
    }
    WriteBytes(planted + "/HOME.QFN", "0\r\n");
    WriteSparse(planted + "/HOME5.DAT", off_t{6} << 30);
  }
};

TEST(PlantedSizes, AStagedFileOfTheWrongSizeIsRefusedWithoutReadingIt) {
  PlantedStaging p;
  platform::fault::Reset();
  const RecoveryResult result = RecoverAccountFiles((p.dir / "HOME.QFN").c_str());
  const long reads = platform::fault::CallsMade(platform::calls::Kind::Read);
  platform::fault::Reset();
  EXPECT_EQ(result.Outcome, Recovery::Refused);
  EXPECT_EQ(result.Reason, "its new copy of HOME1.DAT does not match the journal (it is damaged or cut short)");
  EXPECT_LE(reads, 2) << "the journal's reads only";
  EXPECT_EQ(fs::file_size(p.staged), std::uintmax_t{20} << 30);
}

TEST(PlantedSizes, TheRecoveryAndTheYearsCopyStayWithinFiftyMegabytes) {
  if (SanitizedBuild()) GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no limit can be set";
  PlantedStaging staging;
  EXPECT_TRUE(WithinMemoryLimit([&] {
    return RecoverAccountFiles((staging.dir / "HOME.QFN").c_str()).Outcome == Recovery::Refused;
  }));
  PlantedYear year;
  EXPECT_TRUE(WithinMemoryLimit([&] {
    return platform::FolderHolds(year.planted, year.files) == platform::FolderContents::Other;
  }));
  // The limit bites: a body that takes more than it is ended.
  EXPECT_FALSE(WithinMemoryLimit([] {
    std::string big;
    try {
      big.assign(kGrowth * 2, 'x');
    } catch (const std::bad_alloc&) {
      return false;
    }
    return big.size() > 0;
  }));
}

}  // namespace
