// The scripted user's answers: message boxes and the file dialog from the
// head of the queue, dialogs built for real and worked through their steps.
#include "platform/testing/scripted_user_impl.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_session.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_box_builder.h"

namespace platform::test {
namespace {

bool IsButtonOf(int answer, UINT style) {
  // The low four bits of a style name its button set; icon and default-button flags lie above
  // them. MB_YESNO with MB_ICONQUESTION is 0x24, and masking leaves 4, MB_YESNO. Sets without a
  // case here accept IDOK alone.
  switch (style & 0x000F) {
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default: return answer == IDOK;
  }
}

bool Matches(const Expected& e, const char* text, const char* caption) {
  // An unset text or caption matches anything; a set one must be equal byte for byte.
  return (!e.text || *e.text == text) && (!e.caption || *e.caption == caption);
}

std::map<int, std::string> ControlTexts(const DialogWindow& window) {
  std::map<int, std::string> texts;
  // emplace keeps the entry already present, so of several controls sharing an id the first one's
  // text is recorded.
  for (const auto& control : window.Controls()) texts.emplace(control->id, ToAnsi(control->Text()));
  return texts;
}

}  // namespace

std::string Expected::Describe() const {
  std::ostringstream out;
  switch (kind) {
    case Box:
      if (key != NoKey) {
        out << (key == EscKey ? "Esc" : "Close") << " in a message box";
        break;
      }
      out << "a message box";
      if (text) out << " \"" << *text << "\"";
      if (caption) out << " titled \"" << *caption << "\"";
      out << " answered " << button;
      break;
    case File: out << "the file dialog, " << (path ? "choosing " + *path : std::string("cancelled")); break;
    case Dialog: out << "dialog " << resourceId << " with " << steps.size() << " steps"; break;
  }
  return out.str();
}

std::string Describe(const ShownItem& item) {
  std::ostringstream out;
  switch (item.kind) {
    case ShownItem::MessageBox:
      out << "message box \"" << item.text << "\" titled \"" << item.caption << "\" style 0x" << std::hex << item.style;
      break;
    case ShownItem::FileDialog: out << "file dialog on \"" << item.text << "\""; break;
    case ShownItem::Dialog: out << "dialog " << item.resourceId << " \"" << item.caption << "\""; break;
  }
  return out.str();
}

std::string ScriptedUser::Impl::ShownSoFar() const {
  std::string all = "\nShown so far:";
  for (const ShownItem& item : user.Shown) all += "\n  " + Describe(item);
  return all;
}

int ScriptedUser::Impl::ShowMessageBoxUtf8(HWND owner, const char* text, const char* caption, UINT style) {
  return ShowMessageBox(owner, text, caption, style);
}

int ScriptedUser::Impl::ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  // Recorded before any matching, with IDCANCEL as the result, so an unexpected box also appears
  // in Shown with the answer it got.
  ShownItem item{ShownItem::MessageBox, text, caption, style, owner, 0, {}, IDCANCEL};
  user.Shown.push_back(item);
  std::size_t index = user.Shown.size() - 1;
  // The standing answer applies only to an empty queue. While a file dialog or a dialog is still
  // queued, a box met first is reported as unexpected.
  if (queue.empty() && standingAnswer != 0) {
    user.Shown[index].result = IsButtonOf(standingAnswer, style) ? standingAnswer : UnansweredBoxAnswer(style);
    return user.Shown[index].result;
  }
  // Esc and Close first: a box that ignores them stays for the next answer.
  while (HeadIs(Expected::Box) && queue.front().key != Expected::NoKey) {
    // The key press is used up even when the box ignores it. For a Yes/No box and
    // EscapeInBox().Answer(IDYES), the Esc entry is removed, ignored becomes 1, and the loop ends
    // at the IDYES entry, which is handled below.
    queue.pop_front();
    if (int answer = EscapeAnswer(style)) {
      user.Shown[index].result = answer;
      return answer;
    }
    ++user.Shown[index].ignored;
  }
  // On a mismatch the head stays queued. It can still answer a later box, and if none takes it,
  // the destructor reports it as well.
  if (!HeadIs(Expected::Box) || !Matches(queue.front(), text, caption)) {
    ADD_FAILURE() << "Unexpected " << Describe(item) << "; the script expected " << Head() << ShownSoFar();
    return IDCANCEL;
  }
  int answer = queue.front().button;
  queue.pop_front();
  // An answer the box has no button for fails the test, yet the caller still gets a result that
  // fits the style.
  if (!IsButtonOf(answer, style)) {
    ADD_FAILURE() << "Answer " << answer << " is not a button of " << Describe(item) << ShownSoFar();
    answer = UnansweredBoxAnswer(style);
  }
  user.Shown[index].result = answer;
  return answer;
}

int ScriptedUser::Impl::RunFileDialog(FileOpenDialog& dialog) {
  ShownItem item{ShownItem::FileDialog, ToAnsi(FileDialogFilter(dialog)), "Open", 0,
                 dialog.Parent ? dialog.Parent->HWindow : nullptr, 0, {}, IDCANCEL};
  user.Shown.push_back(item);
  std::size_t index = user.Shown.size() - 1;
  int result = IDCANCEL;
  if (!HeadIs(Expected::File)) {
    ADD_FAILURE() << "Unexpected " << Describe(item) << "; the script expected " << Head() << ShownSoFar();
  } else {
    // Copied out first, because pop_front destroys the entry that holds it.
    std::optional<std::string> path = queue.front().path;
    queue.pop_front();
    QString problem;
    // A path the dialog refuses fails the test and leaves the result at IDCANCEL, as a cancel
    // would, but a queued cancel reports no failure.
    if (path && StoreChosenFile(dialog, QString::fromUtf8(path->c_str()), &problem))
      result = IDOK;
    else if (path)
      ADD_FAILURE() << "The file dialog refuses " << *path << ": " << problem.toStdString();
  }
  dialog.Result = result;
  dialog.Ended = true;
  user.Shown[index].result = result;
  return result;
}

int ScriptedUser::Impl::RunDialog(Dialog& dialog) {
  // A file dialog is a Dialog too, so it must be told apart before a session is built for it.
  if (auto* files = dynamic_cast<FileOpenDialog*>(&dialog)) return RunFileDialog(*files);
  ShownItem item{ShownItem::Dialog, {}, {}, 0, dialog.Parent ? dialog.Parent->HWindow : nullptr, dialog.ResourceId, {}, IDCANCEL};
  DialogSession session(dialog);
  // Without a window there is nothing to work through: the run returns -1 and the queue is left
  // untouched.
  if (!session.Window()) {
    user.Shown.push_back(item);
    ADD_FAILURE() << "Dialog template " << dialog.ResourceId << " is not registered" << ShownSoFar();
    dialog.Result = -1;
    return -1;
  }
  DialogWindow& window = *session.Window();
  // Caption and control texts are taken before the first step runs, so the record shows the dialog
  // as it opened and not as the steps left it.
  item.caption = ToAnsi(window.Text());
  item.controls = ControlTexts(window);
  user.Shown.push_back(item);
  // An index is kept, not a reference: boxes and dialogs opened by the steps append to Shown,
  // which may move its elements.
  std::size_t index = user.Shown.size() - 1;
  window.Widget()->show();
  if (HeadIs(Expected::Dialog) && queue.front().resourceId == dialog.ResourceId) {
    // The entry leaves the queue before its steps run. A step may open a message box or another
    // dialog, and that one must find its own answer at the head.
    std::vector<DialogStep> steps = std::move(queue.front().steps);
    queue.pop_front();
    RunSteps(dialog, window, std::move(steps));
  } else {
    ADD_FAILURE() << "Unexpected " << Describe(item) << "; the script expected " << Head() << ShownSoFar();
  }
  // Ends the dialog only if it is still open, so a result set by the steps is kept.
  if (!dialog.Ended) dialog.EndDialog(IDCANCEL);
  user.Shown[index].result = dialog.Result;
  return dialog.Result;
}

void ScriptedUser::Impl::RunSteps(Dialog& dialog, DialogWindow& window, std::vector<DialogStep> steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Checked before each step, so a dialog may end on its last step but not sooner. If step 2 of
    // 3 ends it, the failure names step 3 and the remaining steps are dropped.
    if (dialog.Ended) {
      ADD_FAILURE() << "Dialog " << dialog.ResourceId << " ended with " << dialog.Result << " before step " << i + 1
                    << " of " << steps.size() << ShownSoFar();
      return;
    }
    RunDialogStep(window, dialog.ResourceId, steps[i]);
  }
  if (!dialog.Ended)
    ADD_FAILURE() << "Dialog " << dialog.ResourceId << " is still open after its " << steps.size()
                  << " steps; it is ended with IDCANCEL" << ShownSoFar();
}

}  // namespace platform::test
