// The file set's journal and its recovery, at the file layer: what a
// journal keeps, what an unfinished one undoes, names that need escaping,
// leftovers that are never removed while anything may need them, journals
// that name anything but the account's own files (refused whole, every file
// left as it was), and folders copied or moved after a crash.
#include "platform/file_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "data/interrupted_work.h"
#include "platform/file_calls.h"
#include "platform/journal.h"
#include "platform/testing/scripted_user.h"
#include "tests/data/data_test_support.h"

namespace {

namespace fs = std::filesystem;
using qftest::Listing;
using qftest::ReadBytes;
using qftest::TempDir;
using qftest::WriteBytes;

// The form the tests give every staging name: a dot, the target's own name, then ".qf-" and two
// numbers. Here the target is B1.DAT, and recovery checks that the two names belong together.
constexpr const char* kDeadStaging = ".B1.DAT.qf-999999999-1";

platform::ContentSum SumOf(const std::string& bytes) {
  platform::ContentSum sum;
  sum.Add(bytes.data(), bytes.size());
  return sum;
}

// The sum comes from the bytes passed in, not from any file on disk, so a test must write the same
// bytes to the staged file or mean the mismatch.
platform::JournalFile Line(const std::string& staged, const std::string& target, const std::string& bytes) {
  return {staged, target, SumOf(bytes)};
}

// Account B's Save, interrupted after its journal: the staged month waits.
void WriteInterruptedSaveOfB(const TempDir& dir, bool whole) {
  WriteBytes(dir / "B.QFN", "b\r\n");
  WriteBytes(dir / "B1.DAT", "0\r\n");
  WriteBytes(dir / kDeadStaging, "1\r\nnew\r\n");
  platform::Journal journal{"Save", {Line(kDeadStaging, "B1.DAT", "1\r\nnew\r\n")}};
  std::string text = platform::FormatJournal(journal);
  // With one file the text ends in "end 1\n", six bytes. Dropping four leaves "en", so the file
  // line stays whole and only the end line is torn.
  if (!whole) text.resize(text.size() - 4);  // cut short before its end line is whole
  // The journal is found by its name alone: a dot, the account file's name and ".qf-journal", in
  // the account's own folder.
  WriteBytes(dir / ".B.QFN.qf-journal", text);
}

TEST(FileSetRecovery, AnotherAccountsJournalKeepsItsStagedFileUntilItsOwnRecovery) {
  TempDir dir;
  WriteBytes(dir / "A.QFN", "a\r\n");
  WriteInterruptedSaveOfB(dir, true);
  // A has no journal of its own, so the outcome is Nothing. It runs first to give its clean-up a
  // chance to take B's staged file, which has to be there still for B.
  EXPECT_EQ(RecoverAccountFiles((dir / "A.QFN").c_str()).Outcome, Recovery::Nothing);
  EXPECT_EQ(ReadBytes(dir / kDeadStaging), "1\r\nnew\r\n");
  // Asked for in lower case while the file is B.QFN: the journal is found through the name the
  // directory holds, not the one typed.
  const RecoveryResult b = RecoverAccountFiles((dir / "b.qfn").c_str());
  EXPECT_EQ(b.Outcome, Recovery::Completed);
  EXPECT_EQ(b.Command, "Save");
  EXPECT_EQ(ReadBytes(dir / "B1.DAT"), "1\r\nnew\r\n");
  EXPECT_EQ(Listing(dir.Path()), "A.QFN\nB.QFN\nB1.DAT\n");
}

TEST(FileSetRecovery, AJournalCutShortBeforeAnyFileWasReplacedIsUndone) {
  TempDir dir;
  WriteInterruptedSaveOfB(dir, false);
  // B1.DAT still has its old bytes and the staged file is still waiting, so dropping both the
  // journal and the staged file brings back the state before the Save. Had one file been replaced
  // already, the same torn journal would be refused; the table of refused journals below has that
  // case.
  EXPECT_EQ(RecoverAccountFiles((dir / "B.QFN").c_str()).Outcome, Recovery::Undone);
  EXPECT_EQ(ReadBytes(dir / "B1.DAT"), "0\r\n");
  EXPECT_EQ(Listing(dir.Path()), "B.QFN\nB1.DAT\n");
}

// Whether a leftover is needed is known only from every journal beside it.
TEST(FileSetRecovery, AJournalThatCannotBeReadLosesNoStagedFile) {
  TempDir dir;
  WriteBytes(dir / "A.QFN", "a\r\n");
  WriteBytes(dir / "A1.DAT", "0\r\n");
  WriteInterruptedSaveOfB(dir, true);
  // A's own dead leftover, which would go if B's journal could be read.
  WriteBytes(dir / ".A1.DAT.qf-999999999-2", "x");
  // The count of calls starts again from here, so the first read below is the first one recovery
  // makes.
  platform::fault::Reset();
  platform::fault::FailNth(platform::calls::Kind::Read, 1, EIO);  // B's journal, read while A recovers
  RecoverAccountFiles((dir / "A.QFN").c_str());
  platform::fault::Reset();
  // Both leftovers stay, A's own as well: with one journal unread, recovery cannot tell which
  // staged files are still needed, so it removes none.
  EXPECT_EQ(ReadBytes(dir / kDeadStaging), "1\r\nnew\r\n");
  EXPECT_TRUE(fs::exists(dir / ".A1.DAT.qf-999999999-2"));
  // The failed read did no lasting harm: once reads work again, B's Save completes from the same
  // journal and staged file.
  EXPECT_EQ(RecoverAccountFiles((dir / "B.QFN").c_str()).Outcome, Recovery::Completed);
}

TEST(FileSetRecovery, OnlyTheAccountsOwnDeadStagingFilesAreRemoved) {
  TempDir dir;
  WriteBytes(dir / "A.QFN", "a\r\n");
  WriteBytes(dir / ".A1.DAT.qf-999999999-1", "dead, A's");
  WriteBytes(dir / ".A.QFN.qf-999999999-2", "dead, A's");
  WriteBytes(dir / ".notes.txt.qf-999999999-3", "someone else's");
  // AB1.DAT begins with A too, so matching on the account's first letters alone would take this
  // file and make the count below 3 instead of 2.
  WriteBytes(dir / ".AB1.DAT.qf-999999999-4", "another account's");
  const RecoveryResult result = RecoverAccountFiles((dir / "A.QFN").c_str());
  EXPECT_EQ(result.StaleRemoved, 2);
  EXPECT_EQ(Listing(dir.Path()), ".AB1.DAT.qf-999999999-4\n.notes.txt.qf-999999999-3\nA.QFN\n");
}

TEST(FileSetJournal, NamesWithAnyByteComeBackAsWritten) {
  // A tab parts the fields of a file line and a newline ends it, so a name holding either would
  // break the journal if written raw. The second file is also empty, which gives a sum over no
  // bytes.
  const platform::Journal written{"New Account",
                                  {Line(".x\tb.qf-1-1", "x\tb", "1"), Line(".100%\n.qf-1-2", "100%\n", ""),
                                   Line(".é.qf-1-3", "é", "\r\n")}};
  platform::Journal read;
  EXPECT_EQ(platform::ParseJournal(platform::FormatJournal(written), read), platform::JournalText::Whole);
  EXPECT_EQ(read.command, written.command);
  EXPECT_EQ(read.files, written.files);
  const std::string header = "Quillfen journal 2\ncommand Save\n";
  // The fields are the staged name, the target, the size and a checksum of sixteen hex digits,
  // parted by tabs.
  const std::string line = "file .s.qf-1-1\ts\t3\t0123456789abcdef\n";
  EXPECT_EQ(platform::ParseJournal(header + line + "end 2\n", read), platform::JournalText::Garbage)
      << "an end line that does not count the files";
  // What tells CutShort from Garbage is whether the text could be the beginning of a good journal.
  // A missing end line could be, and so could a line broken off inside a name, as the 12 bytes
  // "file .s.qf-1" below. A finished line with fields missing, or an end line with the wrong
  // count, could not.
  EXPECT_EQ(platform::ParseJournal(header + line, read), platform::JournalText::CutShort);
  EXPECT_EQ(platform::ParseJournal(header + line.substr(0, 12), read), platform::JournalText::CutShort);
  EXPECT_EQ(platform::ParseJournal(header + "file .s.qf-1-1\ts\n", read), platform::JournalText::Garbage)
      << "no size or checksum";
  EXPECT_EQ(platform::ParseJournal("something else\n", read), platform::JournalText::Garbage);
  // Sound but for the number in its first line, since "end 0" agrees with no files: a journal of
  // another format is not read at all.
  EXPECT_EQ(platform::ParseJournal("Quillfen journal 1\ncommand Save\nend 0\n", read), platform::JournalText::Garbage);
}

// A planted file of gigabytes (sparse) is told by what any write to it
// would change: its size, inode, blocks and time of change.
constexpr std::uintmax_t kLargestRead = 16 << 20;
std::string LargeFile(const fs::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "(gone)";
  return "(large) " + std::to_string(st.st_size) + " " + std::to_string(st.st_ino) + " " +
         std::to_string(st.st_blocks) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

// A sparse file of size bytes, none of them written.
void WriteSparse(const std::string& path, off_t size) {
  WriteBytes(path, "");
  ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// Every file and link under root, with its bytes or where it points.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) tree[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file() && entry.file_size() > kLargestRead) tree[name] = LargeFile(entry.path());
    else if (entry.is_regular_file()) tree[name] = ReadBytes(entry.path().string());
    else tree[name] = "(folder)";
  }
  return tree;
}

// An account HOME in root/books whose Save of January and the account file
// was interrupted after its journal; beside the books a folder of someone
// else's files that a journal must never reach.
struct Books {
  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in the order they are declared.
  TempDir root;
  std::string books = root / "books";
  std::string outside = root / "outside";
  Books() {
    fs::create_directory(books);
    fs::create_directory(outside);
    WriteBytes(books + "/HOME.QFN", "old account\r\n");
    WriteBytes(books + "/HOME1.DAT", "0\r\n");
    WriteBytes(books + "/HOME2.DAT", "0\r\n");
    WriteBytes(outside + "/victim.txt", "precious\n");
    // A staged file really lies here under a well-formed name, so the case that points at it is
    // not refused merely because nothing is there.
    WriteBytes(outside + "/.victim.txt.qf-999999999-9", "evil\n");
    WriteBytes(books + "/.HOME1.DAT.qf-999999999-1", "1\r\nnew\r\n");
    WriteBytes(books + "/.HOME.QFN.qf-999999999-2", "new account\r\n");
  }
  // The cases below change entries by index: files[0] is January and files[1] the account file.
  // Nothing is written until WriteJournal, so a case can alter the copy first.
  platform::Journal Interrupted() const {
    return {"Save", {Line(".HOME1.DAT.qf-999999999-1", "HOME1.DAT", "1\r\nnew\r\n"),
                     Line(".HOME.QFN.qf-999999999-2", "HOME.QFN", "new account\r\n")}};
  }
  void WriteJournal(const std::string& text) const { WriteBytes(books + "/.HOME.QFN.qf-journal", text); }
  std::string Account() const { return books + "/HOME.QFN"; }
};

// Each row breaks one thing, so that one check alone refuses it: the
// reason names which. Every other line and file of the row is sound (a
// staged name of the program's, the bytes the journal says), so a check
// that let its case through would carry the journal out.
struct Hostile {
  const char* what;
  std::function<std::string(Books&)> journal;  // makes the case; the journal's text
  const char* reason;                          // what the refusal's reason says
};

// The changed journal is formatted as usual, so its text parses and the refusal has to come from
// what it names, not from its syntax.
std::string With(Books& b, const std::function<void(platform::Journal&)>& change) {
  platform::Journal j = b.Interrupted();
  change(j);
  return platform::FormatJournal(j);
}

const Hostile kHostile[] = {
    {"an absolute path", [](Books& b) {
       return With(b, [&](platform::Journal& j) { j.files[0].target = b.outside + "/victim.txt"; });
     }, "it names a path ("},
    {"a staged absolute path", [](Books& b) {
       return With(b, [&](platform::Journal& j) { j.files[0].staged = b.outside + "/.victim.txt.qf-999999999-9"; });
     }, "it names a path ("},
    {"..", [](Books& b) {
       return With(b, [](platform::Journal& j) { j.files[0].target = "../outside/victim.txt"; });
     }, "it names a path ("},
    {"another folder", [](Books& b) {
       fs::create_directory(b.books + "/sub");
       WriteBytes(b.books + "/sub/HOME1.DAT", "0\r\n");
       return With(b, [](platform::Journal& j) { j.files[0].target = "sub/HOME1.DAT"; });
     }, "it names a path ("},
    {"a staged file that is a link out of the folder", [](Books& b) {
       fs::remove(b.books + "/.HOME1.DAT.qf-999999999-1");
       fs::create_symlink(b.outside + "/victim.txt", b.books + "/.HOME1.DAT.qf-999999999-1");
       return With(b, [](platform::Journal& j) { j.files[0].content = SumOf("precious\n"); });
     }, "its new copy of HOME1.DAT is not a plain file"},
    {"a target that is a link out of the folder, its staged file in the folder", [](Books& b) {
       fs::remove(b.books + "/HOME2.DAT");
       fs::create_symlink(b.outside + "/victim.txt", b.books + "/HOME2.DAT");
       WriteBytes(b.books + "/.HOME2.DAT.qf-999999999-3", "evil\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".HOME2.DAT.qf-999999999-3", "HOME2.DAT", "evil\n")); });
     }, "HOME2.DAT is a symbolic link, and recovery replaces only the account's own plain files"},
    {"an unknown target", [](Books& b) {
       WriteBytes(b.books + "/.bashrc", "mine\n");
       WriteBytes(b.books + "/..bashrc.qf-999999999-4", "evil\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line("..bashrc.qf-999999999-4", ".bashrc", "evil\n")); });
     }, "it names .bashrc, which is not one of this account's files"},
    {"another account's file", [](Books& b) {
       WriteBytes(b.books + "/BIZ1.DAT", "0\r\n");
       WriteBytes(b.books + "/.BIZ1.DAT.qf-999999999-5", "1\r\nnew\r\n");
       return With(b, [](platform::Journal& j) { j.files[0] = Line(".BIZ1.DAT.qf-999999999-5", "BIZ1.DAT", "1\r\nnew\r\n"); });
     }, "it names BIZ1.DAT, which is not one of this account's files"},
    // Each staged file holds the bytes its line gives: only the names are wrong.
    {"a staged name of another target", [](Books& b) {
       return With(b, [](platform::Journal& j) {
         std::swap(j.files[0].staged, j.files[1].staged);
         std::swap(j.files[0].content, j.files[1].content);
       });
     }, "its new copy of HOME1.DAT is not named as the program names one"},
    {"a staged name that is not the program's", [](Books& b) {
       WriteBytes(b.books + "/HOME1.NEW", "1\r\nnew\r\n");
       return With(b, [](platform::Journal& j) { j.files[0].staged = "HOME1.NEW"; });
     }, "its new copy of HOME1.DAT is not named as the program names one"},
    {"no end, one file already replaced", [](Books& b) {
       fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.books + "/HOME1.DAT");
       std::string text = platform::FormatJournal(b.Interrupted());
       return text.substr(0, text.rfind("end "));
     }, "it is cut short, and some of its files were already replaced"},
    {"garbage", [](Books&) { return std::string("Quillfen journal 2\ncommand Save\nrm -rf ~\nend 0\n"); }, "it is not a journal of this program, or it is damaged"},
    {"not a journal", [](Books&) { return std::string("\x7f" "ELF\x02\x01\x01 binary junk"); }, "it is not a journal of this program, or it is damaged"},
    {"a staged file cut short", [](Books& b) {
       WriteBytes(b.books + "/.HOME1.DAT.qf-999999999-1", "1\r\nnew\r");  // cut short after the commit point
       return platform::FormatJournal(b.Interrupted());
     }, "its new copy of HOME1.DAT does not match the journal"},
    {"a staged file missing, its target not the new one", [](Books& b) {
       fs::remove(b.books + "/.HOME1.DAT.qf-999999999-1");
       return platform::FormatJournal(b.Interrupted());
     }, "its new copy of HOME1.DAT is missing, and HOME1.DAT is not the new file"},
    // The sender wrote both the link and the staged file beside its end, so
    // names, size and checksum are all right.
    {"a target that is a link out of the folder, its staged file beside the link's end", [](Books& b) {
       fs::remove(b.books + "/HOME1.DAT");
       fs::create_symlink("../outside/victim.txt", b.books + "/HOME1.DAT");
       return With(b, [](platform::Journal& j) { j.files[0] = Line(".victim.txt.qf-999999999-9", "HOME1.DAT", "evil\n"); });
     }, "HOME1.DAT is a symbolic link, and recovery replaces only the account's own plain files"},
    {"the same journal cut short (its outside staged file must stay)", [](Books& b) {
       fs::remove(b.books + "/HOME1.DAT");
       fs::create_symlink("../outside/victim.txt", b.books + "/HOME1.DAT");
       std::string text = With(b, [](platform::Journal& j) {
         j.files = {Line(".victim.txt.qf-999999999-9", "HOME1.DAT", "evil\n")};
       });
       return text.substr(0, text.rfind("end "));
     }, "HOME1.DAT is a symbolic link, and recovery replaces only the account's own plain files"},
    {"a target that is a link to another file of the folder", [](Books& b) {
       WriteBytes(b.books + "/notes.txt", "my notes\n");
       WriteBytes(b.books + "/.notes.txt.qf-999999999-6", "evil\n");
       fs::remove(b.books + "/HOME2.DAT");
       fs::create_symlink("notes.txt", b.books + "/HOME2.DAT");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".notes.txt.qf-999999999-6", "HOME2.DAT", "evil\n")); });
     }, "HOME2.DAT is a symbolic link, and recovery replaces only the account's own plain files"},
    {"a target that is a link, its staged file named for the link", [](Books& b) {
       fs::remove(b.books + "/HOME2.DAT");
       fs::create_symlink(b.outside + "/victim.txt", b.books + "/HOME2.DAT");
       WriteBytes(b.books + "/.HOME2.DAT.qf-999999999-3", "evil\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".HOME2.DAT.qf-999999999-3", "HOME2.DAT", "evil\n")); });
     }, "HOME2.DAT is a symbolic link, and recovery replaces only the account's own plain files"},
    {"a target in another case than on disk (a second file would be made)", [](Books& b) {
       fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.books + "/.home1.dat.qf-999999999-1");
       return With(b, [](platform::Journal& j) { j.files[0] = Line(".home1.dat.qf-999999999-1", "home1.dat", "1\r\nnew\r\n"); });
     }, "its new copy of home1.dat is not named as the program names one"},
    {"the carry file of Start New Year, which every account of the folder shares", [](Books& b) {
       WriteBytes(b.books + "/TEMPQFN.DAT", "1\r\nother's\r\n");
       WriteBytes(b.books + "/.TEMPQFN.DAT.qf-999999999-8", "evil\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".TEMPQFN.DAT.qf-999999999-8", "TEMPQFN.DAT", "evil\n")); });
     }, "it names TEMPQFN.DAT, which is not one of this account's files"},
    {"a target that is a folder", [](Books& b) {
       fs::create_directory(b.books + "/HOME3.DAT");
       WriteBytes(b.books + "/.HOME3.DAT.qf-999999999-7", "0\r\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".HOME3.DAT.qf-999999999-7", "HOME3.DAT", "0\r\n")); });
     }, "HOME3.DAT is a folder, and recovery replaces only the account's own plain files"},
    {"a staged file of 20 GB (sparse) that the journal says has 10 bytes", [](Books& b) {
       WriteSparse(b.books + "/.HOME1.DAT.qf-999999999-1", off_t{20} << 30);
       return With(b, [](platform::Journal& j) { j.files[0].content = SumOf("1\r\nnew\r\nxx"); });
     }, "its new copy of HOME1.DAT does not match the journal"},
    {"a journal of 200 MB (sparse)", [](Books& b) {
       WriteSparse(b.books + "/.HOME.QFN.qf-journal", off_t{200} << 20);
       return std::string();
     }, "it is not a journal of this program, or it is damaged"},
    {"a pipe as the journal", [](Books& b) {
       EXPECT_EQ(::mkfifo((b.books + "/.HOME.QFN.qf-journal").c_str(), 0600), 0);
       return std::string();
     }, "it is a pipe, not a journal of this program"},
    {"a target spelled as neither of two files that differ only in case", [](Books& b) {
       WriteBytes(b.books + "/home1.dat", "0\r\n");
       WriteBytes(b.books + "/.Home1.dat.qf-999999999-6", "1\r\nnew\r\n");
       return With(b, [](platform::Journal& j) { j.files[0] = Line(".Home1.dat.qf-999999999-6", "Home1.dat", "1\r\nnew\r\n"); });
     }, "it cannot be told which file Home1.dat is"},
    {"a staged file with a second name", [](Books& b) {
       fs::create_hard_link(b.books + "/.HOME1.DAT.qf-999999999-1", b.outside + "/jan.copy");
       return platform::FormatJournal(b.Interrupted());
     }, "its new copy of HOME1.DAT is not a plain file"},
    {"a target named twice, in another case", [](Books& b) {
       WriteBytes(b.books + "/.HOME1.DAT.qf-999999999-6", "1\r\nother\r\n");
       return With(b, [](platform::Journal& j) { j.files.push_back(Line(".HOME1.DAT.qf-999999999-6", "home1.dat", "1\r\nother\r\n")); });
     }, "it names home1.dat twice"},
    {"a staged file of the right size with other bytes", [](Books& b) {
       WriteBytes(b.books + "/.HOME1.DAT.qf-999999999-1", "1\r\nnow\r\n");
       return platform::FormatJournal(b.Interrupted());
     }, "its new copy of HOME1.DAT does not match the journal"},
    {"a staged file missing, its target the new one's size with other bytes", [](Books& b) {
       fs::remove(b.books + "/.HOME1.DAT.qf-999999999-1");
       WriteBytes(b.books + "/HOME1.DAT", "1\r\nnow\r\n");
       return platform::FormatJournal(b.Interrupted());
     }, "its new copy of HOME1.DAT is missing, and HOME1.DAT is not the new file"},
    {"a staged name too long to look up", [](Books& b) {
       return With(b, [](platform::Journal& j) { j.files[0].staged = ".HOME1.DAT.qf-999999999-" + std::string(300, '1'); });
     }, "its new copy of HOME1.DAT cannot be examined"},
    // Every line it kept is in place, but a staged file of the account's
    // that it does not name may be the rest of it.
    {"no end, its files in place, another staged file of the account's", [](Books& b) {
       fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.books + "/HOME1.DAT");
       fs::rename(b.books + "/.HOME.QFN.qf-999999999-2", b.books + "/HOME.QFN");
       WriteBytes(b.books + "/.HOME2.DAT.qf-999999999-3", "feb\r\n");
       std::string text = platform::FormatJournal(b.Interrupted());
       return text.substr(0, text.rfind("end "));
     }, "it is cut short, and some of its files were already replaced"},
};

TEST(FileSetRecovery, AHostileOrDamagedJournalIsRefusedWholeAndChangesNoFile) {
  for (const Hostile& c : kHostile) {
    Books b;
    const std::string journal = c.journal(b);
    if (!journal.empty()) b.WriteJournal(journal);
    const auto before = Tree(b.root.Path());
    const RecoveryResult result = RecoverAccountFiles(b.Account().c_str());
    EXPECT_EQ(result.Outcome, Recovery::Refused) << c.what;
    EXPECT_EQ(Tree(b.root.Path()), before) << c.what;
    EXPECT_NE(result.Reason.find(c.reason), std::string::npos) << c.what << ": " << result.Reason;
    EXPECT_EQ(result.Journal, b.books + "/.HOME.QFN.qf-journal") << c.what;
    // Opening the account says so and goes no further.
    platform::test::ScriptedUser user;
    user.AnswerEveryOtherBox(IDOK);
    EXPECT_FALSE(FinishInterruptedWork(nullptr, b.Account().c_str())) << c.what;
    ASSERT_EQ(user.Boxes().size(), 1u) << c.what;
    EXPECT_NE(user.Boxes()[0].find("The journal " + b.books + "/.HOME.QFN.qf-journal"), std::string::npos)
        << user.Boxes()[0];
    EXPECT_NE(user.Boxes()[0].find("It was left as it is, and no file was changed."), std::string::npos)
        << user.Boxes()[0];
    EXPECT_EQ(Tree(b.root.Path()), before) << c.what;
  }
}

// A device in the journal's place is named as one, and never opened (a
// tape or a terminal would act on an open).
TEST(FileSetRecovery, ADeviceAsTheJournalIsNamedAsOne) {
  Books b;
  const std::string journal = b.books + "/.HOME.QFN.qf-journal";
  if (::mknod(journal.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "a device node cannot be made here: " << std::strerror(errno);
  platform::fault::Reset();
  const RecoveryResult result = RecoverAccountFiles(b.Account().c_str());
  EXPECT_EQ(platform::fault::CallsMade(platform::calls::Kind::Read), 0);
  platform::fault::Reset();
  EXPECT_EQ(result.Outcome, Recovery::Refused);
  EXPECT_EQ(result.Reason, "it is a device, not a journal of this program");
}

TEST(FileSetRecovery, AJournalWhoseFilesAreAllInPlaceCompletesWithoutRenaming) {
  Books b;
  b.WriteJournal(platform::FormatJournal(b.Interrupted()));
  // These two renames stand in for the commit's own, leaving only the journal behind. Recovery can
  // tell the work is done because each target's contents match the recorded sum.
  fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.books + "/HOME1.DAT");
  fs::rename(b.books + "/.HOME.QFN.qf-999999999-2", b.books + "/HOME.QFN");
  platform::fault::Reset();
  EXPECT_EQ(RecoverAccountFiles(b.Account().c_str()).Outcome, Recovery::Completed);
  EXPECT_EQ(platform::fault::CallsMade(platform::calls::Kind::Rename), 0);
  EXPECT_EQ(Listing(b.books), "HOME.QFN\nHOME1.DAT\nHOME2.DAT\n");
}

// A journal whose work is done but that cannot be removed is not reported
// again at every start.
TEST(FileSetRecovery, AFinishedJournalThatCannotBeRemovedIsNotReportedAgain) {
  Books b;
  b.WriteJournal(platform::FormatJournal(b.Interrupted()));
  fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.books + "/HOME1.DAT");
  fs::rename(b.books + "/.HOME.QFN.qf-999999999-2", b.books + "/HOME.QFN");
  platform::fault::Reset();
  // The last argument of 0 makes every removal from the first one on fail, so trying again does
  // not help.
  platform::fault::FailNth(platform::calls::Kind::Unlink, 1, EROFS, 0);
  const RecoveryResult result = RecoverAccountFiles(b.Account().c_str());
  platform::fault::Reset();
  // The files are in the same state as in the test before, which reports Completed; the journal
  // that stays behind makes the difference.
  EXPECT_EQ(result.Outcome, Recovery::Nothing);
  EXPECT_TRUE(fs::exists(b.books + "/.HOME.QFN.qf-journal"));
  EXPECT_EQ(ReadBytes(b.books + "/HOME1.DAT"), "1\r\nnew\r\n");
}

// A month kept elsewhere through a link is saved through it, but its Save
// interrupted is not completed: recovery follows no link. The journal is
// refused, naming the link, and the link, the file it names and the staged
// file beside that are left as they are.
TEST(FileSetRecovery, AJournalWhoseTargetIsALinkIsRefusedNamingTheLink) {
  Books b;
  fs::remove(b.books + "/HOME1.DAT");
  WriteBytes(b.outside + "/jan.dat", "0\r\n");
  fs::create_symlink("../outside/jan.dat", b.books + "/HOME1.DAT");
  fs::rename(b.books + "/.HOME1.DAT.qf-999999999-1", b.outside + "/.jan.dat.qf-999999999-1");
  platform::Journal j = b.Interrupted();
  j.files[0].staged = ".jan.dat.qf-999999999-1";
  b.WriteJournal(platform::FormatJournal(j));
  const auto before = Tree(b.root.Path());
  const RecoveryResult result = RecoverAccountFiles(b.Account().c_str());
  EXPECT_EQ(result.Outcome, Recovery::Refused);
  EXPECT_EQ(result.Reason, b.books + "/HOME1.DAT is a symbolic link, and recovery replaces only the account's own "
                                     "plain files");
  EXPECT_EQ(Tree(b.root.Path()), before);
}

// A crash, then the folder copied (to a stick) or moved (a renamed home):
// recovery in the new place completes there and nowhere else.
TEST(FileSetRecovery, AFolderCopiedOrMovedAfterACrashCompletesInItsNewPlace) {
  for (const bool copy : {true, false}) {
    Books b;
    b.WriteJournal(platform::FormatJournal(b.Interrupted()));
    const std::string moved = b.root / "stick";
    const auto original = Tree(b.books);
    if (copy) {
      // Without copy_symlinks the copy would follow links and put files in their place.
      fs::copy(b.books, moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    } else {
      fs::rename(b.books, moved);
    }
    // The journal holds bare names with no folder, so they are looked up beside the journal,
    // wherever that now is.
    EXPECT_EQ(RecoverAccountFiles((moved + "/HOME.QFN").c_str()).Outcome, Recovery::Completed) << copy;
    EXPECT_EQ(Listing(moved), "HOME.QFN\nHOME1.DAT\nHOME2.DAT\n") << copy;
    EXPECT_EQ(ReadBytes(moved + "/HOME1.DAT"), "1\r\nnew\r\n") << copy;
    EXPECT_EQ(ReadBytes(moved + "/HOME.QFN"), "new account\r\n") << copy;
    if (copy) {
      EXPECT_EQ(Tree(b.books), original) << "the original folder is untouched";
    }
  }
}

// Another spelling of the folder (a link to it, "..") is the same folder:
// the stale clean-up of another account never takes HOME's staged files.
TEST(FileSetRecovery, AnotherSpellingOfTheFolderKeepsTheJournalsStagedFiles) {
  Books b;
  b.WriteJournal(platform::FormatJournal(b.Interrupted()));
  // BIZ has no journal, so recovering it does nothing but the clean-up, here reached through two
  // other paths to the same folder.
  WriteBytes(b.books + "/BIZ.QFN", "biz\r\n");
  fs::create_symlink(b.books, b.root / "link");
  RecoverAccountFiles((b.root / "link/BIZ.QFN").c_str());
  RecoverAccountFiles((b.outside + "/../books/BIZ.QFN").c_str());
  // An account whose names meet HOME's without regard to case: HOME's
  // journal still needs them, told by device and inode.
  WriteBytes(b.books + "/home.qfn", "other\r\n");
  RecoverAccountFiles((b.root / "link/home.qfn").c_str());
  EXPECT_TRUE(fs::exists(b.books + "/.HOME1.DAT.qf-999999999-1"));
  // Completing needs both staged files with their right contents, so this also shows that none of
  // the three clean-ups above took the account file's.
  EXPECT_EQ(RecoverAccountFiles((b.root / "link/HOME.QFN").c_str()).Outcome, Recovery::Completed);
  EXPECT_EQ(ReadBytes(b.books + "/HOME1.DAT"), "1\r\nnew\r\n");
}

}  // namespace
