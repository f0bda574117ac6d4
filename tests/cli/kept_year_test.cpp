// A year Start New Year kept (a read-only copy of the fourteen files in a
// folder whose name has blanks) reads in export and gaps as the account it
// was, and is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/folder_copy.h"
#include "tests/cli/cli_support.h"

namespace {

using namespace clitest;

std::string WithoutPath(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find(path)) != std::string::npos;) text.erase(at, path.size());
  return text;
}

TEST(KeptYear, ExportAndGapsReadItAsTheAccountItWas) {
  TempDir dir;
  Months m = JanuaryMonths();
  m[4] = {{"104", "4/1/24", "C", "5.00", "", false}};
  WriteAccount(dir, "HOME", JanuaryBalance, m);
  std::vector<std::string> files{dir.File("HOME.QFN")};
  for (int month = 0; month <= 12; ++month) files.push_back(dir.File("HOME" + std::to_string(month) + ".DAT"));
  const std::string kept = dir.File("HOME 2024");
  ASSERT_TRUE(platform::CopyIntoNewFolder(kept, files));
  const auto keptBefore = DirectoryFiles(kept);
  ASSERT_EQ(keptBefore.size(), 14u);
  struct stat st;
  ASSERT_EQ(::stat((kept + "/HOME3.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--format", "csv"}, {"export", "--format", "ledger"}, {"gaps"}}) {
    std::vector<std::string> original{args.front(), dir.File("HOME.QFN")}, copy{args.front(), kept + "/home.qfn"};
    original.insert(original.end(), args.begin() + 1, args.end());
    copy.insert(copy.end(), args.begin() + 1, args.end());
    const CliRun fromAccount = Cli(original), fromKept = Cli(copy);
    ASSERT_EQ(fromKept.Code, 0) << args.front() << ": " << fromKept.Err;
    EXPECT_FALSE(fromKept.Out.empty()) << args.front();
    EXPECT_EQ(WithoutPath(WithoutPath(fromKept.Out, kept + "/HOME.QFN"), kept + "/home.qfn"),
              WithoutPath(fromAccount.Out, dir.File("HOME.QFN")))
        << args.back();
  }
  EXPECT_EQ(DirectoryFiles(kept), keptBefore);
}

}  // namespace
