// The MDI client's operations: the active document window, maximising
// (every child fills the client, the active one on top, no caption), and
// the keyboard interface's next-window step.
#include "platform/qt/client_widget.h"
#include "platform/qt/window_native.h"
#include "platform/qt/window_system.h"

namespace platform {
namespace {

// Returns a copy in creation order without the children marked as dying, so that layout, stepping
// and the choice of a new active document pass over a window on its way out.
std::vector<WindowNative*> Documents(WindowNative* client) {
  std::vector<WindowNative*> docs;
  for (NativeWindow* n : client->children)
    if (auto* w = AsWindowNative(n); w && w->kind == WindowNative::Kind::MDIChild && !w->dying) docs.push_back(w);
  return docs;
}

WindowNative* FrameOf(WindowNative* client) { return AsWindowNative(client->parent); }

void FocusDocument(WindowNative* child) {
  RecordFocus(child);
  if (child->client) child->client->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Gives null for a dead handle, a window that is not an MDI frame, or a frame without a client.
// IsLive has to come first, since it looks the pointer up without dereferencing it, and the cast
// relies on IsMDIFrame.
WindowNative* FrameClient(HWND frame) {
  if (!NativeWindow::IsLive(frame) || !frame->object || !frame->object->IsMDIFrame()) return nullptr;
  MDIClient* client = static_cast<MDIFrame*>(frame->object)->ClientWnd;
  return client ? AsWindowNative(client->HWindow) : nullptr;
}

// The layout step does nothing unless the client is maximised, so a new child fills a maximised
// client and otherwise keeps its own geometry.
void MdiAdd(WindowNative* client, WindowNative* child) {
  MdiActivate(client, child);
  MdiLayout(client);
}

void MdiActivate(WindowNative* client, WindowNative* child) {
  client->activeChild = child;
  if (child->widget) child->widget->raise();
  FocusDocument(child);
  if (WindowNative* frame = FrameOf(client)) frame->UpdateFrameCaption();
}

void MdiMaximize(WindowNative* client, WindowNative* child) {
  client->maximized = true;
  MdiActivate(client, child);
  MdiLayout(client);
}

void MdiLayout(WindowNative* client) {
  if (!client->maximized || !client->client) return;
  QRect area = client->client->rect();
  for (WindowNative* doc : Documents(client)) {
    auto* box = dynamic_cast<BoxWidget*>(doc->widget.data());
    if (box) box->border = false;
    if (doc->widget && doc->widget->geometry() != area) doc->widget->setGeometry(area);
    doc->LayoutOuter();
  }
  // All documents now cover the same area, so stacking order alone decides which one is seen.
  if (client->activeChild && client->activeChild->widget) client->activeChild->widget->raise();
  if (WindowNative* frame = FrameOf(client)) frame->UpdateFrameCaption();
}

void MdiRemove(WindowNative* client, WindowNative* child) {
  // Read before a successor is chosen, because FocusDocument below overwrites the record.
  bool hadFocus = FocusRecord() == child;
  if (client->activeChild == child) {
    client->activeChild = nullptr;
    std::vector<WindowNative*> docs = Documents(client);
    // Takes the newest remaining document: with A, B and C open, removing an active C activates B.
    // The child is compared explicitly because it may not be marked as dying yet.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
      if (*it != child) {
        client->activeChild = *it;
        break;
      }
  }
  // With the last document gone the maximised state ends too, so the next one added does not start
  // maximised.
  if (!client->activeChild) client->maximized = false;
  if (client->activeChild) {
    if (client->activeChild->widget) client->activeChild->widget->raise();
    if (hadFocus) FocusDocument(client->activeChild);
  } else if (hadFocus) {
    RecordFocus(FrameOf(client));
  }
  if (WindowNative* frame = FrameOf(client)) frame->UpdateFrameCaption();
}

void MdiNext(WindowNative* client) {
  std::vector<WindowNative*> docs = Documents(client);
  if (docs.empty()) return;
  std::size_t next = 0;
  // Wraps from the newest to the oldest: with three documents and index 2 active, (2 + 1) % 3
  // gives 0. When no document is active, next stays 0.
  for (std::size_t i = 0; i < docs.size(); ++i)
    if (docs[i] == client->activeChild) next = (i + 1) % docs.size();
  MdiActivate(client, docs[next]);
  MdiLayout(client);
}

}  // namespace platform
