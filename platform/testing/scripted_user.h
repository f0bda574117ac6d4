// The scripted user: the test version of the user interface behind message
// boxes, the file dialog and modal dialog runs.
//
// A test fills one ordered queue of what the user will meet, each with the
// user's answer: a message box answered with a button, the file dialog
// answered with a path or a cancel, a dialog worked through with steps
// (type into 108, tick 115, press 119, Enter, Esc, Close, or a check of what
// the dialog shows right then). Steps go through the same handlers as a
// real key or click, on real widgets of the offscreen platform.
//
// Everything shown is recorded in Shown, in order. A modal window that does
// not match the head of the queue, a dialog still open after its steps, or
// an answer left unused when the ScriptedUser is destroyed fails the test
// (GoogleTest) with what was shown; an unexpected message box is answered
// IDCANCEL and an unexpected dialog is ended with IDCANCEL, so nothing ever
// waits for input that cannot come.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class Dialog;

namespace platform::test {

// What a dialog shows at one moment: its caption and each control by id
// (the first control of an id, as GetDlgItem finds it).
struct DialogView {
  int resourceId = 0;
  std::string caption;
  HWND hwnd = nullptr;
  std::string Text(int id) const;   // code page 1252 text of a control
  bool Checked(int id) const;       // check box or radio button state
  bool Enabled(int id) const;
  bool Focused(int id) const;       // the control has the keyboard focus
  // A table control's rows, the text of a cell, and whether a row is ticked.
  int Rows(int id) const;
  std::string Cell(int id, int row, int column) const;
  bool RowTicked(int id, int row) const;
  // The dialog as it shows now, its client area saved as PNG (for the
  // manual's pictures).
  bool SaveImage(const std::string& path) const;
};

struct DialogStep {
  enum Kind { Type, Clear, SetText, Check, Uncheck, Click, Enter, Escape, Close, Inspect, Key, Arrow, Paste, TickRow, UntickRow } kind;
  int id = 0;
  std::string text;  // UTF-8 for Type and SetText, as a person types it
  std::function<void(const DialogView&)> inspect;
  int key = 0;  // Key: a character code sent to the focused control
};

// Builders for dialog steps. A step on a disabled control does nothing, as
// a click on it would do nothing.
// Type: click into the control (the caret at the end of its text, nothing
// selected), then type key by key; the edit's limit, its width and code
// page 1252 refuse keys as they would a person's.
DialogStep Type(int id, std::string utf8);     // focus the control, then type key by key
DialogStep ClearText(int id);                  // select all and delete
// Paste: click into the control (the caret at the end), put the text on
// the clipboard and press Ctrl+V.
DialogStep PasteText(int id, std::string utf8);
DialogStep Tick(int id);                       // click a check box or radio button until it is on
DialogStep Untick(int id);
// In table control id: the row made current (as the arrow keys would), then
// the space bar pressed on it while its tick box is not as wanted.
DialogStep TickRow(int id, int row);
DialogStep UntickRow(int id, int row);
DialogStep Press(int id);                      // click a button
DialogStep PressEnter();                       // the Enter key in the focused control
DialogStep PressEscape();
DialogStep CloseBox();                         // the system menu's Close
DialogStep Look(std::function<void(const DialogView&)> check);
// A character code sent to the focused control: 13 Enter, 27 Esc, 8
// Backspace, 9 Tab, else the character.
DialogStep PressKey(int key);
// An arrow key sent to the focused control.
enum class ArrowKey { Up, Down, Left, Right };
DialogStep PressArrow(ArrowKey key);
// Sets a control's text as the program would (no typing rules apply).
DialogStep PutText(int id, std::string utf8);

struct ShownItem {
  enum Kind { MessageBox, FileDialog, Dialog } kind;
  std::string text;     // message box text (cp1252 bytes; UTF-8 from MessageBoxUtf8)
  std::string caption;  // message box title or dialog caption
  UINT style = 0;
  HWND owner = nullptr;
  int resourceId = 0;   // dialogs
  std::map<int, std::string> controls;  // dialogs: control texts when opened
  int result = 0;       // the answer or the id that ended the dialog
  int ignored = 0;      // message boxes: Esc or Close presses the box ignored
};

class ScriptedUser {
 public:
  ScriptedUser();   // installs itself as the user interface
  ~ScriptedUser();  // fails the test for every answer left unused; uninstalls

  // The next message box: answered with this button.
  ScriptedUser& Answer(int button);
  // The next message box must show this text (and title when given); answered with the button.
  ScriptedUser& ExpectBox(std::string text, std::string caption, int button);
  // Every message box met once the queue is empty is answered with button
  // (or the box's Esc answer when it has no such button) and recorded, not
  // failed: for tests that check afterwards which boxes a run showed.
  ScriptedUser& AnswerEveryOtherBox(int button);
  // The next message box gets the Esc key, or a click on its window's Close:
  // a box with Cancel answers IDCANCEL and an MB_OK box IDOK, as the real box
  // does; a Yes/No box ignores it and stays open for the next answer queued.
  ScriptedUser& EscapeInBox();
  ScriptedUser& CloseTheBox();
  // The next file dialog: chooses this path (as typed into the dialog).
  ScriptedUser& ChooseFile(std::string path);
  ScriptedUser& CancelFileDialog();
  // The next dialog must be built from this template; the steps run in order.
  ScriptedUser& InDialog(int resourceId, std::vector<DialogStep> steps);

  std::vector<ShownItem> Shown;
  bool Done() const;  // every queued answer has been used
  // Shown message boxes only, as "text|caption" lines, for compact checks.
  std::vector<std::string> Boxes() const;
  void ClearShown() { Shown.clear(); }

  struct Impl;

 private:
  Impl* impl_;
};

}  // namespace platform::test
