// A file replaced by a user of a shared folder keeps the group it had, so
// that the folder's other members can still save it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/data/data_test_support.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr gid_t kSharedGroup = 100;

TEST(FileGroupAsAUser, AReplacedFileKeepsItsGroup) {
  if (qftest::RanAsUnprivilegedChild(std::to_string(kSharedGroup))) return;
  qftest::TempDir dir;
  qftest::WriteBytes(dir / "HOME1.DAT", "0\r\n");
  ASSERT_EQ(::chown((dir / "HOME1.DAT").c_str(), static_cast<uid_t>(-1), kSharedGroup), 0);
  ASSERT_EQ(::chmod((dir / "HOME1.DAT").c_str(), 0660), 0);
  ASSERT_NE(::getegid(), kSharedGroup) << "the group is one the user is a member of, not their own";
  ASSERT_TRUE(qftest::CreateWith(dir / "HOME1.DAT", "1\r\n"));
  struct stat st;
  ASSERT_EQ(::stat((dir / "HOME1.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, kSharedGroup);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(qftest::ReadBytes(dir / "HOME1.DAT"), "1\r\n");
}

}  // namespace
