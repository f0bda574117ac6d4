// Small window objects for the window library's tests: a frame with a menu,
// a ribbon-like child with buttons, and a document window that records what
// reaches it. Each test builds its own and destroys it at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/testing/driver.h"

namespace window_test {

constexpr int kOpen = 105, kSave = 106, kNewMonth = 115, kSearch = 135, kExit = 125, kShowBalance = 175;

// Menu "TESTMENU" and accelerator table 900, shaped like the program's.
inline void RegisterTestResources() {
  MenuTemplate menu;
  menu.popups.push_back({"&File",
                         {{"&Open...\bCtrl+O", kOpen},
                          {"&Save\bCtrl+S", kSave, MF_GRAYED},
                          {"New &Month...\bCtrl+M", kNewMonth, MF_GRAYED},
                          {"", 0, MF_SEPARATOR},
                          {"E&xit\bCtrl+X", kExit}}});
  menu.popups.push_back({"&Checks", {{"&Search...\bCtrl+H", kSearch, MF_GRAYED}}});
  menu.popups.push_back({"&Options", {{"Show &Balance\bCtrl+B", kShowBalance, MF_CHECKED}}});
  RegisterMenuResource("TestMenu", menu);
  RegisterAcceleratorResource(900, {{15, kOpen}, {19, kSave}, {13, kNewMonth}, {8, kSearch}, {24, kExit}, {2, kShowBalance}});
}

// Records every command and message it is given, in order, into a shared log.
using Log = std::vector<std::string>;

class Document : public Window {
 public:
  Document(Window* parent, const char* title, Log* log, bool dblclks = true)
      : Window(parent, title), log_(log), dblclks_(dblclks) {
    Attr.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VSCROLL;
    OnCommand(kSave, [this] { log_->push_back(std::string("doc:save:") + Title()); });
    OnMessage(WM_LBUTTONDBLCLK, [this](Message& m) {
      log_->push_back("dblclk:" + std::to_string(LOWORD(m.lParam)) + "," + std::to_string(HIWORD(m.lParam)));
    });
  }
  ~Document() override { log_->push_back(std::string("destroyed:") + Title()); }
  void GetWindowClass(WindowClass& wc) override {
    Window::GetWindowClass(wc);
    if (dblclks_) wc.style |= CS_DBLCLKS;
  }
  bool CanClose() override {
    log_->push_back(std::string("canclose:") + Title());
    return allowClose;
  }
  bool allowClose = true;

 private:
  Log* log_;
  bool dblclks_;
};

// A plain child of the frame with two buttons; button 100 sends command
// kSave to the frame as the program's ribbon does.
class Bar : public Window {
 public:
  Bar(Window* parent, Log* log) : Window(parent, ""), log_(log) {
    Attr.MDIChild = false;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    new Button(this, 100, "Save", 5, 2, 75, 24, false);
    new Button(this, 101, "Other", 85, 2, 75, 24, false);
    OnControl(100, [this] {
      log_->push_back("bar:click");
      SetFocus(Parent->HWindow);
      SendMessage(Parent->HWindow, WM_COMMAND, kSave, 0);
    });
  }
  ~Bar() override { log_->push_back("destroyed:bar"); }
  void GetWindowClass(WindowClass& wc) override {
    Window::GetWindowClass(wc);
    wc.background = 2;
  }

 private:
  Log* log_;
};

class Frame : public MDIFrame {
 public:
  Frame(HMENU menu, Log* log) : MDIFrame("Frame", menu), log_(log) {
    Attr.X = 10;
    Attr.Y = 10;
    Attr.W = 640;
    Attr.H = 480;
    bar = new Bar(this, log);
    OnCommand(kSave, [this] { log_->push_back("frame:save"); });
    OnCommand(kOpen, [this] { log_->push_back("frame:open"); });
    OnCommand(kNewMonth, [this] { log_->push_back("frame:newmonth"); });
    OnCommand(kSearch, [this] { log_->push_back("frame:search"); });
    OnCommand(kShowBalance, [this] { log_->push_back("frame:balance"); });
    OnCommand(kExit, [this] { CloseWindow(); });
    OnMessage(WM_SIZE, [this](Message& m) {
      DefaultProcessing(m);
      int w = LOWORD(m.lParam), h = HIWORD(m.lParam);
      sizes.push_back({w, h});
      if (ClientWnd && ClientWnd->HWindow) MoveWindow(ClientWnd->HWindow, 0, 57, w, h - 57, TRUE);
      if (bar && bar->HWindow) MoveWindow(bar->HWindow, -1, -1, w + 2, 30, TRUE);
    });
  }
  ~Frame() override { log_->push_back("destroyed:frame"); }

  Bar* bar = nullptr;
  std::vector<std::pair<int, int>> sizes;

 private:
  Log* log_;
};

class TestApp : public Application {
 public:
  TestApp(Log* log) : Application("QuillfenWindowTest"), log_(log) {}
  void InitMainWindow() override {
    menu = LoadMenu("TESTMENU");
    MainWindow = frame = new Frame(menu, log_);
  }
  void InitInstance() override {
    Application::InitInstance();
    HAccTable = LoadAccelerators(900);
  }
  // Adds a maximised document window, as the program's register.
  Document* AddDocument(const char* title) {
    auto* doc = new Document(frame, title, log_);
    MakeWindow(doc);
    HWND client = frame->ClientWnd->HWindow;
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(GetWindow(client, GW_CHILD)), 0);
    return doc;
  }
  Frame* frame = nullptr;
  HMENU menu = nullptr;

 private:
  Log* log_;
};

// A started test application with its frame shown.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestResources();
    app = std::make_unique<TestApp>(&log);
    ASSERT_TRUE(app->Initialize());
    platform::ProcessEvents();
  }
  void TearDown() override {
    app.reset();
    platform::ProcessEvents();
  }
  bool Logged(const std::string& entry) const {
    for (const auto& e : log)
      if (e == entry) return true;
    return false;
  }
  Log log;
  std::unique_ptr<TestApp> app;
};

}  // namespace window_test
