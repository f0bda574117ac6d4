// The resource tables the system registers at start-up, found by name
// (without regard to case) or number.
#include "platform/resource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/menu_impl.h"
#include "platform/qt/resource_impl.h"

namespace {

// Folds only a to z, whatever the locale: "MainMenu" becomes "MAINMENU", other bytes stay. A null
// name gives the same key as an empty one.
std::string Key(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// Held until the process ends: handles stay valid for the whole run.
struct Registry {
  std::map<std::string, MenuTemplate> menus;
  std::map<int, std::unique_ptr<platform::AcceleratorTable>> accelerators;
  std::map<int, DialogTemplate> dialogs;
  // The pixel data is not copied, so it must stay valid as long as the icon may be loaded.
  std::map<std::string, const char* const*> iconXpm;
  std::map<std::string, std::unique_ptr<platform::Icon>> icons;
  std::vector<std::unique_ptr<platform::Menu>> loadedMenus;
};

Registry& Resources() {
  // Never deleted, so no icon or menu is torn down during static destruction at exit.
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

void RegisterMenuResource(const char* name, const MenuTemplate& menu) { Resources().menus[Key(name)] = menu; }

void RegisterAcceleratorResource(int id, const AcceleratorTemplate& table) {
  Resources().accelerators[id] = std::make_unique<platform::AcceleratorTable>(table);
}

void RegisterDialogResource(int id, const DialogTemplate& dialog) { Resources().dialogs[id] = dialog; }

void RegisterIconResource(const char* name, const char* const* xpm) {
  Resources().iconXpm[Key(name)] = xpm;
  // Without this LoadIcon would go on returning the icon made from the earlier data.
  Resources().icons.erase(Key(name));
}

const DialogTemplate* FindDialogResource(int id) {
  auto it = Resources().dialogs.find(id);
  // The pointer leads into the map and survives later insertions, as std::map does not move its
  // entries.
  return it == Resources().dialogs.end() ? nullptr : &it->second;
}

HMENU LoadMenu(const char* name) {
  auto it = Resources().menus.find(Key(name));
  if (it == Resources().menus.end()) return nullptr;
  // Each call builds a separate menu, so two loads of one name give different handles. The handles
  // survive growth of the vector because it holds pointers.
  Resources().loadedMenus.push_back(std::make_unique<platform::Menu>(it->second));
  return Resources().loadedMenus.back().get();
}

HACCEL LoadAccelerators(int id) {
  auto it = Resources().accelerators.find(id);
  return it == Resources().accelerators.end() ? nullptr : it->second.get();
}

HICON LoadIcon(const char* name) {
  Registry& r = Resources();
  std::string key = Key(name);
  auto made = r.icons.find(key);
  if (made != r.icons.end()) return made->second.get();
  auto xpm = r.iconXpm.find(key);
  // Failures are not remembered: a name registered later is found by the next call. A successful
  // load is cached and returns the same handle again.
  if (xpm == r.iconXpm.end() || !xpm->second) return nullptr;
  QPixmap pixmap(xpm->second);
  if (pixmap.isNull()) return nullptr;
  auto icon = std::make_unique<platform::Icon>(QIcon(pixmap));
  HICON handle = icon.get();
  r.icons[key] = std::move(icon);
  return handle;
}

namespace platform {

// Without an icon the application's own window icon is used.
QIcon IconOf(HICON icon) { return icon ? icon->icon : QGuiApplication::windowIcon(); }

}  // namespace platform
