// A printer's device context: the drawing of DeviceContext on the pages of
// one print document, on a CUPS printer or into a PDF file, and the escapes
// that frame the document (STARTDOC, NEWFRAME, ENDDOC). Internal to the
// platform; CreateDC makes it.
//
// Pages: each NEWFRAME ejects the current page, even a blank one; the next
// page is opened only by the next draw or NEWFRAME, so ENDDOC adds no empty
// page at the end. Drawing before STARTDOC or after ENDDOC is refused.
//
// Does not: abort a document, collate, choose a tray or a page size other
// than the device's (Letter for a PDF file).
#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "platform/qt/device_context.h"

namespace platform {

// The printer's default font: fixed pitch, so that printed columns line up.
QFont PrinterFont();

class PrinterContext : public DeviceContext {
 public:
  // A PDF file at path (code page 1252), Letter, 300 dpi.
  static std::unique_ptr<PrinterContext> ForPdf(const std::string& path);
  // The CUPS printer named name; null when the system knows no such printer.
  static std::unique_ptr<PrinterContext> ForPrinter(const std::string& name);
  ~PrinterContext() override;

  int Escape(int escape, int count, const char* input, void* output) override;
  int DeviceCaps(int index) const override;
  bool IsPrinter() const override { return true; }

 protected:
  void BeforeDraw() override;

 private:
  explicit PrinterContext(std::unique_ptr<QPrinter> printer);
  int StartDoc(int count, const char* name);
  int NewFrame();
  int EndDoc();
  bool OpenPendingPage();

  std::unique_ptr<QPrinter> printer_;
  bool started_ = false;      // STARTDOC succeeded and ENDDOC has not come
  bool pagePending_ = false;  // the last page was ejected; the next is not open yet
};

}  // namespace platform
