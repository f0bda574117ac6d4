// How the program's top-level windows keep their designed size where the
// compositor has the last word on sizes (a Wayland session), and how the
// frame's designed size is fitted to the room there. Internal to the
// platform.
//
// Under X11 (and offscreen) a fixed-size window is simply fixed and the
// frame keeps its designed size: nothing here changes them. Under Wayland
// the toolkit bounds every size it answers a configure with by the
// window's minimum and maximum size, and a maximized configure that is not
// answered with exactly its size ends the connection. So there a window of
// designed size gets no size bounds: maximized or full screen (by a key
// binding of the compositor, a tiling layout, or the maximize button the
// toolkit's own title bar draws on every window, or by the compositor as
// the window opens) it takes the size it is given, its content staying at
// its place from the top left; back in the normal state it returns to its
// designed size. Which of the two a new size calls for is decided once the
// toolkit has delivered the events it queued with it (it can deliver a
// maximized configure's size before the maximized state) and the window
// has the size the window system holds. Where the toolkit draws the
// title bar itself, a small window is made wide enough to show its title.
//
// Does not: place windows (a Wayland compositor places them itself and
// takes no position from the program).
#pragma once

#include <QMargins>
#include <QMessageBox>
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

// True where the compositor sizes and places the windows (Wayland).
bool CompositorOwnsWindowSizes();

// Before the toolkit starts: a window whose frame the compositor is late to
// show (a busy machine) stays shown to the toolkit. Where the toolkit gives
// up waiting (after 100 ms by default) it counts the window hidden and, until
// the frame is shown, answers configures without telling the compositor the
// window's new geometry: a maximized configure then ends the connection at
// the next commit, which still has the old one.
void WaitForLateFrames();

// Gives a top-level window its designed size and keeps it there (see
// above). Call it again when the designed size changes.
void KeepDesignedSize(QWidget& window, QSize size);

// The frame's size where the compositor owns sizes: the designed size is
// the whole window's, title bar and border included (as the designed
// position and size leave a gap round the frame on the screen); it is
// bounded by the room the desktop reports, and the frame's margins come off
// it. Where no margins are reported, only the room bounds it.
QSize FittedFrameSize(QSize designed, QSize room, QMargins frame);
// Once shown (when its frame margins are known), the frame is fitted so,
// unless the compositor has maximized it or made it full screen by then;
// where the compositor does not own sizes nothing changes.
void FitFrameWhenShown(QWidget& frame);

// The width of a window whose title bar the toolkit draws that shows the
// whole title: the title bar centres the title over the whole width and
// clips it between the window icon and the three buttons on the right.
int TitleBarWidth(const QString& title, QMargins frame);

// A message box fixes its own size whenever it lays itself out; where the
// compositor owns sizes that size becomes its designed size instead, and it
// does not lay itself out again while maximized or full screen.
class SizedMessageBox : public QMessageBox {
 public:
  explicit SizedMessageBox(QWidget* parent) : QMessageBox(parent) {}

 protected:
  bool event(QEvent* event) override;
};

}  // namespace platform
