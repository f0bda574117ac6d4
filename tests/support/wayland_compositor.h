// A real Wayland compositor for the Wayland tests: weston's headless back
// end (Debian's weston), started for one test with its own runtime folder
// and socket under /tmp, on one 1024 by 768 output, with the desktop shell
// (its panel hidden, so that the output is the whole room a window has) or
// the kiosk shell (which makes every window without a parent full screen).
// Given a configure number, the client reaches it through a relay that has
// it maximize every new window at that configure (wayland_relay.h).
// RunClient runs one case of the Wayland client test program under it, as
// its own process on the toolkit's wayland platform. Header-only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wayland_relay.h"

extern char** environ;

namespace wayland {

enum class Shell { Desktop, Kiosk };

struct ClientRun {
  int status = -1;     // the exit status, -1 when it did not end by itself
  std::string output;  // what it printed
};

class Compositor {
 public:
  explicit Compositor(Shell shell = Shell::Desktop, int maximizeAt = 0) {
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/quillfen-weston-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      why_ = "no folder for the compositor in /tmp";
      return;
    }
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0700);
    std::ofstream(dir_ + "/weston.ini") << "[core]\nidle-time=0\n[shell]\npanel-position=none\n";
    std::vector<std::string> args = {"weston", "--backend=headless-backend.so", "--socket=wayland-qf",
                                     "--width=1024", "--height=768", "--idle-time=0",
                                     "--config=" + dir_ + "/weston.ini", "--log=" + dir_ + "/weston.log"};
    if (shell == Shell::Kiosk) args.push_back("--shell=kiosk-shell.so");
    pid_ = Spawn(args, {"XDG_RUNTIME_DIR=" + dir_}, dir_ + "/weston.out");
    if (pid_ <= 0) {
      why_ = "weston cannot be started (is the weston package installed?)";
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    while (!fs::exists(Socket(), ec) && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "weston ended at start: " + Log();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!fs::exists(Socket(), ec)) {
      why_ = "weston made no socket in 20 s: " + Log();
      return;
    }
    if (maximizeAt > 0) {
      relay_ = std::make_unique<MaximizingRelay>(dir_ + "/wayland-relay", Socket(), maximizeAt);
      if (!relay_->Running()) why_ = "no relay socket in " + dir_;
    }
  }
  ~Compositor() {
    relay_.reset();
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  bool Running() const { return pid_ > 0 && why_.empty(); }
  const std::string& Why() const { return why_; }
  std::string Socket() const { return dir_ + "/wayland-qf"; }
  // The socket clients connect to: the relay's where there is one.
  std::string ClientSocket() const { return relay_ ? dir_ + "/wayland-relay" : Socket(); }
  // Where there is a relay: for each top-level window, the configure that
  // first maximized it (see MaximizingRelay).
  std::vector<int> MaximizedAt() const { return relay_ ? relay_->MaximizedAt() : std::vector<int>(); }
  // The compositor's own log, for a failure's message.
  std::string Log() const {
    std::ifstream in(dir_ + "/weston.log");
    std::stringstream text;
    text << in.rdbuf();
    std::ifstream out(dir_ + "/weston.out");
    text << out.rdbuf();
    return text.str();
  }

  // One case of the client program, as a Wayland client of this compositor
  // (the socket by its full path: the test program makes a runtime folder
  // of its own). The headless back end has no seat, and the toolkit's
  // Wayland text input asks the missing seat for its input device while a
  // line edit draws its cursor: the client takes no input method there
  // (its keys come from the scripted user). Ended after two minutes.
  ClientRun RunClient(const std::string& program, const std::string& testCase) const {
    ClientRun run;
    const std::string output = dir_ + "/client.out";
    pid_t client = Spawn({program, "--gtest_filter=" + testCase},
                         {"WAYLAND_DISPLAY=" + ClientSocket(), "QT_QPA_PLATFORM=wayland", "QT_IM_MODULE=none",
                          "DISPLAY="}, output);
    if (client <= 0) {
      run.output = "the client program cannot be started";
      return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (::waitpid(client, &status, WNOHANG) != client) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(client, SIGKILL);
        ::waitpid(client, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
  }

 private:
  // Starts a program with these variables set over the test's own (an empty
  // value unsets one), its output into a file; its process id, or -1.
  static pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& vars,
                     const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      bool replaced = false;
      for (const std::string& var : vars)
        replaced = replaced || entry.compare(0, var.find('=') + 1, var, 0, var.find('=') + 1) == 0;
      if (!replaced) env.push_back(entry);
    }
    for (const std::string& var : vars)
      if (var.back() != '=') env.push_back(var);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
  }

  std::string dir_;
  pid_t pid_ = -1;
  std::string why_;
  std::unique_ptr<MaximizingRelay> relay_;
};

}  // namespace wayland
