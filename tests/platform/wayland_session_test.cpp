// The program in a Wayland session: under weston (headless, started here),
// each case of the Wayland client test program runs as its own process and
// must pass there, not skip; a protocol error ends the client with exit
// code 1 and fails its case with the compositor's log. Skipped, with the
// reason, where weston cannot start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/wayland_compositor.h"

namespace {

struct ClientCase {
  const char* name;
  wayland::Shell shell;
};

void PrintTo(const ClientCase& c, std::ostream* out) { *out << c.name; }

class WaylandSession : public ::testing::TestWithParam<ClientCase> {};

TEST_P(WaylandSession, Client) {
  wayland::Compositor weston(GetParam().shell);
  if (!weston.Running()) GTEST_SKIP() << weston.Why();
  const wayland::ClientRun run = weston.RunClient(QF_WAYLAND_CLIENT, std::string("WaylandClient.") + GetParam().name);
  EXPECT_EQ(run.status, 0) << run.output << "\nweston's log:\n" << weston.Log();
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Protocol error"), std::string::npos) << run.output;
}

// Under the desktop shell every window is asked to be maximized and made
// full screen; under the kiosk shell the compositor makes the frame full
// screen itself and sizes dialogs to the output on its own.
INSTANTIATE_TEST_SUITE_P(
    Weston, WaylandSession,
    ::testing::Values(ClientCase{"TheFrameShowsWhole", wayland::Shell::Desktop},
                      ClientCase{"CheckEntryThenTheFrameEnlarged", wayland::Shell::Desktop},
                      ClientCase{"NewMonth", wayland::Shell::Desktop}, ClientCase{"Search", wayland::Shell::Desktop},
                      ClientCase{"NewAccount", wayland::Shell::Desktop},
                      ClientCase{"TheFileDialogThenTheMonthOpens", wayland::Shell::Desktop},
                      ClientCase{"MessageBoxesAndTheirTitles", wayland::Shell::Desktop},
                      ClientCase{"UnderTheKioskShell", wayland::Shell::Kiosk}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return std::string(info.param.name); });

}  // namespace
