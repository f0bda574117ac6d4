// The main frame: construction, set-up, the command table, the layout of the
// ribbons and the MDI client, and the life of the register window.
#include "app/qf_window.h"

#include <algorithm>

#include "app/qf_app.h"
#include "bars/ribbon.h"
#include "bars/ribbon2.h"
#include "data/interrupted_work.h"
#include "data/open_account_state.h"
#include "periods/new_account.h"
#include "periods/new_month.h"
#include "periods/start_new_year.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "print/print_commands.h"
#include "reconcile/reconcile_command.h"
#include "register/check_window.h"
#include "register/register_line.h"
#include "search/search_command.h"
#include "statement/import_statement_command.h"

namespace {

// Rows of the command ribbon, the heading ribbon, then the MDI client.
constexpr int RibbonHeight = 30;
constexpr int HeadingTop = 30;
constexpr int HeadingHeight = 27;
constexpr int ClientTop = 57;
// Room for the register's border and scroll bar right of its last column.
constexpr int RegisterRightRoom = 20;
static_assert(RibbonBalanceBox.right <= FrameScreenWidth - 2 * FrameMargin);
static_assert(RegisterColumns[RegisterMemo].right + RegisterRightRoom <= FrameScreenWidth - 2 * FrameMargin);

struct FrameCommand {
  int id;
  void (*run)(QFWindow& frame);
};

// Every command the frame handles; 106, 130 and 140 belong to the register.
const FrameCommand Commands[] = {
    {100, [](QFWindow& f) { NewAccountCommand(&f); }},
    {105, [](QFWindow& f) { f.OpenAccount(); }},
    {107, [](QFWindow& f) { f.CloseAccount(); }},
    {115, [](QFWindow& f) { NewMonthCommand(&f); }},
    {120, [](QFWindow& f) { PrintWindowCommand(&f); }},
    {121, [](QFWindow& f) { PrintRegisterCommand(&f); }},
    {125, [](QFWindow& f) { f.ExitProgram(); }},
    {135, [](QFWindow& f) { SearchCommand(&f); }},
    {145, [](QFWindow& f) { ReconcileCommand(&f); }},
    {150, [](QFWindow& f) { ImportStatementCommand(&f); }},
    {160, [](QFWindow& f) { StartNewYearCommand(&f); }},
    {165, [](QFWindow& f) { f.ShowAbout(); }},
    {175, [](QFWindow& f) { f.ToggleBalance(); }},
};

}  // namespace

QFWindow::QFWindow(const char* title, HMENU menu) : MDIFrame(title, menu) {
  ChildMenuPos = 5;
  NoAccountMenus();
  Attr.X = FrameMargin;
  Attr.Y = FrameMargin;
  Attr.W = GetSystemMetrics(SM_CXSCREEN) - 2 * FrameMargin;
  Attr.H = GetSystemMetrics(SM_CYSCREEN) - 2 * FrameMargin;
  Ribbon = new ::Ribbon(this);
  Ribbon2 = new ::Ribbon2(this);
  ResetGlobals();
  BalanceShown = true;
  BindCommands();
}

// The register outlives this part of the frame when the frame is deleted
// without closing: it must not call back into it.
QFWindow::~QFWindow() {
  if (RegisterWindow) RegisterWindow->WhenDestroyed = nullptr;
}

const char* QFWindow::GetClassName() { return "QFWindow"; }

void QFWindow::GetWindowClass(WindowClass& wc) {
  MDIFrame::GetWindowClass(wc);
  wc.style = 0;
  wc.cursor = nullptr;
  wc.background = COLOR_WINDOW + 1;
  wc.icon = LoadIcon("QF_ICon");
}

void QFWindow::BindCommands() {
  for (const FrameCommand& c : Commands) {
    auto run = c.run;
    OnCommand(c.id, [this, run] { run(*this); });
  }
  OnMessage(WM_SIZE, [this](Message& msg) { Layout(msg); });
  OnMessage(WM_USER, [this](Message&) { DrawBalance(); });
}

void QFWindow::SetupWindow() {
  MDIFrame::SetupWindow();
  ScratchDC = GetDC(HWindow);
  TEXTMETRIC tm;
  GetTextMetrics(ScratchDC, &tm);
  RowHeight = static_cast<std::int16_t>(tm.tmHeight + tm.tmExternalLeading);
  ReleaseDC(HWindow, ScratchDC);
  ScratchDC = nullptr;
  CreateRegister("No Account Open");
  SendMessage(Ribbon->HWindow, WM_USER + 1, 0, 0);
  FinishInterruptedWorkIn(HWindow, "");
}

// Agreeing to close means the frame and the register go: the register's
// destruction then must not switch the menus of a frame that is going too.
bool QFWindow::CanClose() {
  closing_ = MDIFrame::CanClose();
  return closing_;
}

// Both ribbons reach one pixel beyond the client area at the left and the
// right, the command ribbon one pixel above it.
void QFWindow::Layout(Message& msg) {
  DefaultProcessing(msg);
  int width = LOWORD(msg.lParam);
  int height = HIWORD(msg.lParam);
  if (ClientWnd && ClientWnd->HWindow)
    MoveWindow(ClientWnd->HWindow, 0, ClientTop, width, std::max(0, height - ClientTop), TRUE);
  if (Ribbon && Ribbon->HWindow) MoveWindow(Ribbon->HWindow, -1, -1, width + 2, RibbonHeight, TRUE);
  if (Ribbon2 && Ribbon2->HWindow)
    MoveWindow(Ribbon2->HWindow, -1, HeadingTop, width + 2, HeadingHeight, TRUE);
}

void QFWindow::CreateRegister(const char* title) {
  RegisterWindow = new CheckWindow(this, title);
  RegisterWindow->WhenDestroyed = [this](bool accountWasOpen) { RegisterDestroyed(accountWasOpen); };
  TheApp->MakeWindow(RegisterWindow);
  HWND client = ClientWnd->HWindow;
  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(GetWindow(client, GW_CHILD)), 0);
}

// However the register went (Close, its system menu, Ctrl+F4), an account
// that was open is closed on screen too, so no command can reach a register
// that no longer exists.
void QFWindow::RegisterDestroyed(bool accountWasOpen) {
  RegisterWindow = nullptr;
  openMark_.reset();
  accountLock_.reset();
  if (accountWasOpen && !closing_) ShowAccountClosed();
}

void QFWindow::ShowAccountClosed() {
  NoAccountMenus();
  SendMessage(Ribbon->HWindow, WM_USER + 1, 0, 0);
  Balance = 0;
  DrawBalance();
}

void QFWindow::ShowMonth(bool retitle) {
  if (!RegisterExists || !RegisterWindow) return;
  RegisterWindow->ShowFromTop();
  if (retitle) SetWindowText(RegisterWindow->HWindow, MonthPath);
}
