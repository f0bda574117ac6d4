// What a dialog shows, read from its controls by id (the first of an id).
#include <gtest/gtest.h>

#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/table_window.h"
#include "platform/testing/scripted_user.h"

namespace platform::test {
namespace {

// A missing control records a failure but does not end the test, so each reader below must cope
// with null and gives an empty or false answer.
ControlWindow* Find(const DialogView& view, int id) {
  ControlWindow* control = FindDialogControl(view.hwnd, id);
  if (!control) ADD_FAILURE() << "Dialog " << view.resourceId << " has no control " << id;
  return control;
}

}  // namespace

std::string DialogView::Text(int id) const {
  ControlWindow* control = Find(*this, id);
  return control ? ToAnsi(control->Text()) : std::string();
}

bool DialogView::Checked(int id) const {
  // dynamic_cast passes null through, so a missing control and one that is not a button both read
  // as unchecked; only the missing one records a failure.
  auto* button = dynamic_cast<ButtonWindow*>(Find(*this, id));
  return button && button->Checked();
}

bool DialogView::Enabled(int id) const {
  ControlWindow* control = Find(*this, id);
  return control && control->widget && control->widget->isEnabled();
}

bool DialogView::Focused(int id) const {
  ControlWindow* control = Find(*this, id);
  DialogWindow* dialog = AsDialogWindow(hwnd);
  // Compares with the dialog's own focus child, so it holds even while the window is not active.
  return control && dialog && dialog->Widget() && dialog->Widget()->focusWidget() == control->widget;
}

bool DialogView::SaveImage(const std::string& path) const {
  DialogWindow* dialog = AsDialogWindow(hwnd);
  // The format is named outright, so the path's extension does not choose it.
  return dialog && dialog->Widget() && dialog->Widget()->grab().save(QString::fromStdString(path), "PNG");
}

int DialogView::Rows(int id) const {
  auto* table = dynamic_cast<TableWindow*>(Find(*this, id));
  return table ? table->Model()->rowCount() : 0;
}

std::string DialogView::Cell(int id, int row, int column) const {
  auto* table = dynamic_cast<TableWindow*>(Find(*this, id));
  return table && row >= 0 && row < table->Model()->rowCount() ? table->Model()->Cell(row, column) : std::string();
}

bool DialogView::RowTicked(int id, int row) const {
  auto* table = dynamic_cast<TableWindow*>(Find(*this, id));
  // Only 1 counts as ticked; any other value from the model reads as false.
  return table && table->Model()->Tick(row) == 1;
}

}  // namespace platform::test
