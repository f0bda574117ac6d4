/*
 * Keeps two process-wide registries, the set of live native windows and a map from widgets to
 * them, which the constructor fills and the destructor clears. IsLive compares pointer values
 * without dereferencing, so even a stale handle can be asked about.
 */
#include "platform/qt/native_window.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/window_system.h"

namespace platform {
namespace {

// Never destroyed: handles may be asked about until the process ends.
std::unordered_set<const NativeWindow*>& Live() {
  static auto* live = new std::unordered_set<const NativeWindow*>;
  return *live;
}

std::unordered_map<const QWidget*, NativeWindow*>& ByWidget() {
  static auto* map = new std::unordered_map<const QWidget*, NativeWindow*>;
  return *map;
}

}  // namespace

NativeWindow::NativeWindow(Window* object, QWidget* widget, NativeWindow* parent, int id)
    : object(object), widget(widget), parent(parent), id(id) {
  Live().insert(this);
  if (widget) ByWidget()[widget] = this;
  if (parent) parent->children.push_back(this);
}

NativeWindow::~NativeWindow() {
  Live().erase(this);
  if (FocusRecord() == this) RecordFocus(nullptr);
  // Searched by value, because the QPointer may already be null if the widget died first, and its
  // key would then be unknown.
  for (auto it = ByWidget().begin(); it != ByWidget().end();) {
    if (it->second == this)
      it = ByWidget().erase(it);
    else
      ++it;
  }
  if (parent && IsLive(parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children are not deleted here; they lose their parent pointer so that it does not dangle.
  for (NativeWindow* child : children)
    if (IsLive(child)) child->parent = nullptr;
}

void NativeWindow::SetText(const QString& text) {
  if (widget) widget->setWindowTitle(text);
}

QString NativeWindow::Text() const { return widget ? widget->windowTitle() : QString(); }

NativeWindow* NativeWindow::FromWidget(const QWidget* w) {
  const auto& map = ByWidget();
  // Climbs the parents, so a helper widget inside a control resolves to that control's window.
  for (; w; w = w->parentWidget()) {
    auto it = map.find(w);
    if (it != map.end()) return it->second;
  }
  return nullptr;
}

bool NativeWindow::IsLive(const NativeWindow* wnd) { return wnd && Live().count(wnd) != 0; }

}  // namespace platform
