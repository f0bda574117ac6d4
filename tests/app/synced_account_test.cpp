// An account a sync tool changed, as the user meets it at Open and at New
// Month: the conflict copies offered and taken in, a torn set's balance.
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "data/month_file.h"
#include "platform/file_open_mark.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

namespace fs = std::filesystem;

// A Syncthing conflict name: the tag stands between home1 and .dat, so the month's own name is
// split around it.
const std::string Copy = "home1.sync-conflict-20270104-193453-V3UKCYT.dat";
// One check of 20.00 taken from the account's 250.00 gives the 230.00 offered.
const std::string CopyQuestion =
    "A sync tool left copies of the files of home.qfn beside them:\n\n" + Copy +
    ": 1 entry that January lacks:\n    0107  1/25/92  Gas Co  20.00\n\nTake these entries into their months and set "
    "the balance to 230.00, the balance the entries give? The copies are then moved to the folder \"home conflict "
    "copies\" beside the account. No leaves everything as it is.";

std::vector<Entry> JanuaryWithGas() {
  std::vector<Entry> entries = January();
  // January's six entries and a seventh at the end, so a file of these also serves as the exact
  // result of taking the copy in.
  entries.push_back({"0107", "1/25/92", "Gas Co", "20.00", "", false});
  return entries;
}

// The order of the script is the order required: file, question, then the month dialog. The
// question thus comes before a month is chosen, and Done confirms that all three were shown.
void OpenAnswering(Session& s, const std::string& question, const char* title, int answer) {
  s.user.ChooseFile(s.File("home.qfn"))
      .ExpectBox(question, title, answer)
      .InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_TRUE(s.user.Done());
}

TEST(SyncedAccount, YesTakesACopysEntriesInAndPutsTheCopyAway) {
  Session s;
  WriteFileBytes(s.File(Copy), MonthBytes(JanuaryWithGas()));
  OpenAnswering(s, CopyQuestion, "Conflict Copies", IDYES);
  EXPECT_EQ(CheckCount, 7);
  EXPECT_EQ(Balance, 23000);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $230.00");
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(JanuaryWithGas()));
  EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes("23000"));
  EXPECT_FALSE(fs::exists(s.File(Copy)));
  EXPECT_EQ(ReadFileBytes(s.File("home conflict copies/" + Copy)), MonthBytes(JanuaryWithGas()));
}

TEST(SyncedAccount, NoChangesNothingAndAsksAgainAtTheNextOpen) {
  Session s;
  WriteFileBytes(s.File(Copy), MonthBytes(JanuaryWithGas()));
  OpenAnswering(s, CopyQuestion, "Conflict Copies", IDNO);
  EXPECT_EQ(Balance, 25000);
  EXPECT_EQ(s.Bytes("home1.dat"), MonthBytes(January()));
  EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes("25000"));
  EXPECT_TRUE(fs::exists(s.File(Copy)));
  ASSERT_TRUE(ChooseMenu(107));
  OpenAnswering(s, CopyQuestion, "Conflict Copies", IDNO);
}

TEST(SyncedAccount, ACopyThatIsNoMonthIsNamedAndLeft) {
  Session s;
  // A different style of conflict name, with spaces and brackets. Bytes that do not parse leave
  // nothing to take in, so the box is answered with OK, not Yes or No, and the balance stays.
  WriteFileBytes(s.File("home1 (conflicted copy 2027-01-04 193453).dat"), "garbage");
  OpenAnswering(s,
                "A sync tool left copies of the files of home.qfn beside them:\n\nhome1 (conflicted copy 2027-01-04 "
                "193453).dat: cannot be read as a month file; it is left as it is.\n",
                "Conflict Copies", IDOK);
  EXPECT_TRUE(fs::exists(s.File("home1 (conflicted copy 2027-01-04 193453).dat")));
  EXPECT_EQ(Balance, 25000);
}

// A save writes the record; the sync tool then brings the other machine's
// January, with one more check, and not its account file.
void TearJanuary(Session& s) {
  s.Open();
  // The save must come before the overwrite: it leaves the record that home1.dat later disagrees
  // with. home.qfn is not touched afterwards, so it still says 250.00 while the entries add up to
  // 230.00.
  ASSERT_TRUE(SaveMonthAndAccount(MonthPath, MonthHandle));
  ASSERT_TRUE(ChooseMenu(107));
  WriteFileBytes(s.File("home1.dat"), MonthBytes(JanuaryWithGas()));
}

const std::string TornQuestion =
    "The files of home.qfn were not all written by the same save: home1.dat changed since (a sync tool may have "
    "brought them from another machine, or they were edited). The balance is 250.00; the entries in the month files "
    "give 230.00.\n\nSet the balance to 230.00, the balance the entries give? No leaves the balance as it is.";

TEST(SyncedAccount, ATornSetIsOfferedTheBalanceOfItsEntries) {
  for (int answer : {IDYES, IDNO}) {
    Session s;
    TearJanuary(s);
    OpenAnswering(s, TornQuestion, "Balance", answer);
    const std::int32_t expected = answer == IDYES ? 23000 : 25000;
    EXPECT_EQ(Balance, expected);
    EXPECT_EQ(s.Bytes("home.qfn"), AccountBytes(std::to_string(expected)));
    // Closing and opening again shows whether the answer settled the matter: Yes makes balance and
    // entries agree, No leaves them 20.00 apart and the question returns.
    ASSERT_TRUE(ChooseMenu(107));
    if (answer == IDYES) {
      s.Open();  // nothing more to ask
    } else {
      OpenAnswering(s, TornQuestion, "Balance", IDNO);
    }
  }
}

TEST(SyncedAccount, NewMonthOffersThatMonthsCopiesAndShowsWhatWasTakenIn) {
  Session s;
  // Opened before the copy is written, so the offer can come only from New Month.
  s.Open();
  const std::string copy = "home2 (Ann's conflicted copy 2027-01-04).dat";
  // The entry numbered 9999 raises the balance where 0107 lowered it: 250.00 + 12.00 = 262.00.
  WriteFileBytes(s.File(copy), MonthBytes({{"9999", "2/1/92", "Refund", "12.00", "", false}}));
  // Here the month dialog comes first and the question second, since the month chosen decides
  // which copies are offered.
  s.user.InDialog(120, {Tick(MonthButton(2)), Press(IDOK)})
      .ExpectBox("A sync tool left copies of the files of home.qfn beside them:\n\n" + copy +
                     ": 1 entry that February lacks:\n    9999  2/1/92  Refund  12.00\n\nTake these entries into "
                     "their months and set the balance to 262.00, the balance the entries give? The copies are then "
                     "moved to the folder \"home conflict copies\" beside the account. No leaves everything as it is.",
                 "Conflict Copies", IDYES);
  ASSERT_TRUE(ChooseMenu(115));
  EXPECT_TRUE(s.user.Done());
  EXPECT_EQ(CheckCount, 1);
  EXPECT_EQ(s.BalanceShownOnRibbon(), "Balance:  $262.00");
  EXPECT_FALSE(fs::exists(s.File(copy)));
}


// Today at 19:30 in UTC, the zone the test sets.
std::int64_t TodayAt1930() {
  const std::time_t now = std::time(nullptr);
  std::tm at{};
  gmtime_r(&now, &at);
  // Only the time of day is replaced. The date stays today's, so the mark is shown as a bare
  // 19:30; the moment may lie ahead if the test runs earlier in the day.
  at.tm_hour = 19;
  at.tm_min = 30;
  at.tm_sec = 0;
  return static_cast<std::int64_t>(timegm(&at));
}

class OpenMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // An unset TZ and an empty one are different states, so nullopt marks the first, and TearDown
    // then unsets the variable instead of restoring a value.
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (savedTz_) ::setenv("TZ", savedTz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::optional<std::string> savedTz_;
};

void WriteMark(Session& s, platform::OpenMarkText mark) {
  WriteFileBytes(s.File(".home.qfn.qf-open"), platform::FormatOpenMark(mark));
}

long DeadPid() {
  const pid_t child = ::fork();
  // The child leaves by _exit, which runs none of the test program's exit handlers and flushes
  // none of its buffers. The parent then waits for it, because an unreaped child still holds its
  // process number and could pass for a live process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(OpenMarkTest, AnAccountOpenOnAnotherMachineIsOpenedOnlyAfterYes) {
  for (int answer : {IDNO, IDYES}) {
    Session s;
    // Process 4242 belongs to another machine and cannot be looked up here, so the mark has to
    // count whatever runs under that number locally.
    platform::OpenMarkText other{"ann", "laptop", "another-boot", 4242, TodayAt1930()};
    WriteMark(s, other);
    s.user.ChooseFile(s.File("home.qfn"))
        .ExpectBox("home.qfn is open on laptop since 19:30 by ann. Open it here as well? Entries saved on both "
                   "machines come back as conflict copies, which Quillfen then offers to take in.",
                   "Open", answer);
    // No ends the command, and a month dialog scripted then would be left over and fail Done.
    if (answer == IDYES) s.user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
    ASSERT_TRUE(ChooseMenu(105));
    EXPECT_TRUE(s.user.Done());
    EXPECT_EQ(AccountOpen, answer == IDYES);
    platform::OpenMarkText now;
    ASSERT_TRUE(platform::ParseOpenMark(s.Bytes(".home.qfn.qf-open"), now));
    EXPECT_EQ(now.Host, answer == IDYES ? platform::OwnOpenMark().Host : "laptop") << "No leaves the other's mark";
  }
}

TEST_F(OpenMarkTest, AMarkLeftByACrashHereIsPassedOverAndTheOpenAccountIsMarkedUntilClosed) {
  const platform::OpenMarkText own = platform::OwnOpenMark();
  // Each mark fails on one point only. The first has this host and boot but a dead process; the
  // second has a live process, this one, but a different boot, so its number means nothing any
  // more.
  const std::vector<platform::OpenMarkText> stale = {
      {"ann", own.Host, own.Boot, DeadPid(), TodayAt1930()},          // its process is gone
      {"ann", own.Host, "an-earlier-boot", own.Pid, TodayAt1930()},  // the machine restarted since
  };
  for (const platform::OpenMarkText& mark : stale) {
    Session s;
    WriteMark(s, mark);
    s.Open();  // no question
    EXPECT_TRUE(AccountOpen);
    platform::OpenMarkText now;
    ASSERT_TRUE(platform::ParseOpenMark(s.Bytes(".home.qfn.qf-open"), now));
    EXPECT_EQ(now.Pid, own.Pid);
    EXPECT_EQ(now.User, own.User);
    ASSERT_TRUE(ChooseMenu(107));
    EXPECT_FALSE(fs::exists(s.File(".home.qfn.qf-open")));
  }
}

TEST_F(OpenMarkTest, ALiveProcessOfThisMachineIsNamedAndAnOtherMachinesMarkStaysItsOwn) {
  const platform::OpenMarkText own = platform::OwnOpenMark();
  Session s;
  // The parent process is alive, is not this program, and runs on this host and boot, so the mark
  // holds. Taking off 86400 seconds puts it a day back.
  WriteMark(s, {"bob", own.Host, own.Boot, static_cast<long>(::getppid()), TodayAt1930() - 86400});
  const std::string day = platform::OpenMarkTime(TodayAt1930() - 86400);
  // A bare 19:30 would be 5 characters; 16 leave room for the date as well.
  EXPECT_EQ(day.size(), 16u) << "yesterday is shown with its date: " << day;
  s.user.ChooseFile(s.File("home.qfn"))
      .ExpectBox("home.qfn is open on " + own.Host + " since " + day +
                     " by bob. Open it here as well? Entries saved on both machines come back as conflict copies, "
                     "which Quillfen then offers to take in.",
                 "Open", IDYES)
      .InDialog(120, {Tick(MonthButton(1)), Press(IDOK)});
  ASSERT_TRUE(ChooseMenu(105));
  // The other machine took the mark over while the account was open here:
  // closing does not remove its mark.
  WriteMark(s, {"ann", "laptop", "b", 7, TodayAt1930()});
  ASSERT_TRUE(ChooseMenu(107));
  EXPECT_TRUE(fs::exists(s.File(".home.qfn.qf-open")));
}

}  // namespace
}  // namespace qftest
