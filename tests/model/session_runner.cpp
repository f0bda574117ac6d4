// Each step planned twice over: what the model says it does to the account
// and the program, and the script a person follows for it (the boxes the
// model expects, with the answers, and the dialogs' keys and clicks).
#include "tests/model/session_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/qf_app.h"
#include "app/qf_window.h"
#include "data/open_account_state.h"
#include <gtest/gtest.h>

#include "platform/file_calls.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"
#include "register/check_window.h"
#include "register/register_line.h"
#include "tests/support/account_files.h"

// Carries out a session's steps on the real program and holds the outcome against the model.
// Runner::Do asks PlanFor for a Plan, and planning already changes the shared state, so the copy
// taken beforehand is what a skipped, failed or killed step goes back to. A plan's script queues
// boxes and dialogs on the scripted user before it chooses the menu command, because the command
// meets them while it runs. A failing file call is injected in this process; a kill happens in a
// child process on a copy of the account. Differences come back as text, empty when there are
// none.
extern char** environ;

namespace model {

using namespace platform::test;
using Files = std::map<std::string, std::string>;

namespace {

constexpr int kVisibleRows = 12;  // rows a double-click aims at: all shown in the register
// This order is shared by Field, the bits of Step::mask and RefusedField, so a change here has to
// be made in all of them.
constexpr int kFieldIds[] = {108, 110, 106, 112, 114};  // number, date, payee, amount, memo

// The reference points into e and lasts no longer than e does; i has to be 0 to 4.
const std::string& Field(const TypedEntry& e, int i) {
  const std::string* fields[] = {&e.number, &e.date, &e.payee, &e.amount, &e.memo};
  return *fields[i];
}

// Esc in a message box, as the scripted user presses it where it can.
template <typename User>
void QueueEscape(User& user, bool yesNo) {
  // The test on the template parameter lets this compile whether or not the user type has
  // EscapeInBox; outside a template the branch not taken would still have to compile.
  if constexpr (requires(User& u) { u.EscapeInBox(); })
    user.EscapeInBox();
  else
    user.Answer(yesNo ? IDNO : IDCANCEL);  // what Esc answers here
}

// The entry as the dialog stores it once typed; valid: it is accepted.
Entry Kept(const TypedEntry& t, bool* valid) {
  // Each text is cut to its edit box's limit first, so validity is judged on what the box kept: a
  // number typed as 12345 is judged as 1234.
  Entry e{Typed(t.number, 4), Typed(t.date, 8), Typed(t.payee, 30), Typed(t.amount, 8), Typed(t.memo, 30), t.cancelled};
  *valid = !e.number.empty() && !e.date.empty() && !e.payee.empty() && !e.amount.empty() &&
           OnlyDigitsAndPoints(e.amount) && CompleteDecimals(e.amount).size() <= 8;
  // The completed amount has to fit eight characters as well: 12345 becomes 12345.00 and fits,
  // while 123456 would become 123456.00, nine characters, and is refused. A refused entry keeps
  // its amount as typed.
  if (*valid) e.amount = CompleteDecimals(e.amount);
  return e;
}

// The field a refusal empties or spoils, and the text it types there.
int RefusedField(int refuse) {
  // Indexed by TypedEntry::refuse, giving the index used by Field: refuse 1 is the payee at 2,
  // refuse 5 the number at 0. The -1 stands for no refusal, so callers test refuse before they use
  // the result as an index.
  static const int fields[] = {-1, 2, 3, 1, 3, 0};
  return fields[refuse];
}
// Case 2 is refused for its comma and case 4 for its length once completed; the other cases leave
// the field empty.
const char* RefusedText(int refuse) { return refuse == 2 ? "1,5" : refuse == 4 ? "123456" : ""; }

// Clears first because the box may still hold the entry as opened or the text of a refused press;
// typing would otherwise add to it.
void TypeInto(std::vector<DialogStep>& steps, int id, const std::string& utf8) {
  steps.push_back(ClearText(id));
  if (!utf8.empty()) steps.push_back(Type(id, utf8));
}

// The cast to unsigned char matters for bytes from 0x80 up, which may be negative as char and are
// then not valid arguments for tolower.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Makes file bytes readable in a message: line ends become \r and \n, and a byte outside printable
// ASCII becomes its hex form, so 0xE9 is shown as \xE9.
std::string Show(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  return out;
}

// A figure of the reconciliation report: dollars and two decimals, a sign
// in front when negative.
std::string ReportAmount(std::uint32_t cents) {
  // The wrapped cents are read as signed and then widened, so that negating the smallest 32-bit
  // value cannot overflow. For example 4294967146 is -150 and is shown as -1.50.
  const long long value = static_cast<std::int32_t>(cents);
  const long long magnitude = value < 0 ? -value : value;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", value < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

// The boxes a dialog's own steps raise, queued behind the dialog: the
// person meets the dialog first.
struct Boxes {
  struct Box { std::string text, caption; int button; };
  // Kept in the order in which the presses raise them, as the user expects them in that order.
  std::vector<Box> boxes;
  void ExpectBox(std::string text, std::string caption, int button) { boxes.push_back({text, caption, button}); }
  void QueueAfter(ScriptedUser& u, int dialog, std::vector<DialogStep> steps) const {
    u.InDialog(dialog, std::move(steps));
    for (const Box& b : boxes) u.ExpectBox(b.text, b.caption, b.button);
  }
};

}  // namespace

// What a step will do: the script to carry it out, and how its outcome
// under a failed call is told (the boxes that say success or failure).
struct Plan {
  // When set, run is empty and must not be called; Do and DoKilled both test this first.
  bool skip = false;
  // Runs after planning has changed the state, so anything it needs from before the step has to be
  // captured by value while planning.
  std::function<void(ScriptedUser&)> run;
  bool writes = false;    // a kill during it may leave the account before or after
  bool failable = false;  // a failed call during it is reported by a box
  // Do calls this in place of run when failable is set and the step has a failing call, so a plan
  // that sets failable has to set this too. Whichever result box then comes is answered by the
  // blanket OK.
  std::function<void(ScriptedUser&)> runFaulted;  // queues only up to the file work
  // Empty when the command has no box for success; Do then takes the absence of a failure box as
  // success.
  std::string success;
  std::vector<std::string> failures;
  // Enter, Edit, CancelMarks and a closing answered with Cancel leave it false; a step that
  // carries a fault is compared whatever this says.
  bool compare = false;   // the files and the register compared afterwards
};

namespace {

// What the sessions of this process did, for the run's summary line.
struct Counts {
  // Shared by the runners of this process and not reset between them. A child started for a kill
  // counts in its own memory, so its replayed steps do not show here.
  long steps = 0, skipped = 0, failedCalls = 0, reportedFailures = 0, kills = 0, killedThere = 0, killedAsAfter = 0;
} counts;

}  // namespace

Plan Skipped() {
  Plan plan;
  plan.skip = true;
  return plan;
}

struct Runner::Impl {
  Impl(State& state, const Options& options) : state(state), options(options) {}

  // Refers to the Runner's state_, so what a planner changes is seen by Do at once.
  State& state;
  Options options;
  std::unique_ptr<TempDir> dir;  // none when the directory is given
  // The account's directory, and the working directory to go back to when the runner is destroyed.
  std::string path, original;
  // Goes together with stepsSinceStart: replaying those steps on these files has to lead to the
  // program's present state. Whenever the program starts anew, the steps are cleared and these
  // files are set again.
  Account startFiles;                // the account when the program last started
  std::vector<Step> stepsSinceStart;
  // CompareFiles passes over these names; any other work file it finds is reported.
  std::set<std::string> crashLeft;  // work files a kill left, until the next Open
  std::unique_ptr<ScriptedUser> user;
  std::unique_ptr<QFApp> app;
  // Both are null when no program runs. The handle is kept apart so that ProgramEnded can ask
  // about the window without reading the frame.
  QFWindow* frame = nullptr;
  HWND frameWnd = nullptr;

  std::string AccountPath() const { return path + "/home.qfn"; }

  // " Last year's files are kept in FOLDER." as Start New Year says it, or
  // "" when it keeps none: the first of "home YEAR", "home YEAR (2)", ...
  // that is free or already holds this year's files.
  std::string KeptFolderSentence(const Account& year) const {
    namespace fs = std::filesystem;
    // Has to be given the account as it was before the carry, and be asked before the command
    // runs, since both the folder's name and the comparison with its contents rest on the year
    // being closed.
    if (!YearIsKept(year)) return "";
    std::string named = NamedYear(year);
    if (named.empty()) named = Today();
    for (int attempt = 1;; ++attempt) {
      const std::string folder = path + "/home " + named + (attempt > 1 ? " (" + std::to_string(attempt) + ")" : "");
      // The status is taken without following links, so a symbolic link under that name counts as
      // taken, even one that points nowhere, and the next number is tried.
      const fs::file_type type = fs::symlink_status(folder).type();
      if (type == fs::file_type::not_found || (type == fs::file_type::directory && Holds(folder, year.Files())))
        return " Last year's files are kept in " + folder + ".";
    }
  }

  // Whether a folder holds exactly these files (names without case).
  static bool Holds(const std::string& folder, const Files& files) {
    Files held;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) return false;
      std::ifstream in(entry.path(), std::ios::binary);
      held[Lower(entry.path().filename().string())] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Equal only when names and bytes all agree, so one file too many or too few makes the folder
    // count as another year's.
    return held == files;
  }

  static std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
  }

  // Kills a copy of the program before the nth file call of the step: a
  // child process replays the steps since the program last started on the
  // account as it was then, and is killed in the step. The program then
  // starts anew on the child's directory; "" when the recovered account is
  // as before the step or as after it.
  std::string KillAt(const Step& step, const Files& beforeFiles, const Files& afterFiles) {
    // The open month and its unsaved entries live only in memory, so the child can reach the same
    // point only by replaying from the last start. The step to be killed goes last, where the
    // child looks for it.
    Sequence replay;
    replay.start = startFiles;
    replay.steps = stepsSinceStart;
    replay.steps.push_back(step);
    auto killed = std::make_unique<TempDir>();
    for (const auto& [name, bytes] : startFiles.Files()) WriteFileBytes(killed->File(name), bytes);
    // The script and the temporary folder lie beside the account's directory and not in it, so the
    // child finds nothing there but the account's files.
    const std::string script = killed->Path() + ".seq";
    WriteFileBytes(script, ToText(replay));
    // What the killed copy leaves in its temporary folder goes with it.
    const std::string temporary = killed->Path() + ".tmp";
    std::filesystem::create_directory(temporary);
    // The inherited TMPDIR is left out because with two entries of that name it is not settled
    // which one the child would read.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    env.push_back("TMPDIR=" + temporary);
    env.push_back("QF_MODEL_CHILD=" + script);
    env.push_back("QF_MODEL_CHILD_DIR=" + killed->Path());
    env.push_back(std::string("QF_MODEL_CHILD_ESCAPE=") + (options.escapeInQuestions ? "1" : "0"));
    // These point into the strings of env, which must not grow or change from here until the child
    // is started.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child is this same test program, with the filter narrowing it to the one test that
    // replays the script.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=ModelChild.RunsToTheKill";
    char* argv[] = {program.data(), filter.data(), nullptr};
    // The child's test output is dropped so that it does not mix with this run's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return " the killed copy could not be started;";
    // The child writes this mark after the steps before the last have come out alike, so without
    // it the kill, if there was one, came too early to say anything. It has to be looked for
    // before the files are removed.
    const bool replayed = std::filesystem::exists(script + ".ran");
    std::filesystem::remove(script);
    std::filesystem::remove(script + ".ran");
    std::filesystem::remove_all(temporary);
    // An exit with 0 is accepted as well: the step then ran to its end, for instance because it
    // makes fewer file calls than nth, and the account should be as after it.
    const bool killedThere = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ++counts.kills;
    if (killedThere) ++counts.killedThere;
    if (!replayed || (!killedThere && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)))
      return " the copy to be killed did not replay the steps before it alike (status " + std::to_string(status) + ");";
    // The program is stopped while its old directory still exists; only then does the child's
    // directory take that one's place.
    StopProgram();
    std::unique_ptr<TempDir> old = std::move(dir);
    dir = std::move(killed);
    old.reset();
    path = dir->Path();
    std::filesystem::current_path(path);
    StartAfterCrash();
    // Work files of a command killed before it wrote its journal go at the
    // account's next Open.
    for (const std::string& name : qftest::WorkFiles(path)) crashLeft.insert(name);
    std::string problem;
    // Read once the recovery has run. A full set of old files passes, and so does a full set of
    // new ones; a mixture matches neither and is told by its differences from the state after the
    // step.
    const Files disk = OnDisk(&problem);
    if (disk != beforeFiles && disk != afterFiles)
      problem += " killed before call " + std::to_string(step.fault.nth) +
                 ", the account is neither as before nor as after:" + CompareFiles(afterFiles);
    return problem;
  }

  void StartProgram() {
    // The old application is destroyed before the globals are reset and before the next one is
    // made, so the two never overlap.
    app.reset();
    ResetGlobals();
    app = std::make_unique<QFApp>();
    app->Initialize();
    // If the main window is missing or of another class, frame and its handle stay null, and
    // ProgramEnded reports that nothing runs.
    frame = dynamic_cast<QFWindow*>(app->MainWindow);
    frameWnd = frame ? frame->HWindow : nullptr;
    if (frameWnd) SetClientSize(frameWnd, 700, 600);
  }
  void StopProgram() {
    if (frameWnd && IsWindow(frameWnd)) {
      // Marks the month as saved so that closing raises no save question, for which no answer is
      // queued here.
      MonthSaved = true;
      frame->CloseWindow();
    }
    app.reset();
    frame = nullptr;
    frameWnd = nullptr;
  }
  // A start after a crash: the recovery's boxes are answered whatever they say.
  void StartAfterCrash() {
    // A user of its own that lasts only for this start; other starts have no such blanket answer.
    ScriptedUser recovering;
    recovering.AnswerEveryOtherBox(IDOK);
    StartProgram();
  }
  bool ProgramEnded() const { return !frameWnd || !IsWindow(frameWnd); }
  HWND Register() const { return frame && frame->RegisterWindow ? frame->RegisterWindow->HWindow : nullptr; }

  Files OnDisk(std::string* problem) const {
    Files files;
    // Only names the model's account has are read, so work files and folders are passed over here.
    // CompareFiles looks for work files separately.
    const Files expected = state.files.Files();
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = Lower(entry.path().filename().string());
      if (!expected.count(name)) continue;
      // Names are compared in lower case, so where the file system tells case apart, home.qfn and
      // HOME.QFN would both match; that is reported, and the one met last is kept.
      if (files.count(name)) *problem += " two files named " + name + ";";
      files[name] = ReadFileBytes(entry.path().string());
    }
    return files;
  }

  std::string CompareFiles(const Files& expected) const {
    std::string problem;
    // OnDisk looks only for the names in state.files, so expected has to be an account with the
    // same names; a name known only to expected would be told as missing.
    const Files disk = OnDisk(&problem);
    for (const auto& [name, bytes] : expected) {
      auto it = disk.find(name);
      if (it == disk.end()) problem += " " + name + " missing;";
      else if (it->second != bytes)
        problem += " " + name + " holds \"" + Show(it->second) + "\", the model \"" + Show(bytes) + "\";";
    }
    for (const std::string& name : qftest::WorkFiles(path))
      if (!crashLeft.count(name)) problem += " work file " + name + " left;";
    return problem;
  }

  // The register's lines as painted: number, date, amount, payee, memo and
  // the cancelled mark of every row the open month fills.
  std::string ComparePaint() const {
    const Program& p = state.program;
    if (!p.open) return "";
    HWND reg = Register();
    if (!reg) return " no register window;";
    struct Row { std::string number, date, amount, payee, memo, mark; };
    std::map<int, Row> rows;
    for (const Drawn& d : DrawLog(reg)) {
      // Only text that starts exactly at the top of a row counts. The test of RowHeight comes
      // before the remainder, which would otherwise divide by zero.
      if (d.kind != Drawn::Text || RowHeight <= 0 || d.y % RowHeight != 0) continue;
      Row& r = rows[d.y / RowHeight];
      // A column is known by the x its text starts from; the amount has to be right-aligned as
      // well. When a cell occurs more than once in the log, the later text replaces the earlier.
      const auto at = [&d](RegisterColumnIndex column) { return d.x == RegisterColumns[column].textX; };
      if (at(RegisterNumber)) r.number = d.text;
      else if (at(RegisterDate)) r.date = d.text;
      else if (at(RegisterAmount) && d.align == TA_RIGHT) r.amount = d.text;
      else if (at(RegisterPayee)) r.payee = d.text;
      else if (at(RegisterMemo)) r.memo = d.text;
      else if (at(RegisterCleared)) r.mark = d.text;
    }
    std::string problem;
    // Compares at most the first 24 rows, twice the number that double-clicks aim at; entries
    // further down are not checked on screen.
    const int shown = std::min<int>(static_cast<int>(p.list.size()), 2 * kVisibleRows);
    for (int i = 0; i < shown; ++i) {
      const Entry& e = p.list[i];
      // A row with nothing painted counts as empty texts, which differ from the expected line at
      // least in the memo's trailing blanks.
      const Row r = rows.count(i) ? rows.at(i) : Row{};
      // What the register is expected to paint, not what is stored: the payee cut to 24 bytes and
      // the memo followed by 25 blanks.
      const Row want{e.number, e.date, e.amount, e.payee.substr(0, 24), e.memo + std::string(25, ' '), e.cancelled ? "*" : " "};
      // For the mark only the star matters, so a blank and a mark not painted at all both count as
      // not cancelled.
      if (r.number != want.number || r.date != want.date || r.amount != want.amount || r.payee != want.payee ||
          r.memo != want.memo || (r.mark == "*") != e.cancelled)
        problem += " line " + std::to_string(i + 1) + " shows \"" + Show(r.number + "|" + r.date + "|" + r.amount + "|" +
                   r.payee + "|" + r.memo + "|" + r.mark) + "\", the model \"" + Show(want.number + "|" + want.date + "|" +
                   want.amount + "|" + want.payee + "|" + want.memo + "|" + want.mark) + "\";";
    }
    // Rows past the month's end may be painted, as long as no number stands in them.
    for (const auto& [index, row] : rows)
      if (index >= static_cast<int>(p.list.size()) && !row.number.empty())
        problem += " line " + std::to_string(index + 1) + " painted beyond the month's " +
                   std::to_string(p.list.size()) + " entries;";
    return problem;
  }

  // --- planning: the model's effect and the script -----------------------

  // The save question's answer as queued; the model's answer back.
  int QueueQuestion(ScriptedUser& u, const char* text, const char* caption, int answer, bool yesNo) {
    // The script takes Esc to leave a Yes/No box standing, so the box is expected again and
    // answered Yes; in a box with Cancel, Esc counts as Cancel. The planners work this out for
    // themselves before the script runs, and their answer has to agree with this one.
    if (answer == Escape) {
      QueueEscape(u, yesNo);
      if (!yesNo) return Cancel;
      u.ExpectBox(text, caption, IDYES);
      return Yes;
    }
    const int button = answer == Yes ? IDYES : answer == No ? IDNO : IDCANCEL;
    u.ExpectBox(text, caption, button);
    return answer;
  }

  void CloseModel() {
    Program& p = state.program;
    // The saved flag and cancel mode are left as they are. It is registerExists turning false that
    // keeps a following Exit from asking about saving.
    p.open = false;
    p.registerExists = false;
    p.list.clear();
    p.balance = 0;
  }

  Plan PlanOpen(const Step& s) {
    Plan plan;
    if (state.program.open) return Skipped();
    const bool cancel = s.ending == 1;
    const int month = s.month;
    const std::string path = AccountPath();
    plan.run = [path, cancel, month](ScriptedUser& u) {
      u.ChooseFile(path);
      // Months 1 to 12 are controls 102 to 113, and month 0 is control 114, after them.
      if (cancel) u.InDialog(120, {Press(IDCANCEL)});
      else u.InDialog(120, {Tick(month == 0 ? 114 : 101 + month), Press(IDOK)});
      ChooseMenu(105);
    };
    // Choosing the file is enough to read the account and bring up the register window; cancelling
    // the month dialog only means that no month is loaded.
    ReadAccount(state);
    state.program.registerExists = true;
    if (!cancel) {
      LoadMonth(state, month);
      state.program.open = true;
    }
    plan.compare = true;
    return plan;
  }

  Plan PlanNewMonth(const Step& s) {
    Plan plan;
    Program& p = state.program;
    if (!p.open) return Skipped();
    const bool ask = !p.saved;
    // This box has no Cancel button, so a step that drew Cancel answers No.
    int answer = s.answer == Cancel ? No : s.answer;
    const int stepAnswer = answer;
    if (ask && answer == Escape) answer = Yes;  // the box stays; the person answers Yes then
    const bool saves = ask && answer == Yes;
    // Has to come before LoadMonth, which replaces the list that is being saved.
    if (saves) Save(state);
    // Set after either answer, even when the month dialog is then cancelled: after a No the
    // changes stay in the list but are not asked about again.
    p.saved = true;
    const bool cancel = s.ending == 1;
    const int month = s.month;
    if (!cancel) LoadMonth(state, month);
    plan.writes = saves;
    plan.compare = true;
    plan.run = [this, ask, stepAnswer, cancel, month](ScriptedUser& u) {
      if (ask) QueueQuestion(u, "Save changes to current file?", "Save", stepAnswer, true);
      // A failed call is meant for the save: none is left for the month's read.
      const DialogStep stopFaults = Look([](const DialogView&) { platform::fault::Reset(); });
      if (cancel) u.InDialog(120, {stopFaults, Press(IDCANCEL)});
      else u.InDialog(120, {stopFaults, Tick(month == 0 ? 114 : 101 + month), Press(IDOK)});
      ChooseMenu(115);
    };
    return plan;
  }

  // Types one entry, with a refused press first when the step says so; false
  // when even the last press is refused (the box is queued either way).
  bool EntrySteps(Boxes& u, std::vector<DialogStep>& steps, const TypedEntry& t, int press) {
    // With refuse set to 2, for example, the amount is first typed as 1,5 and the press is
    // refused; then the box is cleared, the real amount is typed and the button is pressed again.
    TypedEntry typed = t;
    if (t.refuse) {
      const int f = RefusedField(t.refuse);
      std::string* fields[] = {&typed.number, &typed.date, &typed.payee, &typed.amount, &typed.memo};
      *fields[f] = RefusedText(t.refuse);
    }
    for (int i = 0; i < 5; ++i) TypeInto(steps, kFieldIds[i], Field(typed, i));
    steps.push_back(t.cancelled ? Tick(115) : Untick(115));
    if (t.refuse) {
      bool valid = false;
      Kept(typed, &valid);
      if (!valid) {
        steps.push_back(Press(press));
        u.ExpectBox("Check incomplete", "Entry Error", IDOK);
      }
      const int f = RefusedField(t.refuse);
      TypeInto(steps, kFieldIds[f], Field(t, f));
    }
    steps.push_back(Press(press));
    bool valid = false;
    Kept(t, &valid);
    // Validity is judged here on the entry itself, without the spoiled field. A false result tells
    // the caller that the dialog is still open and has to be cancelled.
    if (!valid) u.ExpectBox("Check incomplete", "Entry Error", IDOK);
    return valid;
  }

  Plan PlanEnter(const Step& s) {
    Plan plan;
    Program& p = state.program;
    if (!p.open || s.entries.empty()) return Skipped();
    const std::vector<TypedEntry> entries = s.entries;
    const bool nextThenCancel = s.ending == 1;
    // The model: each accepted entry appended and booked; a refused one ends
    // the dialog with Cancel.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      bool valid = false;
      Entry e = Kept(entries[i], &valid);
      // The script's loop below stops at the same entry, because EntrySteps judges with the same
      // Kept; the entries accepted before it stay in the list.
      if (!valid) break;
      p.list.push_back(e);
      p.balance += Booked(e);
      p.saved = false;
    }
    plan.run = [this, entries, nextThenCancel](ScriptedUser& u) {
      std::vector<DialogStep> steps;
      Boxes boxes;
      bool open = true;
      for (std::size_t i = 0; i < entries.size() && open; ++i) {
        const bool last = i + 1 == entries.size();
        // Control 119 is Next, used for each entry but the last. With ending 1 the last goes in
        // with Next too, and the Cancel after it closes the dialog without taking that entry back.
        const int press = last && !nextThenCancel ? IDOK : 119;
        open = EntrySteps(boxes, steps, entries[i], press);
        if (!open) steps.push_back(Press(IDCANCEL));
        else if (last && nextThenCancel) steps.push_back(Press(IDCANCEL));
      }
      boxes.QueueAfter(u, 110, std::move(steps));
      ChooseMenu(130);
    };
    return plan;
  }

  // Command 140 switches the mode both ways and only the box tells which, so this may be called
  // only while the mode is on.
  void SwitchCancelModeOff(ScriptedUser& u) {
    u.ExpectBox("Cancel mode off", "Cancel Mode", IDOK);
    ChooseMenu(140);
  }

  // Brings a step's row number into the rows there are, at most the first 12: with five entries, 7
  // becomes row 2. An empty month gives -1, so that a session still makes sense after steps before
  // it are dropped.
  int RowOf(int row) const {
    const int count = std::min<int>(static_cast<int>(state.program.list.size()), kVisibleRows);
    return count == 0 ? -1 : row % count;
  }

  // Aims at the middle of the row: with rows 20 high, row 3 is clicked at y 70.
  void DoubleClickRow(int row) const { DoubleClick(Register(), 60, row * RowHeight + RowHeight / 2); }

  Plan PlanEdit(const Step& s) {
    Plan plan;
    Program& p = state.program;
    if (!p.open || s.entries.empty() || s.rows.empty()) return Skipped();
    const int row = RowOf(s.rows[0]);
    if (row < 0) return Skipped();
    // In cancel mode a double-click marks the row instead of opening it, so the script first
    // switches the mode off, and the model does so here.
    const bool modeWasOn = p.cancelMode;
    p.cancelMode = false;
    // A copy, because the row is overwritten before the old amount is taken out of the balance.
    const Entry old = p.list[row];
    const TypedEntry t = s.entries[0];
    const int mask = s.mask;
    const bool cancel = s.ending == 1;
    // What the dialog holds at the last press: the retyped fields, the rest as opened.
    TypedEntry final{ToUtf8(old.number), ToUtf8(old.date), ToUtf8(old.payee), ToUtf8(old.amount), ToUtf8(old.memo),
                     old.cancelled, t.refuse};
    std::string* finals[] = {&final.number, &final.date, &final.payee, &final.amount, &final.memo};
    // A mask of 9, bits 0 and 3, retypes the number and the amount and leaves the other fields as
    // the dialog opened them.
    for (int i = 0; i < 5; ++i)
      if (mask & (1 << i)) *finals[i] = Field(t, i);
    if (mask & 32) final.cancelled = t.cancelled;
    bool valid = false;
    // The whole entry is judged, including the fields that were not retyped.
    Entry changed = Kept(final, &valid);
    if (valid && !cancel) {
      p.list[row] = changed;
      p.balance = p.balance - Booked(old) + Booked(changed);
      p.saved = false;
    }
    plan.run = [this, modeWasOn, row, mask, final, cancel, valid](ScriptedUser& user) {
      if (modeWasOn) SwitchCancelModeOff(user);
      std::vector<DialogStep> steps;
      Boxes u;
      for (int i = 0; i < 5; ++i)
        if (mask & (1 << i)) TypeInto(steps, kFieldIds[i], Field(final, i));
      if (mask & 32) steps.push_back(final.cancelled ? Tick(115) : Untick(115));
      // The refused field is spoiled even when the mask does not retype it, and is then given its
      // final text again, so the last press finds the entry the model judged.
      if (final.refuse) {
        const int f = RefusedField(final.refuse);
        TypedEntry refused = final;
        std::string* fields[] = {&refused.number, &refused.date, &refused.payee, &refused.amount, &refused.memo};
        *fields[f] = RefusedText(final.refuse);
        TypeInto(steps, kFieldIds[f], *fields[f]);
        bool refusedValid = false;
        Kept(refused, &refusedValid);
        if (!refusedValid) {
          steps.push_back(Press(IDOK));
          u.ExpectBox("Check incomplete", "Entry Error", IDOK);
        }
        TypeInto(steps, kFieldIds[f], Field(final, f));
      }
      if (cancel) {
        steps.push_back(Press(IDCANCEL));
      } else {
        steps.push_back(Press(IDOK));
        // The refused entry leaves the dialog open; Cancel closes it, and the list stays
        // unchanged, as in the model.
        if (!valid) {
          u.ExpectBox("Check incomplete", "Entry Error", IDOK);
          steps.push_back(Press(IDCANCEL));
        }
      }
      u.QueueAfter(user, 110, std::move(steps));
      DoubleClickRow(row);
    };
    return plan;
  }

  Plan PlanCancelMarks(const Step& s) {
    Plan plan;
    Program& p = state.program;
    if (!p.open || s.rows.empty()) return Skipped();
    // The mode may still be on from an earlier step that did not switch it off; the script then
    // goes straight to the double-clicks.
    const bool switchOn = !p.cancelMode;
    const bool switchOff = s.ending == 0;
    std::vector<int> rows;
    for (int r : s.rows) {
      const int row = RowOf(r);
      if (row < 0) continue;
      rows.push_back(row);
      // Two numbers can land on the same row, such as 1 and 6 with five entries. The mark is then
      // switched twice and ends as it was, but the month still counts as changed.
      p.list[row].cancelled = !p.list[row].cancelled;
      p.saved = false;
    }
    p.cancelMode = !switchOff;
    plan.run = [this, switchOn, switchOff, rows](ScriptedUser& u) {
      if (switchOn) {
        u.ExpectBox("Select checks to cancel", "Cancel Mode", IDOK);
        ChooseMenu(140);
      }
      for (int row : rows) DoubleClickRow(row);
      if (switchOff) SwitchCancelModeOff(u);
    };
    return plan;
  }

  Plan PlanSave(const Step&) {
    Plan plan;
    if (!state.program.open) return Skipped();
    // The model plans for success; if the program reports that the save failed, Do puts the
    // earlier state back.
    Save(state);
    plan.writes = plan.failable = plan.compare = true;
    plan.success = "File Saved";
    plan.failures = {"File save error!"};
    plan.run = [](ScriptedUser& u) {
      u.ExpectBox("File Saved", "Message", IDOK);
      ChooseMenu(106);
    };
    plan.runFaulted = [](ScriptedUser&) { ChooseMenu(106); };
    return plan;
  }

  // Close and Exit: the register's save question, then the window goes.
  Plan PlanClosing(const Step& s, bool exit) {
    Plan plan;
    Program& p = state.program;
    if (!exit && !p.open) return Skipped();
    // It is the register window and not an open month that decides: after an Open cancelled in the
    // month dialog the window exists with no month loaded.
    const bool ask = p.registerExists && !p.saved;
    // Without a question the answer is set to Yes only to get past the Cancel branch; nothing is
    // saved then, because the save also requires that the question was asked.
    const int answer = !ask ? Yes : s.answer == Escape ? Cancel : s.answer;
    const int stepAnswer = s.answer;
    const int command = exit ? 125 : 107;
    if (answer == Cancel) {
      plan.run = [this, stepAnswer, command](ScriptedUser& u) {
        QueueQuestion(u, "Save Changes before closing?", "Warning!", stepAnswer, false);
        ChooseMenu(command);
      };
      return plan;
    }
    if (ask && answer == Yes) {
      Save(state);
      plan.writes = plan.failable = true;
      // Closing has no box for success, so success stays empty, and a closing without this box
      // counts as done.
      plan.failures = {"File save error!"};
    }
    if (exit) Restart(state);
    else CloseModel();
    plan.compare = true;
    plan.run = [this, ask, stepAnswer, command](ScriptedUser& u) {
      if (ask) QueueQuestion(u, "Save Changes before closing?", "Warning!", stepAnswer, false);
      ChooseMenu(command);
    };
    // The same script serves with a failing call, since it queues nothing beyond the question,
    // which comes before the save.
    plan.runFaulted = plan.run;
    return plan;
  }

  Plan PlanSearch(const Step&) {
    Plan plan;
    if (!state.program.open) return Skipped();
    // The model does not change here, so the comparison shows that searching changed neither the
    // files nor the painted lines.
    plan.compare = true;
    plan.run = [](ScriptedUser& u) {
      u.InDialog(150, {Press(IDCANCEL)});
      ChooseMenu(135);
    };
    return plan;
  }

  Plan PlanReconcile(const Step& s) {
    Plan plan;
    if (!state.program.open || s.texts.empty()) return Skipped();
    // Unsaved changes are saved without a question and before the dialog, so cancelling the dialog
    // does not undo the save.
    const bool saves = !state.program.saved;
    if (saves) Save(state);
    plan.writes = saves;
    plan.compare = true;
    const bool cancel = s.ending == 1;
    const std::string ending = s.texts[0];
    // The report's outstanding sums, from the files just saved, and the balance.
    std::uint32_t checks = 0, deposits = 0;
    // All thirteen months count, not only the open one. Two open checks of 10.00 and 2.50 add up
    // to 1250 cents and are shown as 12.50.
    for (const auto& month : state.files.months)
      for (const Entry& e : month)
        if (!e.cancelled) (IsDeposit(e) ? deposits : checks) += AmountCents(e.amount);
    const std::vector<std::pair<int, std::string>> figures = {
        {110, ReportAmount(checks)}, {130, ReportAmount(deposits)}, {150, ReportAmount(state.program.balance)}};
    plan.run = [cancel, ending, figures](ScriptedUser& u) {
      const DialogStep stopFaults = Look([](const DialogView&) { platform::fault::Reset(); });
      if (cancel) {
        u.InDialog(140, {stopFaults, Press(IDCANCEL)});
      } else {
        u.InDialog(140, {stopFaults, ClearText(100), Type(100, ending), Press(IDOK)});
        // A wrong figure is raised as a test expectation and does not appear in the text that Do
        // returns.
        u.InDialog(160, {Look([figures](const DialogView& v) {
                           for (const auto& [id, text] : figures)
                             EXPECT_EQ(v.Text(id), text) << "figure " << id << " of the reconciliation report";
                         }),
                         Press(IDOK)});
      }
      ChooseMenu(145);
    };
    return plan;
  }

  Plan PlanStartNewYear(const Step& s) {
    Plan plan;
    if (state.program.open) return Skipped();
    const int declined = s.answer;  // 0: every answer goes on
    if (declined == 0) {
      // Has to come before CarryYear, which changes the files that decide the folder's name and
      // whether a copy is kept.
      plan.success = "New year created." + KeptFolderSentence(state.files);
      CarryYear(state.files);
      plan.writes = plan.failable = true;
      plan.failures = {"File open error!", "File open or create error!"};
    }
    plan.compare = true;
    const std::string path = AccountPath();
    // Queues the questions up to the declined one and stops there, as the program asks no further.
    // Declining the second brings one more box, and 4 agrees to everything but cancels the choice
    // of the file.
    auto confirm = [declined, path](ScriptedUser& u) {
      u.ExpectBox("Are you sure you want to start a new year?", "Verify", declined == 1 ? IDNO : IDYES);
      if (declined == 1) return;
      u.ExpectBox("Did you backup your data files?", "Verify", declined == 2 ? IDNO : IDYES);
      if (declined == 2) {
        u.ExpectBox("Please backup your data files before continuing.", "Verify", IDOK);
        return;
      }
      u.ExpectBox("This function will delete your Quillfen data!", "Verify", declined == 3 ? IDCANCEL : IDOK);
      if (declined == 3) return;
      if (declined == 4) u.CancelFileDialog();
      else u.ChooseFile(path);
    };
    plan.run = [confirm, declined, success = plan.success](ScriptedUser& u) {
      confirm(u);
      if (declined == 0) u.ExpectBox(success, "Quillfen", IDOK);
      ChooseMenu(160);
    };
    plan.runFaulted = [confirm](ScriptedUser& u) {
      confirm(u);
      ChooseMenu(160);
    };
    return plan;
  }

  Plan PlanNewAccount(const Step& s) {
    Plan plan;
    if (state.program.open || s.texts.size() != 7) return Skipped();
    static const int ids[] = {101, 104, 107, 109, 111, 113, 115};
    // In the order of ids. Fields 2 to 4 are joined into the city line, field 5 is the balance and
    // field 6 names the account.
    static const std::size_t limits[] = {30, 30, 20, 10, 10, 10, 6};
    std::vector<std::string> kept;
    for (int i = 0; i < 7; ++i) kept.push_back(Typed(s.texts[i], limits[i]));
    if (Lower(kept[6]) != "home") return Skipped();  // the model holds the one account
    bool complete = std::all_of(kept.begin(), kept.end(), [](const std::string& t) { return !t.empty(); }) &&
                    OnlyDigitsAndPoints(kept[5]);
    const std::string balance = CompleteDecimals(kept[5]);
    if (complete) {
      // The balance has to fit signed 32-bit cents, at most 21474836.47. So 99999999 is completed
      // to 99999999.00, makes 9999999900 cents and counts as incomplete. The digits can be read
      // this way because complete already requires only digits and points.
      unsigned long long cents = 0;
      for (char c : balance)
        if (c != '.') cents = cents * 10 + static_cast<unsigned>(c - '0');
      complete = cents <= 2147483647ull;
    }
    // The account's files are already there, so a complete form brings the question about deleting
    // them; an answer other than Yes leaves them alone.
    const bool replace = complete && s.answer == Yes;
    if (replace) {
      // Starts with its thirteen months empty, so replacing the account drops every entry of the
      // old one.
      Account fresh;
      fresh.name = kept[0];
      fresh.street = kept[1];
      fresh.city = (kept[2] + " " + kept[3] + " " + kept[4]).substr(0, kCityLineRead);
      fresh.balance = balance;
      state.files = fresh;
    }
    plan.writes = replace;
    plan.compare = true;
    const std::vector<std::string> texts = s.texts;
    plan.run = [texts, complete, replace](ScriptedUser& user) {
      std::vector<DialogStep> steps;
      Boxes u;
      for (int i = 0; i < 7; ++i) TypeInto(steps, ids[i], texts[i]);
      steps.push_back(Press(117));
      if (!complete) {
        u.ExpectBox("New Account Information Incomplete", "Entry Error", IDOK);
      } else {
        u.ExpectBox("File already Exists!  Delete?", "Warning", replace ? IDYES : IDNO);
        if (replace) u.ExpectBox("New Account Files Created", "Files Created", IDOK);
        else u.ExpectBox("File Open Error", "Message", IDOK);
      }
      // Only a created account closes the dialog by itself; after the other outcomes it is still
      // open and has to be cancelled.
      if (!replace) steps.push_back(Press(IDCANCEL));
      u.QueueAfter(user, 130, std::move(steps));
      ChooseMenu(100);
    };
    return plan;
  }

  Plan PlanFor(const Step& s) {
    switch (s.op) {
      case Op::Open: return PlanOpen(s);
      case Op::NewMonth: return PlanNewMonth(s);
      case Op::Enter: return PlanEnter(s);
      case Op::Edit: return PlanEdit(s);
      case Op::CancelMarks: return PlanCancelMarks(s);
      case Op::Save: return PlanSave(s);
      case Op::Close: return PlanClosing(s, false);
      case Op::Exit: return PlanClosing(s, true);
      case Op::Search: return PlanSearch(s);
      case Op::Reconcile: return PlanReconcile(s);
      case Op::StartNewYear: return PlanStartNewYear(s);
      case Op::NewAccount: return PlanNewAccount(s);
    }
    // Reached only by a value outside the enumeration.
    return Skipped();
  }
};

// Without inDir the runner makes a directory and writes the starting files into it. With inDir the
// files have to be there already, as KillAt leaves them for its child, and the directory is not
// removed afterwards. The user is made before the program starts, so that it is there for boxes
// shown at the start.
Runner::Runner(const Account& start, const Options& options, const std::string& inDir)
    : impl_(std::make_unique<Impl>(state_, options)) {
  state_.files = start;
  impl_->startFiles = start;
  impl_->original = std::filesystem::current_path().string();
  if (inDir.empty()) {
    impl_->dir = std::make_unique<TempDir>();
    for (const auto& [name, bytes] : start.Files()) WriteFileBytes(impl_->dir->File(name), bytes);
    impl_->path = impl_->dir->Path();
  } else {
    impl_->path = inDir;
    std::filesystem::current_path(inDir);
  }
  impl_->user = std::make_unique<ScriptedUser>();
  impl_->StartProgram();
}

Runner::~Runner() {
  // Faults are switched off first, so that closing the program does not run into one still armed.
  // The user goes after the program has stopped, and the directory after both.
  platform::fault::Reset();
  impl_->StopProgram();
  impl_->user.reset();
  impl_->dir.reset();
  // With an error code the call reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::current_path(impl_->original, ec);
}

void Runner::DoKilled(const Step& step) {
  Plan plan = impl_->PlanFor(step);
  // A step that writes nothing is not carried out here; the child then ends normally, and the
  // account is the same before and after.
  if (plan.skip || !plan.writes) return;
  platform::fault::Reset();
  // Armed only after planning and just before the script, so nth counts the file calls of this
  // step alone. When it strikes, run does not return.
  platform::fault::CrashBeforeNth(step.fault.nth);
  plan.run(*impl_->user);
  platform::fault::Reset();
}

std::string Tally() {
  return std::to_string(counts.steps) + " steps (" + std::to_string(counts.skipped) + " not possible then), " +
         std::to_string(counts.failedCalls) + " with a failing call (" + std::to_string(counts.reportedFailures) +
         " reported as failed), " + std::to_string(counts.kills) + " killed copies (" +
         std::to_string(counts.killedThere) + " killed in the command, " + std::to_string(counts.killedAsAfter) +
         " found as after)";
}

bool Runner::ProgramRunning() const { return !impl_->ProgramEnded(); }

// True when something queued was not met, which means the program showed less than the model
// expected.
bool Runner::AnswersLeft() const { return !impl_->user->Done(); }

namespace {

// Looks only at what was shown since from; the same text from an earlier step would otherwise
// count as this step's result.
bool ShownBox(const ScriptedUser& user, std::size_t from, const std::string& text) {
  for (std::size_t i = from; i < user.Shown.size(); ++i)
    if (user.Shown[i].kind == ShownItem::MessageBox &&
        (user.Shown[i].text == text || user.Shown[i].text.rfind(text + "\n", 0) == 0))  // a failed write's reason after it
      return true;
  return false;
}

}  // namespace

std::string Runner::Do(const Step& step) {
  Impl& m = *impl_;
  ScriptedUser& user = *m.user;
  const State before = state_;
  Plan plan = m.PlanFor(step);
  ++counts.steps;
  if (plan.skip) {
    ++counts.skipped;
    // Puts the copy back, so a planner may give up at any point without leaving half a change
    // behind.
    state_ = before;
    return "";
  }
  const State afterState = state_;
  const Files after = state_.files.Files();
  std::string problem;
  // A kill planned for a step that writes nothing falls through to an ordinary run, followed by a
  // comparison.
  if (step.fault.kind == Fault::Crash && plan.writes) {
    state_ = before;
    problem = m.KillAt(step, state_.files.Files(), after);
    m.stepsSinceStart.clear();
    if (!problem.empty()) return problem;
    // The program starts anew on the account as the kill and the recovery left it.
    std::string ignored;
    // The files decide which side of the step the kill fell on; when both sides are equal this
    // counts as after. KillAt has already ruled out anything in between.
    if (m.OnDisk(&ignored) == after) {
      state_ = afterState;
      ++counts.killedAsAfter;
    }
    // Memory does not survive a kill, so the program part starts fresh whichever files were found.
    Restart(state_);
    m.startFiles = state_.files;
    return m.CompareFiles(state_.files.Files());
  }
  // Recorded with its fault, since the child replays through Do and has to meet the same failing
  // call. Skipped and killed steps do not get here.
  m.stepsSinceStart.push_back(step);
  if (step.op == Op::Open) m.crashLeft.clear();
  std::size_t shownBefore = user.Shown.size();
  if (step.fault.kind == Fault::Fail && plan.failable) {
    // Which box the failing call brings is not known beforehand, so boxes not queued are answered
    // OK during this step only, and the 0 below ends that.
    user.AnswerEveryOtherBox(IDOK);
    platform::fault::Reset();
    platform::fault::FailNth(static_cast<platform::calls::Kind>(step.fault.call), step.fault.nth, step.fault.error);
    plan.runFaulted(user);
    platform::fault::Reset();
    user.AnswerEveryOtherBox(0);
    bool failed = false;
    for (const std::string& text : plan.failures) failed = failed || ShownBox(user, shownBefore, text);
    // Exactly one of the two has to hold. A save that shows neither its success box nor its
    // failure box, or both, is a divergence; if the fault never struck, success alone is right and
    // the planned state stands.
    const bool succeeded = plan.success.empty() ? !failed : ShownBox(user, shownBefore, plan.success);
    ++counts.failedCalls;
    if (failed && !succeeded) {
      // After a reported failure the model is wholly back before the step: the files are expected
      // unchanged, and the changes still count as unsaved.
      state_ = before;
      ++counts.reportedFailures;
    }
    else if (failed == succeeded)
      problem = std::string(" a failed ") + platform::fault::KindName(static_cast<platform::calls::Kind>(step.fault.call)) +
                " was reported " + (failed ? "both as a failure and as done" : "neither as a failure nor as done") + ";";
  } else {
    plan.run(user);
  }
  if (!user.Done()) problem += " the program did not show what the model expected;";
  // After an Exit the program is started again for the next step, and the replay for a later kill
  // begins here, from the files as they are now.
  if (m.ProgramEnded()) {
    m.StartProgram();
    m.stepsSinceStart.clear();
    m.startFiles = state_.files;
  }
  if (plan.compare || step.fault.kind != Fault::None) problem += m.CompareFiles(state_.files.Files()) + m.ComparePaint();
  return problem;
}

}  // namespace model
