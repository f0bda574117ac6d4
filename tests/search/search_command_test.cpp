// Search (command 135) end to end: the Search Parameters dialog, the pass
// over the month files and each match in its view, on a small account.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/qf_app.h"
#include "data/check_list.h"
#include "data/open_account_state.h"
#include "tests/search/account_fixture.h"

namespace {

using namespace platform::test;
using fixture::Entry;

// The entries sit on the edges that the cases below probe. The amounts 9.99, 10.00, 10.50 and
// 10.51 lie on and just outside the bounds 10 to 10.5, while Smith, S and Mr Smith tell a prefix
// match from a name that is too short and from a match inside the name. Changing an entry can
// empty a case of its point even if the test still passes.
std::map<int, std::vector<Entry>> SearchYear() {
  // This number equals the default upper bound 9999, so the Defaults case also shows that the
  // bound is inclusive.
  return {{0, {{"9999", "12/30/25", "Payroll", "50.00", "december", false}}},
          {2,
           {{"201", "2/1/26", "Anytown Hardware", "10.00", "nails", false},
            {"202", "2/2/26", "S", "10.50", "misc", false},
            {"203", "2/3/26", "Smithers", "9.99", "tools", false},
            {"204", "2/4/26", "Ace", "10.51", "glue", false}}},
          {3,
           {{"101", "3/1/26", "Smith", "100.00", "rent", false},
            {"102", "3/5/26", "SMALL CO", "150.00", "parts", false},
            {"103", "3/9/26", "Mr Smith", "30.00", "lunch", true}}},
          {12, {{"1201", "12/1/26", "Ann", "12.00", "gift", false}}}};
}

class SearchCommand : public ::testing::Test {
 protected:
  // The months in missing are left without a file. A failed ASSERT returns from this helper only,
  // so the calling test still runs on.
  void OpenAccount(const std::set<int>& missing = {}) {
    const std::string path = fixture::WriteAccount(dir, "home", "80000", SearchYear(), missing);
    app = std::make_unique<QFApp>();
    ASSERT_TRUE(app->Initialize());
    fixture::QueueOpen(user, path);
    ASSERT_TRUE(ChooseMenu(105));
    ASSERT_TRUE(AccountOpen);
  }
  // Queues n match views that note the number shown and go on with Next
  // (or stop with Cancel at the last one when stopAtLast).
  void QueueMatches(std::size_t n, bool stopAtLast = false) {
    // With n = 2 and stopAtLast the first view presses 119 and the second presses 2. With n = 0
    // nothing is queued, so the script has no view to answer.
    for (std::size_t i = 0; i < n; ++i) {
      const bool stop = stopAtLast && i + 1 == n;
      // This look runs while the command shows its view, not when it is queued, so shown stays
      // empty until the search runs.
      user.InDialog(110, {Look([this](const DialogView& v) {
                            shown.push_back(v.Text(108));
                            cancelledBox.push_back(v.Checked(115));
                            EXPECT_FALSE(v.Enabled(1));
                          }),
                          Press(stop ? 2 : 119)});
    }
  }

  TempDir dir;
  ScriptedUser user;
  // Declared after dir and user and so destroyed before them: the application goes while its
  // script and its files still exist.
  std::unique_ptr<QFApp> app;
  std::vector<std::string> shown;
  std::vector<bool> cancelledBox;
};

struct SearchCase {
  const char* name;
  std::vector<std::pair<int, std::string>> typed;  // control, text replacing the default
  std::vector<std::string> numbers;                // the matches shown, in order
};

class SearchCases : public SearchCommand, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCases, ShowsTheMatchesInMonthAndFileOrder) {
  OpenAccount();
  std::vector<DialogStep> steps;
  for (const auto& [id, text] : GetParam().typed) {
    // The field opens holding its default, so it is emptied before typing. An empty text in the
    // case leaves it empty, which is how blank From fields are tried.
    steps.push_back(ClearText(id));
    if (!text.empty()) steps.push_back(Type(id, text));
  }
  steps.push_back(Press(1));
  user.InDialog(150, steps);
  QueueMatches(GetParam().numbers.size());
  ChooseMenu(135);
  EXPECT_EQ(shown, GetParam().numbers);
  // A search that finds too few matches leaves queued views unused, and this catches it.
  EXPECT_TRUE(user.Done());
  EXPECT_FALSE(CursorIsWait());
  EXPECT_TRUE(user.Boxes().empty());
}

// The payee sm finds Smithers, Smith and SMALL CO but neither S nor Mr Smith, so the match is a
// prefix match that ignores case. Capital ANY, the default, lets every entry through, while any in
// small letters is an ordinary prefix and finds only Anytown Hardware. The bounds are inclusive:
// 10 to 10.5 takes 10.00 and 10.50 and leaves 9.99 and 10.51.
INSTANTIATE_TEST_SUITE_P(
    Parameters, SearchCases,
    ::testing::Values(
        SearchCase{"Defaults", {}, {"9999", "201", "202", "203", "204", "101", "102", "103", "1201"}},
        SearchCase{"PayeePrefix", {{112, "sm"}}, {"203", "101", "102"}},
        SearchCase{"LowerCaseAnyIsAPattern", {{112, "any"}}, {"201"}},
        SearchCase{"MemoPrefix", {{114, "Re"}}, {"101"}},
        SearchCase{"AmountBounds", {{108, "10"}, {110, "10.5"}}, {"201", "202"}},
        SearchCase{"OneMonth", {{100, "3"}, {102, "3"}}, {"101", "102", "103"}},
        SearchCase{"NumberBounds", {{104, "102"}, {106, "103"}}, {"102", "103"}},
        SearchCase{"EmptyFromFieldsCountAsZero", {{100, ""}, {104, ""}, {112, "Ann"}}, {"1201"}},
        SearchCase{"NothingMatches", {{112, "Zebra"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchCommand, OpensWithTheDefaultsAndShowsTheCancelledMark) {
  OpenAccount();
  user.InDialog(150, {Look([](const DialogView& v) {
                        EXPECT_EQ(v.caption, "Search Parameters");
                        const std::pair<int, const char*> defaults[] = {{100, "0"},        {102, "12"},
                                                                         {104, "0"},        {106, "9999"},
                                                                         {108, "00000.00"}, {110, "99999.99"},
                                                                         {112, "ANY"},      {114, "ANY"}};
                        for (const auto& [id, text] : defaults) EXPECT_EQ(v.Text(id), text) << id;
                      }),
                      ClearText(100), Type(100, "3"), ClearText(102), Type(102, "3"), Press(1)});
  QueueMatches(3);
  ChooseMenu(135);
  // The marks follow the order of the views: 101 and 102 are not cancelled, 103 is.
  EXPECT_EQ(cancelledBox, (std::vector<bool>{false, false, true}));
  // The last match stays in the check entry record.
  EXPECT_STREQ(CheckEntryData.Number, "103");
  EXPECT_STREQ(CheckEntryData.Payee, "Mr Smith");
  EXPECT_STREQ(CheckEntryData.NameLine, "Jane Doe");
}

TEST_F(SearchCommand, CancelOnAMatchEndsTheSearchAndClosesTheDialog) {
  OpenAccount();
  user.InDialog(150, {Press(1)});
  // Nine entries match the defaults, so stopping after the second can only come from its Cancel.
  QueueMatches(2, /*stopAtLast=*/true);
  ChooseMenu(135);
  EXPECT_EQ(shown, (std::vector<std::string>{"9999", "201"}));
  EXPECT_TRUE(user.Done());
}

TEST_F(SearchCommand, RefusedParametersKeepTheDialogOpen) {
  OpenAccount();
  // Months 5 to 4 run backwards, so the first press of 1 brings the box. The look then finds the
  // typed 5 still in its field, and pressing 2 leaves the dialog.
  user.InDialog(150, {ClearText(100), Type(100, "5"), ClearText(102), Type(102, "4"), Press(1),
                      Look([](const DialogView& v) { EXPECT_EQ(v.Text(100), "5"); }), Press(2)})
      .ExpectBox("Parameters no Good!", "Error", IDOK);
  ChooseMenu(135);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(user.Done());
}

TEST_F(SearchCommand, AMissingMonthFileIsReportedOnceAndTheOthersAreSearched) {
  OpenAccount({2});
  user.InDialog(150, {Press(1)});
  QueueMatches(1);  // month 0, then February's file is missing
  user.ExpectBox("File open error!", "Error", IDOK);
  QueueMatches(4);
  ChooseMenu(135);
  EXPECT_EQ(shown, (std::vector<std::string>{"9999", "101", "102", "103", "1201"}));
  ASSERT_EQ(user.Boxes().size(), 1u);
  for (const ShownItem& item : user.Shown) {
    if (item.kind == ShownItem::MessageBox) {
      EXPECT_EQ(item.style, MB_ICONEXCLAMATION);
    }
  }
}

TEST_F(SearchCommand, AnUnsavedEntryIsSavedFirstAndFound) {
  OpenAccount();
  auto* check = new CheckRec{"150", "1/9/26", "Newco", "7.00", "", false, nullptr};
  AppendCheck(check);
  // The flag marks the open month as changed; without it the search would have no reason to save
  // the appended entry before reading the files.
  MonthSaved = false;
  user.InDialog(150, {ClearText(112), Type(112, "new"), Press(1)});
  QueueMatches(1);
  ChooseMenu(135);
  EXPECT_EQ(shown, (std::vector<std::string>{"150"}));
  EXPECT_TRUE(MonthSaved);
  // SearchYear gives month 1 no entries, so its saved file holds the new one alone.
  EXPECT_EQ(ReadFileBytes(dir.File("home1.DAT")), fixture::MonthBytes({{"150", "1/9/26", "Newco", "7.00", "", false}}));
}

TEST_F(SearchCommand, AFailedSaveStopsTheSearchWithItsExchangedMessage) {
  OpenAccount();
  MonthSaved = false;
  // The folder does not exist, so the save must fail. The box then carries Error as its text and
  // the message as its caption, the reverse of the other boxes here.
  std::strcpy(MonthPath, "/nonexistent-dir/home1.dat");
  user.InDialog(150, {Press(1)}).ExpectBox("Error", "File save error!", IDOK);
  ChooseMenu(135);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(user.Done());
}

}  // namespace
