// Modal dialog objects built from dialog templates, their control objects,
// transfer records, and the standard file-open dialog.
//
// A dialog is built from its template (resource id) when it is run:
// positions in dialog units, template order as tab order, radio buttons
// grouped by the template's group marks, '&' a mnemonic. Enter presses the
// push button that has the focus, else the default push button; Esc and
// the system menu's Close act as a click on control 2.
//
// Transfer: control objects made by the dialog's constructor bind, in the
// order of their construction, to consecutive fields of the transfer record
// (TransferBuffer, a plain struct): a Static or Edit of text length n to n
// bytes (a zero-terminated text of at most n - 1 characters), a CheckBox or
// RadioButton to one 16-bit state word (1 ticked/selected, 0 not). The base
// SetupWindow copies the record into the controls; TransferData(TF_GETDATA)
// copies the controls back. An Edit of text length n takes at most n - 1
// typed or pasted characters (EM_LIMITTEXT), and none that code page 1252
// cannot hold; an edit that does not scroll, no more than its width shows.
//
// Clicks on controls 1 and 2 call Ok() and Cancel() unless the dialog binds
// its own handler with OnControl. The standard Ok(): CanClose(), then
// TransferData(TF_GETDATA), then EndDialog(IDOK). The standard Cancel():
// EndDialog(IDCANCEL), nothing transferred.
//
// Does not: run modeless dialogs, or build controls the templates do not use.
#pragma once

#include <string>

#include "platform/window.h"

constexpr int TF_GETDATA = 0;
constexpr int TF_SETDATA = 1;

class Control;

class Dialog : public Window {
 public:
  Dialog(Window* parent, int resourceId);
  ~Dialog() override;

  void SetupWindow() override;  // the base copies the record into the controls
  virtual void Ok();
  virtual void Cancel();
  void TransferData(int direction);
  void EndDialog(int result);

  int ResourceId;
  void* TransferBuffer = nullptr;
  std::vector<Control*> BoundControls;  // in binding order
  int Result = 0;
  bool Ended = false;
};

// A control object of a dialog, bound to the template's control with the id.
// Made with new, it belongs to the dialog, which deletes it; one that is a
// member of the dialog object takes itself off BoundControls when destroyed.
class Control {
 public:
  Control(Dialog* dialog, int resourceId);
  virtual ~Control();
  virtual std::size_t TransferSize() const = 0;
  // Copies between the control and its field of the transfer record.
  virtual void Transfer(void* field, int direction) = 0;
  HWND GetHandle() const;  // GetDlgItem(dialog, id)
  Dialog* Owner;
  int ResourceId;
};

class Static : public Control {
 public:
  Static(Dialog* dialog, int resourceId, int textLength);
  std::size_t TransferSize() const override { return static_cast<std::size_t>(TextLength); }
  void Transfer(void* field, int direction) override;
  int TextLength;
};

class Edit : public Control {
 public:
  Edit(Dialog* dialog, int resourceId, int textLength);
  std::size_t TransferSize() const override { return static_cast<std::size_t>(TextLength); }
  void Transfer(void* field, int direction) override;
  int TextLength;
};

class CheckBox : public Control {
 public:
  CheckBox(Dialog* dialog, int resourceId);
  std::size_t TransferSize() const override { return sizeof(WORD); }
  void Transfer(void* field, int direction) override;
};

class RadioButton : public Control {
 public:
  RadioButton(Dialog* dialog, int resourceId);
  std::size_t TransferSize() const override { return sizeof(WORD); }
  void Transfer(void* field, int direction) override;
};

// The standard file-open dialog. The buffer holds the filter ("*.QFN",
// matched without regard to case) when it runs; on OK it holds the chosen
// file's full path in lower case, and the directory the dialog last listed
// is the current directory. Run it with Application::ExecDialog: IDOK or
// IDCANCEL.
class FileOpenDialog : public Dialog {
 public:
  FileOpenDialog(Window* parent, char* pathBuffer, std::size_t bufferSize);
  char* PathBuffer;
  std::size_t BufferSize;
};

// Answers a file-open dialog without showing it, as a person would by typing
// hostPath (the host's spelling, absolute or relative to the current
// directory) and pressing OK: the buffer then holds the full path in lower
// case, the file's directory is current and the dialog has ended with IDOK.
// When the dialog would refuse the path (too long for the buffer, or with
// characters code page 1252 cannot hold) nothing changes and problem holds
// the dialog's own warning, in UTF-8 (it shows the path as given).
bool AnswerFileDialog(FileOpenDialog& dialog, const char* hostPath, std::string& problem);

BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// The limit of an edit control (EM_LIMITTEXT); 0 means none.
void LimitEditText(HWND edit, int maxChars);
