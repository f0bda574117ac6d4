// The locks that tell live work from what a crash left: a Save's staged
// files are its own while it runs, by their own locks and also for a
// clean-up in another PID namespace; a staged file gone before the commit
// fails the Save; and the single-instance lock's folder in /tmp is used
// only when it is the user's own.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "tests/data/data_test_support.h"
#include "tests/support/unprivileged.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qftest::Listing;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

void WriteHome(const TempDir& dir) {
  WriteBytes(dir / "HOME.QFN", "old account\r\n");
  WriteBytes(dir / "HOME1.DAT", "0\r\n");
}

// Stages January and the account file of a Save, not yet committed.
bool StageSave(FileSet& files, const TempDir& dir) {
  for (const char* name : {"HOME1.DAT", "HOME.QFN"}) {
    const HFILE file = files.Create((dir / name).c_str());
    if (file == HFILE_ERROR) return false;
    const std::string bytes = std::string("new ") + name + "\r\n";
    const bool written = _lwrite(file, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
    if (_lclose(file) == HFILE_ERROR || !written) return false;
  }
  return true;
}

int Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The clean-up of the other namespace: started by the test below.
TEST(FileLocksChild, CleanUpInAnotherPidNamespace) {
  const char* dir = std::getenv("QF_CLEANUP_DIR");
  if (dir == nullptr) GTEST_SKIP() << "started by FileLocks.ASaveLiveInAnotherPidNamespaceKeepsItsStagedFiles";
  EXPECT_EQ(::getpid(), 1) << "in a PID namespace of its own";
  RecoverAccountFiles((std::string(dir) + "/HOME.QFN").c_str());
}

TEST(FileLocks, ASaveLiveInAnotherPidNamespaceKeepsItsStagedFiles) {
  if (Spawn({"unshare", "--pid", "--fork", "true"}, {}) != 0)
    GTEST_SKIP() << "a PID namespace cannot be made here (unshare --pid needs root or user namespaces)";
  TempDir dir;
  WriteHome(dir);
  {
    FileSet files("Save", (dir / "HOME.QFN").c_str());
    ASSERT_TRUE(StageSave(files, dir));
    const std::string staged = Listing(dir.Path());
    // No process of that namespace bears this one's number: only the
    // staged files' locks say they are live.
    EXPECT_EQ(Spawn({"unshare", "--pid", "--fork", fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=FileLocksChild.*"},
                    {"QF_CLEANUP_DIR=" + dir.Path()}),
              0);
    EXPECT_EQ(Listing(dir.Path()), staged);
    ASSERT_TRUE(files.Commit());
  }
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "new HOME1.DAT\r\n");
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), "new HOME.QFN\r\n");
  EXPECT_EQ(Listing(dir.Path()), "HOME.QFN\nHOME1.DAT\n");
}

// A clean-up that gets past the folder's lock (here this process's own,
// which counts its holds) meets the staged files' locks: a live Save's
// files are never taken for what a crash left.
TEST(FileLocks, AStagedFileIsHeldByItsWritersLockAlone) {
  TempDir dir;
  WriteHome(dir);
  {
    FileSet files("Save", (dir / "HOME.QFN").c_str());
    ASSERT_TRUE(StageSave(files, dir));
    const std::string staged = Listing(dir.Path());
    ASSERT_NE(staged, "HOME.QFN\nHOME1.DAT\n");
    EXPECT_EQ(RecoverAccountFiles((dir / "HOME.QFN").c_str()).StaleRemoved, 0);
    EXPECT_EQ(Listing(dir.Path()), staged);
    ASSERT_TRUE(files.Commit());
  }
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "new HOME1.DAT\r\n");
  EXPECT_EQ(Listing(dir.Path()), "HOME.QFN\nHOME1.DAT\n");
}

// Whatever removed a staged file, the Save fails: it never says it saved
// what is not there.
TEST(FileLocks, AStagedFileGoneBeforeTheCommitFailsTheSave) {
  TempDir dir;
  WriteHome(dir);
  {
    FileSet files("Save", (dir / "HOME.QFN").c_str());
    ASSERT_TRUE(StageSave(files, dir));
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (entry.path().filename().string().rfind(".HOME1.DAT.qf-", 0) == 0) fs::remove(entry.path());
    EXPECT_FALSE(files.Commit());
    EXPECT_FALSE(files.Recorded());
  }
  EXPECT_EQ(ReadBytes(dir / "HOME1.DAT"), "0\r\n");
  EXPECT_EQ(ReadBytes(dir / "HOME.QFN"), "old account\r\n");
  EXPECT_EQ(Listing(dir.Path()), "HOME.QFN\nHOME1.DAT\n");
}

// Another user made /tmp/quillfen-UID first, or put a link there: the lock
// is not taken through it, no file changes, and the reason is given.
TEST(FileLocks, APlantedRuntimeFolderInTmpIsNotUsed) {
  const std::string planted = "/tmp/quillfen-65534";
  if (::geteuid() == 0) {
    TempDir victim;
    WriteBytes(victim / "secret", "mine\n");
    ASSERT_EQ(::chown(victim.Path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((victim / "secret").c_str(), 65534, 65534), 0);
    ::chmod(victim.Path().c_str(), 0755);
    for (const bool asLink : {false, true}) {
      fs::remove_all(planted);
      if (asLink) {
        fs::create_directory(planted);
        ::chmod(planted.c_str(), 0777);
        fs::create_symlink(victim / "secret", planted + "/quillfenplanted.lock");
      } else {
        fs::create_symlink(victim.Path(), planted);
      }
      const bool ranChild = qftest::RanAsUnprivilegedChild();
      EXPECT_TRUE(ranChild);
      EXPECT_EQ(ReadBytes(victim / "secret"), "mine\n") << (asLink ? "a link in a planted folder" : "a planted link");
      EXPECT_EQ(Listing(victim.Path()), "secret\n");
    }
    fs::remove_all(planted);
    return;
  }
  // As nobody, with no runtime directory of its own.
  ::unsetenv("XDG_RUNTIME_DIR");
  platform::InstanceLock lock("QuillfenPlanted");
  EXPECT_FALSE(lock.HeldElsewhere());
  EXPECT_NE(lock.Problem().find(planted), std::string::npos) << lock.Problem();
}

}  // namespace
