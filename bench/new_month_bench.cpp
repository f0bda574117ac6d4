// New Month of a full month (32767 entries) to the register's first
// complete paint, against reading the same month file alone, in the same
// run on the offscreen platform. Two full months take turns, so each New
// Month also frees the full month before it, as a person switching months
// meets it. The time runs from the press of OK in the New Month dialog to
// the register painted under its new title. Two ratios: "x_floor", that
// time over the read's plus the toolkit's own drawing of the same screen of
// text (QPainter::drawText of the visible rows into an image of the
// client's size), the goal under 1.3; and "x_read", over the read's alone
// (under 1.5).
#include <benchmark/benchmark.h>

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <chrono>
#include <string>

#include "app/qf_window.h"
#include "bench/full_month_account.h"
#include "data/check_list.h"
#include "data/month_file.h"
#include "data/open_account_state.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/testing/driver.h"
#include "platform/testing/scripted_user.h"
#include "platform/window.h"
#include "register/check_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace platform::test;
using bench::MonthButton;
using bench::Since;

bench::FullMonthAccount& TheAccount() {
  static bench::FullMonthAccount account;
  return account;
}

// Reading month m's file alone, as New Month reads it.
double ReadAlone(int month) {
  ClearCheckList();
  const std::string path = (TheAccount().dir / ("home" + std::to_string(month) + ".dat")).string();
  const auto start = Clock::now();
  HFILE file = _lopen(path.c_str(), OF_READ);
  ReadMonthFile(file);
  _lclose(file);
  return Since(start);
}

// The toolkit alone drawing what the register shows of the list: every
// visible row's texts at the register's columns, in the system font, into
// a fresh image of the client's size at the screen's pixel ratio.
double DrawScreenAlone(HWND reg) {
  RECT client;
  GetClientRect(reg, &client);
  const QSize size(client.right - client.left, client.bottom - client.top);
  const auto start = Clock::now();
  const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  painter.setFont(font);
  const int ascent = painter.fontMetrics().ascent();
  int y = 0;
  for (const CheckRec* c = CheckHead; c && y < size.height(); c = c->Next, y += RowHeight) {
    if (c->Cancelled) painter.drawText(5, y + ascent, QStringLiteral("*"));
    painter.drawText(20, y + ascent, QString::fromLatin1(c->Number));
    painter.drawText(72, y + ascent, QString::fromLatin1(c->Date));
    const QString amount = QString::fromLatin1(c->Amount);
    painter.drawText(205 - painter.fontMetrics().horizontalAdvance(amount), y + ascent, amount);
    painter.drawText(215, y + ascent, QString::fromLatin1(c->Payee).left(24));
    painter.drawText(415, y + ascent, QString::fromLatin1(c->Memo) + QString(25, u' '));
  }
  painter.end();
  return Since(start);
}

// New Month, choosing month m: from the press of OK to the painted register.
double NewMonth(ScriptedUser& user, int month) {
  Clock::time_point pressed;
  user.InDialog(120, {Tick(MonthButton(month)), Look([&](const DialogView&) { pressed = Clock::now(); }),
                      Press(IDOK)});
  ChooseMenu(115);
  HWND reg = TheAccount().frame->RegisterWindow->HWindow;
  UpdateWindow(reg);
  return Since(pressed);
}

void BM_NewMonthFullMonth(benchmark::State& state) {
  ScriptedUser user;
  int month = 1;
  double total = 0, readTotal = 0, drawTotal = 0;
  for (auto _ : state) {
    month = month == 1 ? 2 : 1;
    const double t = NewMonth(user, month);
    state.SetIterationTime(t);
    total += t;
    // The read of the other month alone, then that month back in the
    // register, so the next New Month again replaces a full month.
    readTotal += ReadAlone(month == 1 ? 2 : 1);
    ClearCheckList();
    HFILE file = _lopen(MonthPath, OF_READ);
    ReadMonthFile(file);
    _lclose(file);
    drawTotal += DrawScreenAlone(TheAccount().frame->RegisterWindow->HWindow);
  }
  if (CheckCount != MaxMonthEntries) state.SkipWithError("the month did not load whole");
  if (WindowTitle(TheAccount().frame->RegisterWindow->HWindow) != MonthPath) state.SkipWithError("not retitled");
  state.counters["read_ms"] = readTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["draw_ms"] = drawTotal * 1000 / static_cast<double>(state.iterations());
  state.counters["x_read"] = total / readTotal;
  state.counters["x_floor"] = total / (readTotal + drawTotal);
}

BENCHMARK(BM_NewMonthFullMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnFullMonths(argc, argv, "new_month_bench", TheAccount()); }
