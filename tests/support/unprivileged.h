// Runs a test's body as an ordinary user. The tests run as root here, and
// root ignores file modes: a case about a file the user may not read or a
// directory they may not write runs again in a child process as nobody.
//
//   TEST(Suite, Case) {
//     if (qftest::RanAsUnprivilegedChild()) return;  // root: the child ran it
//     ... the body, as an ordinary user ...
//   }
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace qftest {

// groups: the supplementary groups of the child (setpriv --groups), none
// when empty.
inline bool RanAsUnprivilegedChild(const std::string& groups = "") {
  if (::geteuid() != 0) return false;
  namespace fs = std::filesystem;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // A copy of this program where nobody may run it, whatever folder the
  // build tree is in.
  std::string dir = (fs::temp_directory_path() / "quillfen-nobody-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a folder for the unprivileged run";
    return true;
  }
  const std::string program = dir + "/tests";
  fs::copy_file("/proc/self/exe", program);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  fs::permissions(program, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  std::string setpriv = "/usr/bin/setpriv", uid = "--reuid=65534", gid = "--regid=65534";
  std::string groupsOption = groups.empty() ? std::string("--clear-groups") : "--groups=" + groups;
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  char* argv[] = {setpriv.data(), uid.data(), gid.data(), groupsOption.data(), const_cast<char*>(program.c_str()),
                  filter.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(::posix_spawn(&pid, setpriv.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed; its output is above";
  std::error_code ec;
  fs::remove_all(dir, ec);
  return true;
}

}  // namespace qftest
