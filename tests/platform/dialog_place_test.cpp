// A dialog's template position counts from its owner's client origin: below
// the frame's menu bar, inside a document window's border, at a dialog's own
// origin for a dialog owned by another.
#include <QWidget>

#include "platform/dialog.h"
#include "platform/qt/dialog_session.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/window_native.h"
#include "tests/platform/dialog_test_templates.h"
#include "tests/platform/window_fixtures.h"

namespace window_test {
namespace {

using DialogPlace = WindowTest;

// Where the template (10, 10 in dialog units) puts the dialog's client area
// on the screen, from the owner's client origin.
QPoint Expected(HWND owner) {
  platform::DialogBaseUnits base = platform::SystemDialogUnits();
  QPoint offset(platform::DialogUnitsToPixelsX(10, base), platform::DialogUnitsToPixelsY(10, base));
  return platform::ClientArea(owner)->mapToGlobal(QPoint(0, 0)) + offset;
}

QPoint Placed(Dialog& dialog) {
  platform::DialogSession session(dialog);
  return session.Window() ? session.Window()->Widget()->geometry().topLeft() : QPoint(-1, -1);
}

TEST_F(DialogPlace, FromTheFramesClientOriginBelowItsMenuBar) {
  dialog_test::RegisterTestTemplates();
  HWND frame = app->frame->HWindow;
  // The frame's outer origin lies above its client area, by the menu bar.
  ASSERT_GT(platform::ClientArea(frame)->mapToGlobal(QPoint(0, 0)).y(), frame->widget->mapToGlobal(QPoint(0, 0)).y());
  dialog_test::FormRecord record{};
  dialog_test::FormDialog dialog(app->frame, &record);
  EXPECT_EQ(Placed(dialog), Expected(frame));
}

TEST_F(DialogPlace, FromADocumentWindowsClientOrigin) {
  dialog_test::RegisterTestTemplates();
  Document* doc = app->AddDocument("doc");
  dialog_test::FormRecord record{};
  dialog_test::FormDialog dialog(doc, &record);
  EXPECT_EQ(Placed(dialog), Expected(doc->HWindow));
}

TEST_F(DialogPlace, FromTheOwningDialogsOrigin) {
  dialog_test::RegisterTestTemplates();
  dialog_test::FormRecord record{};
  dialog_test::FormDialog owner(app->frame, &record);
  platform::DialogSession ownerSession(owner);
  ownerSession.Window()->Widget()->show();
  Dialog inner(&owner, dialog_test::BareId);
  platform::DialogBaseUnits base = platform::SystemDialogUnits();
  QPoint offset(platform::DialogUnitsToPixelsX(20, base), platform::DialogUnitsToPixelsY(20, base));
  EXPECT_EQ(Placed(inner), ownerSession.Window()->Widget()->geometry().topLeft() + offset);
}

}  // namespace
}  // namespace window_test
