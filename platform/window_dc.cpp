// Device contexts of windows outside the paint step: GetDC draws into the
// window's persistent image (origin at the client's top left, no scroll
// offset), so the drawing stays until the window is next repainted.
#include "platform/gdi.h"
#include "platform/qt/device_context.h"
#include "platform/qt/native_window.h"
#include "platform/qt/surface.h"

HDC GetDC(HWND wnd) {
  if (!platform::NativeWindow::IsLive(wnd)) return nullptr;
  platform::Surface* surface = wnd->GetSurface();
  return surface ? surface->OpenContext() : nullptr;
}

int ReleaseDC(HWND wnd, HDC dc) {
  if (!dc) return 0;
  platform::Surface* surface = platform::NativeWindow::IsLive(wnd) ? wnd->GetSurface() : nullptr;
  if (!surface || !surface->Owns(dc)) return 0;
  surface->CloseContext(dc);
  return 1;
}
