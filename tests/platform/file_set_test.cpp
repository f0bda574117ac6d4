// The file set's journal and its recovery, at the file layer: what a
// journal keeps, what an unfinished one undoes, names that need escaping,
// and leftovers that are never removed while anything may need them.
#include "platform/file_set.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_calls.h"
#include "platform/journal.h"
#include "tests/data/data_test_support.h"

namespace {

using qftest::Listing;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

constexpr const char* kDeadStaging = ".B1.DAT.qf-999999999-1";

// Account B's Save, interrupted after its journal: the staged month waits.
void WriteInterruptedSaveOfB(const TempDir& dir, bool whole) {
  WriteBytes(dir / "B.QFN", "b\r\n");
  WriteBytes(dir / "B1.DAT", "0\r\n");
  WriteBytes(dir / kDeadStaging, "1\r\nnew\r\n");
  platform::Journal journal{"Save", {{dir / kDeadStaging, dir / "B1.DAT"}}};
  std::string text = platform::FormatJournal(journal);
  if (!whole) text.resize(text.size() - 4);  // cut short before its end line is whole
  WriteBytes(dir / ".B.QFN.qf-journal", text);
}

TEST(FileSetRecovery, AnotherAccountsJournalKeepsItsStagedFileUntilItsOwnRecovery) {
  TempDir dir;
  WriteBytes(dir / "A.QFN", "a\r\n");
  WriteInterruptedSaveOfB(dir, true);
  EXPECT_EQ(RecoverAccountFiles((dir / "A.QFN").c_str()).Outcome, Recovery::Nothing);
  EXPECT_EQ(ReadBytes(dir / kDeadStaging), "1\r\nnew\r\n");
  const RecoveryResult b = RecoverAccountFiles((dir / "b.qfn").c_str());
  EXPECT_EQ(b.Outcome, Recovery::Completed);
  EXPECT_EQ(b.Command, "Save");
  EXPECT_EQ(ReadBytes(dir / "B1.DAT"), "1\r\nnew\r\n");
  EXPECT_EQ(Listing(dir.Path()), "A.QFN\nB.QFN\nB1.DAT\n");
}

TEST(FileSetRecovery, AJournalThatIsNotWholeIsUndone) {
  TempDir dir;
  WriteInterruptedSaveOfB(dir, false);
  EXPECT_EQ(RecoverAccountFiles((dir / "B.QFN").c_str()).Outcome, Recovery::Undone);
  EXPECT_EQ(ReadBytes(dir / "B1.DAT"), "0\r\n");
  EXPECT_EQ(Listing(dir.Path()), "B.QFN\nB1.DAT\n");
}

// Whether a leftover is needed is known only from every journal beside it.
TEST(FileSetRecovery, AJournalThatCannotBeReadLosesNoStagedFile) {
  TempDir dir;
  WriteBytes(dir / "A.QFN", "a\r\n");
  WriteInterruptedSaveOfB(dir, true);
  platform::fault::Reset();
  platform::fault::FailNth(platform::calls::Kind::Read, 1, EIO);  // B's journal, read while A recovers
  RecoverAccountFiles((dir / "A.QFN").c_str());
  platform::fault::Reset();
  EXPECT_EQ(ReadBytes(dir / kDeadStaging), "1\r\nnew\r\n");
  EXPECT_EQ(RecoverAccountFiles((dir / "B.QFN").c_str()).Outcome, Recovery::Completed);
}

TEST(FileSetJournal, NamesWithAnyByteComeBackAsWritten) {
  const platform::Journal written{"New Account",
                                  {{"/a/.x\tb.qf-1-1", "/a/x\tb"}, {"/a/.100%\n.qf-1-2", "/a/100%\n"}, {"/é/.é.qf-1-3", "/é/é"}}};
  platform::Journal read;
  EXPECT_TRUE(platform::ParseJournal(platform::FormatJournal(written), read));
  EXPECT_EQ(read.command, written.command);
  EXPECT_EQ(read.files, written.files);
  EXPECT_FALSE(platform::ParseJournal("Quillfen journal 1\ncommand Save\nfile /s\t/t\nend 2\n", read))
      << "an end line that does not count the files";
  EXPECT_FALSE(platform::ParseJournal("something else\n", read));
}

}  // namespace
