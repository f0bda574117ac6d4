// New Account (command 100) end to end: the dialog, the account file's
// bytes, the thirteen empty months, the refusals and the existing-file
// question.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/open_account_state.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;

struct Entries {
  std::string name = "Jane Doe", street = "1 Main St", city = "Springfield", state = "IL", zip = "62701",
              balance = "250", file = "HOME";
};

std::vector<DialogStep> TypeEntries(const Entries& e) {
  const std::pair<int, const std::string*> fields[] = {{101, &e.name}, {104, &e.street}, {107, &e.city},
                                                        {109, &e.state}, {111, &e.zip},    {113, &e.balance},
                                                        {115, &e.file}};
  std::vector<DialogStep> steps;
  for (const auto& [id, text] : fields) {
    steps.push_back(ClearText(id));
    if (!text->empty()) steps.push_back(Type(id, *text));
  }
  return steps;
}

class NewAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
  }
  // Types the entries, presses OK (117) and then runs the given steps.
  void Run(const Entries& e, std::vector<DialogStep> after = {}) {
    std::vector<DialogStep> steps = TypeEntries(e);
    steps.push_back(Press(117));
    for (DialogStep& s : after) steps.push_back(std::move(s));
    user.InDialog(130, steps);
  }
  std::string Account(const std::string& name = "HOME.qfn") { return ReadFileBytes(dir.File(name)); }

  TempDir dir;
  ScriptedUser user;
  std::unique_ptr<QFApp> app;
};

TEST_F(NewAccount, WritesTheAccountFileAndThirteenEmptyMonths) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"250", "250.00"}, {"250.", "250.00"}, {"250.5", "250.50"}, {"250.55", "250.55"},
               {".", ".00"},      {"1.234", "1.234.00"}, {"5", "5.00"}};
  for (const auto& c : cases) {
    Entries e;
    e.balance = c.typed;
    std::filesystem::remove(dir.File("HOME.qfn"));
    Run(e);
    user.ExpectBox("New Account Files Created", "Files Created", IDOK);
    ASSERT_TRUE(ChooseMenu(100));
    EXPECT_TRUE(user.Done()) << c.typed;
    EXPECT_EQ(Account(), std::string("Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n") + c.written + "\r\n")
        << c.typed;
    for (const std::string& month : fixture::MonthFiles(dir, "HOME")) EXPECT_EQ(month, "0\r\n");
  }
  EXPECT_STREQ(AccountBase, "HOME");
  EXPECT_STREQ(NewAccountData.StartBalance, "5");  // the record keeps the text as typed
  EXPECT_FALSE(AccountOpen);
}

TEST_F(NewAccount, EnterInTheFileNameFieldCreatesTheAccount) {
  std::vector<DialogStep> steps = TypeEntries(Entries{});
  steps.push_back(PressEnter());
  user.InDialog(130, steps).ExpectBox("New Account Files Created", "Files Created", IDOK);
  ChooseMenu(100);
  EXPECT_EQ(user.Shown.back().style, MB_OK | MB_ICONINFORMATION);
  EXPECT_FALSE(Account().empty());
}

TEST_F(NewAccount, IncompleteEntriesAreRefusedAndNothingIsWritten) {
  const struct {
    const char* what;
    std::function<void(Entries&)> change;
  } cases[] = {
      {"no name", [](Entries& e) { e.name.clear(); }},     {"no zip", [](Entries& e) { e.zip.clear(); }},
      {"no file name", [](Entries& e) { e.file.clear(); }}, {"no balance", [](Entries& e) { e.balance.clear(); }},
      {"sign", [](Entries& e) { e.balance = "-5"; }},       {"comma", [](Entries& e) { e.balance = "5,00"; }},
      {"dollar", [](Entries& e) { e.balance = "$5"; }},     {"blank", [](Entries& e) { e.balance = "5 0"; }},
  };
  for (const auto& c : cases) {
    Entries e;
    c.change(e);
    Run(e, {Press(2)});
    user.ExpectBox("New Account Information Incomplete", "Entry Error", IDOK);
    ChooseMenu(100);
    EXPECT_TRUE(user.Done()) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.what;
  }
}

TEST_F(NewAccount, TheDialogOpensWithTheEntriesOfTheLastOk) {
  Entries refused;
  refused.balance = "-5";
  Run(refused, {Press(2)});
  user.ExpectBox("New Account Information Incomplete", "Entry Error", IDOK);
  ChooseMenu(100);
  // Typed and cancelled without OK: not kept.
  user.InDialog(130, {Look([](const DialogView& v) {
                        EXPECT_EQ(v.Text(113), "-5");
                        EXPECT_EQ(v.Text(101), "Jane Doe");
                      }),
                      ClearText(101), Type(101, "Someone Else"), Press(2)});
  ChooseMenu(100);
  user.InDialog(130, {Look([](const DialogView& v) { EXPECT_EQ(v.Text(101), "Jane Doe"); }), Press(2)});
  ChooseMenu(100);
}

TEST_F(NewAccount, AnExistingAccountIsReplacedOnlyAfterYes) {
  const std::string old = fixture::WriteAccount(dir, "HOME", "12345", fixture::ExampleYear());
  const std::vector<std::string> oldMonths = fixture::MonthFiles(dir, "HOME");
  const std::string oldAccount = ReadFileBytes(old);

  Run(Entries{}, {Press(2)});
  user.ExpectBox("File already Exists!  Delete?", "Warning", IDNO).ExpectBox("File Open Error", "Message", IDOK);
  ChooseMenu(100);
  EXPECT_EQ(ReadFileBytes(old), oldAccount);
  EXPECT_EQ(fixture::MonthFiles(dir, "HOME"), oldMonths);

  Run(Entries{});
  user.ExpectBox("File already Exists!  Delete?", "Warning", IDYES)
      .ExpectBox("New Account Files Created", "Files Created", IDOK);
  ChooseMenu(100);
  EXPECT_EQ(ReadFileBytes(old), "Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n250.00\r\n");
  for (const std::string& month : fixture::MonthFiles(dir, "HOME")) EXPECT_EQ(month, "0\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 15);  // no second file; 15th: the balance record
}

TEST_F(NewAccount, AFileNameTheFileSystemRefusesTakesTheFailurePath) {
  Entries e;
  e.file = "no/x";
  Run(e, {Press(2)});
  user.ExpectBox("File Open Error", "Message", IDOK);
  ChooseMenu(100);
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The longest third line (20 + 1 + 10 + 1 + 10) is cut to what opening the
// account reads back, so that opening and saving keep it as written.
TEST_F(NewAccount, ALongAddressLineSurvivesOpeningAndSaving) {
  Entries e;
  e.city = std::string(20, 'C');
  e.state = std::string(10, 'S');
  e.zip = "1234567890";
  Run(e);
  user.ExpectBox("New Account Files Created", "Files Created", IDOK);
  ChooseMenu(100);
  const std::string third = std::string(20, 'C') + " " + std::string(10, 'S') + " 123456789";
  ASSERT_EQ(Account(), "Jane Doe\r\n1 Main St\r\n" + third + "\r\n250.00\r\n");

  fixture::QueueOpen(user, dir.File("home.qfn"));
  ASSERT_TRUE(ChooseMenu(105));
  EXPECT_STREQ(CityLine, third.c_str());
  user.ExpectBox("File Saved", "Message", IDOK);
  PressCtrl('S');
  EXPECT_EQ(Account(), "Jane Doe\r\n1 Main St\r\n" + third + "\r\n25000\r\n");
}

}  // namespace

namespace {

// A letter typed while a button has the focus is the mnemonic of the
// control it marks, as with Alt: with OK focused, z goes to Zip (the edit
// after "&Zip:"), Shift+N to the control after "&Name:" (the street, as
// the template orders them, and as Alt+N goes); a letter no control marks leaves the
// focus on OK; in an edit the letter is typed.
TEST_F(NewAccount, ALetterOnAFocusedButtonIsAMnemonic) {
  auto onOk = [] { return std::vector<DialogStep>{Type(115, ""), PressKey(9)}; };
  auto focused = [](int id) {
    return Look([id](const DialogView& v) { EXPECT_TRUE(v.Focused(id)) << id; });
  };
  std::vector<DialogStep> steps = onOk();
  for (DialogStep step : {focused(117), PressKey('z'), focused(111), PressKey('7')}) steps.push_back(step);
  for (DialogStep step : onOk()) steps.push_back(step);
  for (DialogStep step : {PressKey('N'), focused(104)}) steps.push_back(step);
  for (DialogStep step : onOk()) steps.push_back(step);
  for (DialogStep step : {PressKey('q'), focused(117), PressArrow(ArrowKey::Right), PressKey('b'), focused(113)})
    steps.push_back(step);
  steps.push_back(Look([](const DialogView& v) {
    EXPECT_EQ(v.Text(111), "7");  // typed into Zip once it had the focus
    EXPECT_EQ(v.Text(113), "");  // b moved to Balance, typed nothing
  }));
  steps.push_back(Press(2));
  user.InDialog(130, steps);
  ChooseMenu(100);
  EXPECT_TRUE(user.Done());
}

}  // namespace
