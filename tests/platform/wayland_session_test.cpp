// The program in a Wayland session: under weston (headless, started here),
// each case of the Wayland client test program runs as its own process and
// must pass there, not skip; a protocol error ends the client with exit
// code 1 and fails its case with the compositor's log. Skipped, with the
// reason, where weston cannot start. A case may run through a relay that
// has weston maximize every new window at a given configure; it checks
// that each window was maximized at exactly that one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/wayland_compositor.h"

namespace {

struct ClientCase {
  const char* name;
  wayland::Shell shell;
  int maximizeAt = 0;  // the configure at which the compositor maximizes each new window, 0 never
};

std::string CaseName(const ClientCase& c) {
  return c.maximizeAt ? std::string(c.name) + "AtConfigure" + std::to_string(c.maximizeAt) : c.name;
}
void PrintTo(const ClientCase& c, std::ostream* out) { *out << CaseName(c); }

class WaylandSession : public ::testing::TestWithParam<ClientCase> {};

TEST_P(WaylandSession, Client) {
  wayland::Compositor weston(GetParam().shell, GetParam().maximizeAt);
  if (!weston.Running()) GTEST_SKIP() << weston.Why();
  const wayland::ClientRun run = weston.RunClient(QF_WAYLAND_CLIENT, std::string("WaylandClient.") + GetParam().name);
  EXPECT_EQ(run.status, 0) << run.output << "\nweston's log:\n" << weston.Log();
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Protocol error"), std::string::npos) << run.output;
  // The maximized configure came at the one asked for, for every window.
  for (int at : weston.MaximizedAt()) EXPECT_EQ(at, GetParam().maximizeAt);
  if (GetParam().maximizeAt) {
    EXPECT_FALSE(weston.MaximizedAt().empty()) << "no window went through the relay";
  }
}

// Under the desktop shell every window is asked to be maximized and made
// full screen; under the kiosk shell the compositor makes the frame full
// screen itself and sizes dialogs to the output on its own. Through the
// relay, weston maximizes each new window unasked at its first configure
// (before the window's first commit), at its second (sent while the window
// waits for a late frame) or at its third (after a configure in the normal
// state).
INSTANTIATE_TEST_SUITE_P(
    Weston, WaylandSession,
    ::testing::Values(ClientCase{"TheFrameShowsWhole", wayland::Shell::Desktop},
                      ClientCase{"CheckEntryThenTheFrameEnlarged", wayland::Shell::Desktop},
                      ClientCase{"NewMonth", wayland::Shell::Desktop}, ClientCase{"Search", wayland::Shell::Desktop},
                      ClientCase{"NewAccount", wayland::Shell::Desktop},
                      ClientCase{"TheFileDialogThenTheMonthOpens", wayland::Shell::Desktop},
                      ClientCase{"MessageBoxesAndTheirTitles", wayland::Shell::Desktop},
                      ClientCase{"UnderTheKioskShell", wayland::Shell::Kiosk},
                      ClientCase{"EveryWindowMaximizedAsItOpens", wayland::Shell::Desktop, 1},
                      ClientCase{"EveryWindowMaximizedAsItOpens", wayland::Shell::Desktop, 2},
                      ClientCase{"EveryWindowMaximizedAsItOpens", wayland::Shell::Desktop, 3}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return CaseName(info.param); });

}  // namespace
