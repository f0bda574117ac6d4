// Start-up with an account path on the command line, against choosing the
// same path in Open's file dialog: the same boxes and dialogs in the same
// order, and the same state after, for a good file, a missing one, an
// unreadable one, a directory and a file that is not an account file. Then
// the paths the file dialog itself refuses, and the second copy.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/account_at_start.h"
#include "tests/app/app_session.h"

namespace qftest {
namespace {

// While it lives, this thread reads files as their modes say, even as root:
// the capabilities that override file modes are out of its effective set.
class FileModesApply {
 public:
  FileModesApply() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~FileModesApply() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  FileModesApply(const FileModesApply&) = delete;
  FileModesApply& operator=(const FileModesApply&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

bool Readable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

std::string CurrentDir() { return std::filesystem::current_path().string(); }

// Everything a person could see or the program keeps after the open.
std::string StateAfter(QFWindow& frame) {
  std::ostringstream out;
  HWND reg = frame.RegisterWindow ? frame.RegisterWindow->HWindow : nullptr;
  out << "AccountPath=" << AccountPath << "\nAccountBase=" << AccountBase << "\nMonthPath=" << MonthPath
      << "\nNameLine=" << NameLine << "\nCityLine=" << CityLine << "\nBalance=" << Balance
      << "\nCheckCount=" << CheckCount << "\nMonthNumber=" << MonthNumber << "\nAccountOpen=" << AccountOpen
      << "\nRegisterExists=" << RegisterExists << "\nregister=" << (reg ? WindowTitle(reg) : "(none)")
      << "\nframe=" << WindowTitle(frame.HWindow)
      << "\nOpen grayed=" << ((GetMenuState(MainMenu, 105, MF_BYCOMMAND) & MF_GRAYED) != 0)
      << "\nEnter grayed=" << ((GetMenuState(MainMenu, 130, MF_BYCOMMAND) & MF_GRAYED) != 0)
      << "\nribbon=" << (IsWindowEnabled(GetDlgItem(frame.Ribbon->HWindow, 100)) != 0)
      << "\ncurrent directory=" << CurrentDir() << "\n";
  return out.str();
}

// The boxes and dialogs shown, in order, without the file dialog.
std::vector<std::string> ShownWithoutFileDialog(const ScriptedUser& user, HWND frame) {
  std::vector<std::string> shown;
  for (const ShownItem& item : user.Shown) {
    if (item.kind == ShownItem::FileDialog) continue;
    std::ostringstream line;
    line << (item.kind == ShownItem::MessageBox ? "box " : "dialog ") << item.resourceId << " \"" << item.text
         << "\" \"" << item.caption << "\" style " << item.style << " owner "
         << (item.owner == frame ? "frame" : item.owner ? "other" : "none") << " result " << item.result;
    for (const auto& [id, text] : item.controls) line << " [" << id << ":" << text << "]";
    shown.push_back(line.str());
  }
  return shown;
}

struct Outcome {
  std::vector<std::string> shown;
  std::string state;
};

using Script = std::function<void(ScriptedUser&)>;

// Closes the frame with nothing to save, as the sessions do.
void CloseFrame(QFApp& app) {
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  if (frame && IsWindow(frame->HWindow)) {
    MonthSaved = true;
    frame->CloseWindow();
  }
}

Outcome ThroughOpen(const std::string& path, const Script& script) {
  ScriptedUser user;
  user.ChooseFile(path);
  script(user);
  QFApp app;
  EXPECT_TRUE(app.Initialize());
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  if (!frame) return {};
  EXPECT_TRUE(ChooseMenu(105));
  Outcome outcome{ShownWithoutFileDialog(user, frame->HWindow), StateAfter(*frame)};
  CloseFrame(app);
  return outcome;
}

Outcome FromCommandLine(const std::string& path, const Script& script) {
  ScriptedUser user;
  script(user);
  QFAppWithAccount app(path);
  EXPECT_TRUE(app.Initialize());
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  if (!frame) return {};
  EXPECT_TRUE(user.Done());
  for (const ShownItem& item : user.Shown) EXPECT_NE(item.kind, ShownItem::FileDialog);
  Outcome outcome{ShownWithoutFileDialog(user, frame->HWindow), StateAfter(*frame)};
  CloseFrame(app);
  return outcome;
}

struct PathCase {
  const char* name;
  // Makes the files in the current (fresh) directory; the path to give.
  std::function<std::string(const TempDir&)> prepare;
  Script script;  // what the person meets once the file is chosen
  bool unreadable = false;
  bool opens = false;
};

void WriteJaneDoe(const TempDir& dir) {
  WriteFileBytes(dir.File("home.qfn"), AccountBytes("25000"));
  WriteFileBytes(dir.File("home1.dat"), MonthBytes(January()));
}

Script PicksJanuary() {
  return [](ScriptedUser& user) { user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK)}); };
}
Script OpenFileErrorBoxes() {
  return [](ScriptedUser& user) {
    user.ExpectBox("Open File Error!", "Error", IDOK).ExpectBox("Account file open error!", "Error", IDOK);
  };
}

const std::vector<PathCase>& PathCases() {
  static const std::vector<PathCase> cases = {
      {"GoodFileAbsoluteInOtherCase",
       [](const TempDir& d) {
         WriteJaneDoe(d);
         return d.Path() + "/HOME.QFN";
       },
       PicksJanuary(), false, true},
      {"GoodFileRelative",
       [](const TempDir& d) {
         WriteJaneDoe(d);
         std::filesystem::create_directory(d.File("sub"));
         std::filesystem::current_path(d.File("sub"));
         return std::string("../home.qfn");
       },
       PicksJanuary(), false, true},
      {"MissingFile",
       [](const TempDir& d) {
         WriteJaneDoe(d);
         return d.File("nothere.qfn");
       },
       OpenFileErrorBoxes()},
      {"UnreadableFile",
       [](const TempDir& d) {
         WriteJaneDoe(d);
         ::chmod(d.File("home.qfn").c_str(), 0);
         return d.File("home.qfn");
       },
       OpenFileErrorBoxes(), true},
      {"DirectoryNamedLikeAnAccount",
       [](const TempDir& d) {
         std::filesystem::create_directory(d.File("home.qfn"));
         return d.File("home.qfn");
       },
       OpenFileErrorBoxes()},
      {"NotAnAccountFile",
       [](const TempDir& d) {
         WriteFileBytes(d.File("notes.txt"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "shopping list\n");
         return d.File("notes.txt");
       },
       [](ScriptedUser& user) {
         user.InDialog(120, {Tick(MonthButton(1)), Press(IDOK), Press(IDCANCEL)})
             .ExpectBox("File open error!", "Error", IDOK);
       }},
  };
  return cases;
}

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class AccountPathAtStart : public ::testing::TestWithParam<PathCase> {};

TEST_P(AccountPathAtStart, ActsAsChoosingItInOpen) {
  const PathCase& c = GetParam();
  TempDir dir;
  const std::string path = c.prepare(dir);
  const std::string start = CurrentDir();
  std::unique_ptr<FileModesApply> modes;
  if (c.unreadable) {
    modes = std::make_unique<FileModesApply>();
    ASSERT_FALSE(Readable(dir.File("home.qfn"))) << "the file can still be read";
  }

  Outcome open = ThroughOpen(path, c.script);
  std::filesystem::current_path(start);
  Outcome line = FromCommandLine(path, c.script);

  EXPECT_EQ(line.shown, open.shown);
  EXPECT_EQ(line.state, open.state);
  EXPECT_NE(line.state.find("AccountOpen=" + std::to_string(c.opens) + "\n"), std::string::npos) << line.state;
  if (c.opens) {
    EXPECT_NE(line.state.find("CheckCount=6\n"), std::string::npos) << line.state;
    EXPECT_NE(line.state.find("home1.dat\nframe="), std::string::npos) << line.state;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, AccountPathAtStart, ::testing::ValuesIn(PathCases()),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// The good case in full: the month shown in a maximised register, the menus
// and ribbon on, nothing asked but the month.
TEST(AccountPathAtStartOpens, TheMonthInTheRegister) {
  TempDir dir;
  WriteJaneDoe(dir);
  ScriptedUser user;
  user.InDialog(120, {Press(IDOK)});  // January is selected at start
  QFAppWithAccount app(dir.File("home.qfn"));
  ASSERT_TRUE(app.Initialize());
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(user.Shown.size(), 1u);
  EXPECT_EQ(user.Shown[0].resourceId, 120);
  EXPECT_EQ(user.Shown[0].owner, frame->HWindow);
  EXPECT_TRUE(AccountOpen);
  EXPECT_STREQ(AccountBase, "home");
  EXPECT_EQ(Balance, 25000);
  EXPECT_EQ(CheckCount, 6);
  HWND reg = frame->RegisterWindow->HWindow;
  EXPECT_TRUE(IsMaximized(reg));
  EXPECT_EQ(WindowTitle(reg), MonthPath);
  EXPECT_EQ(std::string(MonthPath).substr(std::strlen(MonthPath) - 9), "home1.dat");
  std::vector<Drawn> texts = Session::Texts(reg);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().text, "0101");
  for (const MenuCase& m : AccountMenuTable())
    EXPECT_EQ((GetMenuState(MainMenu, m.id, MF_BYCOMMAND) & MF_GRAYED) != 0, !m.needsAccount) << m.id;
  CloseFrame(app);
}

// Paths the file dialog refuses with its own warning: the same warning on
// the frame, and the program goes on as after a cancelled Open.
struct RefusedCase {
  const char* name;
  std::function<std::string(const TempDir&)> path;
  const char* ending;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedAccountPath : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedAccountPath, GetsTheFileDialogsWarningAndOpensNothing) {
  const RefusedCase& c = GetParam();
  TempDir dir;
  WriteJaneDoe(dir);
  const std::string path = c.path(dir);
  ScriptedUser user;
  user.Answer(IDOK);
  QFAppWithAccount app(path);
  ASSERT_TRUE(app.Initialize());
  auto* frame = dynamic_cast<QFWindow*>(app.MainWindow);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(user.Shown.size(), 1u);
  const ShownItem& box = user.Shown[0];
  EXPECT_EQ(box.kind, ShownItem::MessageBox);
  EXPECT_EQ(box.caption, "Open");
  EXPECT_EQ(box.style, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(box.owner, frame->HWindow);
  EXPECT_EQ(box.text.rfind("The path ", 0), 0u) << box.text;
  ASSERT_GE(box.text.size(), std::strlen(c.ending));
  EXPECT_EQ(box.text.substr(box.text.size() - std::strlen(c.ending)), c.ending);
  EXPECT_STREQ(AccountPath, "*.QFN");
  EXPECT_FALSE(AccountOpen);
  EXPECT_EQ(CurrentDir(), dir.Path());
  EXPECT_EQ(WindowTitle(frame->RegisterWindow->HWindow), "No Account Open");
  CloseFrame(app);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedAccountPath,
    ::testing::Values(
        RefusedCase{"OutsideCodePage1252",
                    [](const TempDir& d) {
                      std::filesystem::create_directory(d.File("\xd0\xa1\xd1\x87\xd0\xb5\xd1\x82"));
                      return d.File("\xd0\xa1\xd1\x87\xd0\xb5\xd1\x82/home.qfn");
                    },
                    "/\xd0\xa1\xd1\x87\xd0\xb5\xd1\x82/home.qfn holds characters that cannot be used."},
        RefusedCase{"LongerThanAPath",
                    [](const TempDir& d) { return d.File(std::string(PathBufferSize, 'a') + ".qfn"); },
                    ".qfn is too long."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A second copy started with a path is refused before any window exists,
// and the path opens nothing.
TEST(AccountPathAtStartSecondCopy, IsRefusedAsAlways) {
  Session s;
  QFAppWithAccount second(s.File("home.qfn"));
  s.user.ExpectBox("Quillfen is already running", "Error", IDOK);
  EXPECT_FALSE(second.Initialize());
  EXPECT_EQ(second.MainWindow, nullptr);
  EXPECT_EQ(s.user.Shown.size(), 1u);
  EXPECT_FALSE(AccountOpen);
  EXPECT_EQ(WindowTitle(s.Register()), "No Account Open");
}

}  // namespace
}  // namespace qftest
