// A relay between a Wayland client and the compositor that makes the
// compositor maximize every new top-level window at a chosen configure,
// the way a busy tiling compositor does:
// - at the first: the request goes in right after the window is made,
//   before its first commit;
// - at the Nth: each configure before configure N - 1 is followed at once
//   by a request to leave the maximized state, which the compositor answers
//   with another configure in the normal state; after configure N - 1 the
//   frame callbacks the compositor sends the client are held back, and the
//   maximize request goes in only once they have been late for longer than
//   a client waits for one (the toolkit waits 100 ms); they are passed on
//   a while after it.
// The requests are the client's own set_maximized and unset_maximized as
// the compositor sees them, so the compositor configures the window
// maximized and checks every commit against that state itself; the client
// never asked. Everything else passes through unchanged and in order,
// file descriptors included. It records at which configure each window was
// first configured maximized. Runs on a thread of its own. Header-only.
//
// Reads the wire format only as far as it needs: the registry's bindings of
// wl_compositor and xdg_wm_base, the surfaces, frame callbacks, xdg_surface
// and xdg_toplevel made from them, their configure and done events and the
// ids the compositor deletes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wayland {

class MaximizingRelay {
 public:
  using Clock = std::chrono::steady_clock;
  // How long after configure N - 1 the maximize request goes in, and how
  // long after that the held frame callbacks are passed on.
  static constexpr std::chrono::milliseconds LateFrame{250}, AfterMaximize{150};

  // Listens on socket for clients, each relayed to the compositor's socket.
  MaximizingRelay(std::string socket, std::string compositor, int maximizeAt)
      : socket_(std::move(socket)), compositor_(std::move(compositor)), maximizeAt_(maximizeAt) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address(socket_);
    ::unlink(socket_.c_str());
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
      Close(listener_);
      return;
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~MaximizingRelay() {
    if (thread_.joinable()) {
      const char byte = 0;
      [[maybe_unused]] ssize_t n = ::write(stop_[1], &byte, 1);
      thread_.join();
    }
    Close(stop_[0]);
    Close(stop_[1]);
    Close(listener_);
    ::unlink(socket_.c_str());
  }
  MaximizingRelay(const MaximizingRelay&) = delete;
  MaximizingRelay& operator=(const MaximizingRelay&) = delete;

  bool Running() const { return thread_.joinable(); }

  // For each top-level window made, in order: the number of the configure
  // (from 1) that first carried the maximized state, 0 when none did.
  std::vector<int> MaximizedAt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maximizedAt_;
  }

 private:
  static constexpr std::uint32_t MaximizedState = 1;                      // xdg_toplevel.state
  static constexpr std::uint32_t SetMaximized = 9, UnsetMaximized = 10;  // xdg_toplevel requests

  enum class Kind { Display, Registry, Compositor, Surface, FrameCallback, WmBase, XdgSurface, Toplevel };

  struct Object {
    Kind kind;
    std::uint32_t toplevel = 0;  // an xdg_surface's toplevel
    int configures = 0;          // of an xdg_surface, sent so far
    bool maximizedSeen = false;  // of a toplevel's configures since the last xdg_surface configure
    int window = -1;             // of a toplevel: its index in maximizedAt_
  };

  // A request on a toplevel sent in the client's name, now or at a time.
  struct Injected {
    std::uint32_t toplevel = 0;  // none when 0
    std::uint32_t opcode = 0;
    Clock::time_point at{};
  };

  // One client's two streams and what they made.
  struct Link {
    int client = -1;
    int server = -1;
    std::vector<std::uint8_t> fromClient, fromServer;  // bytes of a message not yet whole
    std::vector<int> fdsFromClient, fdsFromServer;     // received, not yet passed on
    std::map<std::uint32_t, Object> objects;
    std::vector<Injected> due;                    // requests waiting for their time
    Clock::time_point holdUntil{};                // frame callbacks are held until then
    std::vector<std::uint8_t> held;               // their events, in order
    std::vector<std::uint32_t> heldIds;           // the callbacks whose deletion is held with them
  };

  static sockaddr_un Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
  }
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  static std::uint32_t Word(const std::uint8_t* at) {
    std::uint32_t w;
    std::memcpy(&w, at, 4);
    return w;
  }
  // The bytes a string or array argument takes: its length word, padded.
  static std::size_t Sized(const std::uint8_t* at) { return 4 + ((Word(at) + 3) & ~3u); }

  void Run() {
    std::vector<Link> links;
    for (;;) {
      std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const Link& l : links) {
        fds.push_back({l.client, POLLIN, 0});
        fds.push_back({l.server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), Wait(links)) < 0) continue;
      if (fds[0].revents) break;
      const std::size_t polled = links.size();  // a client accepted now is polled next time
      if (fds[1].revents & POLLIN) Accept(links);
      for (std::size_t i = 0; i < polled; ++i) {
        Link& l = links[i];
        bool open = (!fds[2 + 2 * i].revents || Pass(l, true)) && (!fds[3 + 2 * i].revents || Pass(l, false));
        open = open && Timed(l);
        if (!open) {
          Close(l.client);
          Close(l.server);
        }
      }
      std::erase_if(links, [](const Link& l) { return l.client < 0; });
    }
    for (Link& l : links) {
      Close(l.client);
      Close(l.server);
    }
  }

  // Milliseconds until the next timed request or release, -1 for none.
  static int Wait(const std::vector<Link>& links) {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    for (const Link& l : links) {
      for (const Injected& i : l.due) next = std::min(next, i.at);
      if (!l.held.empty()) next = std::min(next, l.holdUntil);
    }
    if (next == Clock::time_point::max()) return -1;
    if (next <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
  }

  // Sends the requests whose time has come, then the held frame callbacks
  // once their time is over.
  bool Timed(Link& l) {
    const Clock::time_point now = Clock::now();
    bool open = true;
    for (auto i = l.due.begin(); i != l.due.end();) {
      if (i->at > now) {
        ++i;
        continue;
      }
      open = open && Inject(l, *i);
      i = l.due.erase(i);
    }
    if (open && !l.held.empty() && l.holdUntil <= now) {
      std::vector<int> none;
      open = Send(l.client, l.held.data(), l.held.size(), none);
      l.held.clear();
      l.heldIds.clear();
    }
    return open;
  }

  void Accept(std::vector<Link>& links) {
    Link l;
    l.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    l.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address(compositor_);
    if (l.client < 0 || l.server < 0 || ::connect(l.server, reinterpret_cast<sockaddr*>(&address), sizeof address)) {
      Close(l.client);
      Close(l.server);
      return;
    }
    l.objects[1] = Object{Kind::Display};
    links.push_back(std::move(l));
  }

  // Reads what one side sent and passes on each whole message (noting what
  // it makes), and the file descriptors that came with it; a frame
  // callback's events may be held back instead. False once closed.
  bool Pass(Link& l, bool fromClient) {
    std::uint8_t data[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(28 * sizeof(int))];
    iovec io{data, sizeof data};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n;
    do n = ::recvmsg(fromClient ? l.client : l.server, &message, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    std::vector<int>& fds = fromClient ? l.fdsFromClient : l.fdsFromServer;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (std::size_t i = 0; i < count; ++i) {
        int fd;
        std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
        fds.push_back(fd);
      }
    }
    std::vector<std::uint8_t>& pending = fromClient ? l.fromClient : l.fromServer;
    const int to = fromClient ? l.server : l.client;
    pending.insert(pending.end(), data, data + n);
    std::size_t whole = 0, sent = 0;
    bool open = true;
    while (open && pending.size() - whole >= 8) {
      const std::size_t size = Word(&pending[whole + 4]) >> 16;
      if (size < 8 || pending.size() - whole < size) break;
      bool hold = false;
      const Injected request =
          fromClient ? Request(l, &pending[whole], size) : Event(l, &pending[whole], size, hold);
      if (hold) {
        open = Send(to, pending.data() + sent, whole - sent, fds);
        l.held.insert(l.held.end(), pending.begin() + whole, pending.begin() + whole + size);
        sent = whole + size;
      }
      whole += size;
      if (request.toplevel && request.at > Clock::time_point{}) {
        l.due.push_back(request);
      } else if (request.toplevel) {  // right after the message that calls for it
        open = open && Send(to, pending.data() + sent, whole - sent, fds) && Inject(l, request);
        sent = whole;
      }
    }
    if (open && whole > sent) open = Send(to, pending.data() + sent, whole - sent, fds);
    pending.erase(pending.begin(), pending.begin() + whole);
    return open;
  }

  // Notes what a request makes; what to send after it.
  Injected Request(Link& l, const std::uint8_t* m, std::size_t size) {
    const auto found = l.objects.find(Word(m));
    if (found == l.objects.end()) return {};
    const Kind kind = found->second.kind;
    const std::uint32_t opcode = Word(m + 4) & 0xffff;
    const std::uint8_t* args = m + 8;
    if (size < 12) return {};
    if (kind == Kind::Display && opcode == 1) {  // get_registry
      l.objects[Word(args)] = Object{Kind::Registry};
    } else if (kind == Kind::Registry && opcode == 0 && size >= 16) {  // bind
      const std::uint8_t* name = args + 4;
      const std::string interface(reinterpret_cast<const char*>(name + 4), std::max<std::uint32_t>(Word(name), 1) - 1);
      const std::uint8_t* id = name + Sized(name) + 4;
      if (id + 4 > m + size) return {};
      if (interface == "xdg_wm_base") l.objects[Word(id)] = Object{Kind::WmBase};
      if (interface == "wl_compositor") l.objects[Word(id)] = Object{Kind::Compositor};
    } else if (kind == Kind::Compositor && opcode == 0) {  // create_surface
      l.objects[Word(args)] = Object{Kind::Surface};
    } else if (kind == Kind::Surface && opcode == 3) {  // frame
      l.objects[Word(args)] = Object{Kind::FrameCallback};
    } else if (kind == Kind::WmBase && opcode == 2) {  // get_xdg_surface
      l.objects[Word(args)] = Object{Kind::XdgSurface};
    } else if (kind == Kind::XdgSurface && opcode == 1) {  // get_toplevel
      const std::uint32_t toplevel = Word(args);
      Object made{Kind::Toplevel};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        made.window = static_cast<int>(maximizedAt_.size());
        maximizedAt_.push_back(0);
      }
      l.objects[toplevel] = made;
      found->second.toplevel = toplevel;
      if (maximizeAt_ == 1) return {toplevel, SetMaximized};
    }
    return {};
  }

  // Notes what an event says; what to send once it is passed on, and
  // whether to hold it back.
  Injected Event(Link& l, const std::uint8_t* m, std::size_t size, bool& hold) {
    const std::uint32_t opcode = Word(m + 4) & 0xffff;
    const std::uint8_t* args = m + 8;
    if (Word(m) == 1 && opcode == 1 && size >= 12) {  // wl_display.delete_id
      const std::uint32_t id = Word(args);
      hold = std::find(l.heldIds.begin(), l.heldIds.end(), id) != l.heldIds.end();
      l.objects.erase(id);
      return {};
    }
    const auto found = l.objects.find(Word(m));
    if (found == l.objects.end() || opcode != 0) return {};
    Object& object = found->second;
    if (object.kind == Kind::FrameCallback && Clock::now() < l.holdUntil) {  // done
      hold = true;
      l.heldIds.push_back(Word(m));
    } else if (object.kind == Kind::Toplevel && size >= 20) {  // configure: width, height, states
      const std::uint8_t* states = args + 8;
      const std::size_t count = std::min<std::size_t>(Word(states), size - 20) / 4;
      for (std::size_t i = 0; i < count; ++i) object.maximizedSeen |= Word(states + 4 + 4 * i) == MaximizedState;
    } else if (object.kind == Kind::XdgSurface && object.toplevel) {  // configure
      const int number = ++object.configures;
      Object& toplevel = l.objects[object.toplevel];
      if (toplevel.maximizedSeen) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (maximizedAt_[toplevel.window] == 0) maximizedAt_[toplevel.window] = number;
      }
      toplevel.maximizedSeen = false;
      if (number < maximizeAt_ - 1) return {object.toplevel, UnsetMaximized};
      if (number == maximizeAt_ - 1) {
        const Clock::time_point at = Clock::now() + LateFrame;
        l.holdUntil = at + AfterMaximize;
        return {object.toplevel, SetMaximized, at};
      }
    }
    return {};
  }

  static bool Inject(Link& l, const Injected& request) {
    const std::uint32_t message[2] = {request.toplevel, (8u << 16) | request.opcode};
    std::vector<int> none;
    return Send(l.server, message, sizeof message, none);
  }

  // Sends all of data, with the file descriptors (then closed here).
  static bool Send(int fd, const void* data, std::size_t size, std::vector<int>& fds) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      iovec io{const_cast<std::uint8_t*>(bytes), size};
      msghdr message{};
      message.msg_iov = &io;
      message.msg_iovlen = 1;
      std::vector<char> control;
      if (!fds.empty()) {
        control.resize(CMSG_SPACE(fds.size() * sizeof(int)));
        message.msg_control = control.data();
        message.msg_controllen = control.size();
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(fds.size() * sizeof(int));
        std::memcpy(CMSG_DATA(c), fds.data(), fds.size() * sizeof(int));
      }
      const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      for (int passed : fds) ::close(passed);
      fds.clear();
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  std::string socket_, compositor_;
  int maximizeAt_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<int> maximizedAt_;
};

}  // namespace wayland
