// The vertical scroll bar of a window with WS_VSCROLL, kept in step with its
// window object's scroller. Internal to the platform.
#pragma once

class Scroller;

namespace platform {

class WindowNative;

// Connects the window's scroll bar to its scroller (line, page and box
// moves scroll the window) and shows the scroller's state.
void AttachScrollBar(WindowNative* window);
// Shows the scroller's range, steps, position and tracking on its bar.
void SyncScrollBar(Scroller* scroller);

}  // namespace platform
