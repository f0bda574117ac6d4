// The scripted user's public side: the queue builders, what was shown, and
// the check at the end that every answer was used.
#include "platform/testing/scripted_user.h"

#include <gtest/gtest.h>

#include "platform/testing/scripted_user_impl.h"

namespace platform::test {

ScriptedUser::ScriptedUser() : impl_(new Impl(*this)) {
  // Read before installing, or it would name this object. The destructor puts it back, so nested
  // scripted users must go in reverse order of their making.
  impl_->previous = &CurrentUserInterface();
  InstallUserInterface(impl_);
}

ScriptedUser::~ScriptedUser() {
  // Reports each leftover separately, while impl_ still holds the queue and the record of what was
  // shown.
  for (const Expected& unused : impl_->queue)
    ADD_FAILURE() << "The scripted user's answer was never used: " << unused.Describe() << impl_->ShownSoFar();
  // Restored before the delete, so the installed interface never points at a freed object.
  InstallUserInterface(impl_->previous);
  delete impl_;
}

ScriptedUser& ScriptedUser::Answer(int button) {
  Expected e;
  e.button = button;
  impl_->queue.push_back(std::move(e));
  return *this;
}

ScriptedUser& ScriptedUser::ExpectBox(std::string text, std::string caption, int button) {
  Expected e;
  e.button = button;
  e.text = std::move(text);
  // An empty caption leaves the field unset, so the title is not compared.
  if (!caption.empty()) e.caption = std::move(caption);
  impl_->queue.push_back(std::move(e));
  return *this;
}

ScriptedUser& ScriptedUser::AnswerEveryOtherBox(int button) {
  // Kept beside the queue, not in it: it is not used up, does not hold back Done(), and a second
  // call replaces it.
  impl_->standingAnswer = button;
  return *this;
}

ScriptedUser& ScriptedUser::EscapeInBox() {
  Expected e;
  e.key = Expected::EscKey;
  impl_->queue.push_back(std::move(e));
  return *this;
}

ScriptedUser& ScriptedUser::CloseTheBox() {
  Expected e;
  e.key = Expected::CloseKey;
  impl_->queue.push_back(std::move(e));
  return *this;
}

ScriptedUser& ScriptedUser::ChooseFile(std::string path) {
  Expected e;
  e.kind = Expected::File;
  e.path = std::move(path);
  impl_->queue.push_back(std::move(e));
  return *this;
}

// Differs from ChooseFile only in leaving the path unset, which stands for the cancel.
ScriptedUser& ScriptedUser::CancelFileDialog() {
  Expected e;
  e.kind = Expected::File;
  impl_->queue.push_back(std::move(e));
  return *this;
}

ScriptedUser& ScriptedUser::InDialog(int resourceId, std::vector<DialogStep> steps) {
  Expected e;
  e.kind = Expected::Dialog;
  e.resourceId = resourceId;
  e.steps = std::move(steps);
  impl_->queue.push_back(std::move(e));
  return *this;
}

bool ScriptedUser::Done() const { return impl_->queue.empty(); }

std::vector<std::string> ScriptedUser::Boxes() const {
  std::vector<std::string> boxes;
  // Built from Shown on each call, so ClearShown() empties this too. A box with text "Save?" and
  // caption "Notes" gives "Save?|Notes".
  for (const ShownItem& item : Shown)
    if (item.kind == ShownItem::MessageBox) boxes.push_back(item.text + "|" + item.caption);
  return boxes;
}

// These builders fill DialogStep by position: kind, id, text, inspect, key. Reordering its fields
// would break them.
DialogStep Type(int id, std::string utf8) { return {DialogStep::Type, id, std::move(utf8), {}, 0}; }
DialogStep ClearText(int id) { return {DialogStep::Clear, id, {}, {}, 0}; }
DialogStep PasteText(int id, std::string utf8) { return {DialogStep::Paste, id, std::move(utf8), {}, 0}; }
DialogStep Tick(int id) { return {DialogStep::Check, id, {}, {}, 0}; }
DialogStep Untick(int id) { return {DialogStep::Uncheck, id, {}, {}, 0}; }
// The row travels in key, where RunOnControl reads it.
DialogStep TickRow(int id, int row) { return {DialogStep::TickRow, id, {}, {}, row}; }
DialogStep UntickRow(int id, int row) { return {DialogStep::UntickRow, id, {}, {}, row}; }
DialogStep Press(int id) { return {DialogStep::Click, id, {}, {}, 0}; }
DialogStep PressEnter() { return {DialogStep::Enter, 0, {}, {}, 0}; }
DialogStep PressEscape() { return {DialogStep::Escape, 0, {}, {}, 0}; }
DialogStep CloseBox() { return {DialogStep::Close, 0, {}, {}, 0}; }
DialogStep Look(std::function<void(const DialogView&)> check) { return {DialogStep::Inspect, 0, {}, std::move(check), 0}; }
DialogStep PressKey(int key) { return {DialogStep::Key, 0, {}, {}, key}; }
// Stored as a number in key; RunDialogStep casts it back to ArrowKey.
DialogStep PressArrow(ArrowKey key) { return {DialogStep::Arrow, 0, {}, {}, static_cast<int>(key)}; }
DialogStep PutText(int id, std::string utf8) { return {DialogStep::SetText, id, std::move(utf8), {}, 0}; }

}  // namespace platform::test
