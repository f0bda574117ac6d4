// A printer's device context: the drawing of DeviceContext on the pages of
// one print document, written as PDF and handed at ENDDOC to its output (a
// PDF file, or a job on a print server queue), and the escapes that frame
// the document (STARTDOC, NEWFRAME, ENDDOC). Internal to the platform;
// CreateDC makes it.
//
// Pages: a page on which nothing was drawn is never emitted. NEWFRAME ends
// the current page when something was drawn on it; the next page opens with
// the next draw. So a NEWFRAME right after another, or before ENDDOC, adds
// no blank page (a document on which nothing at all was drawn still has its
// one page). Drawing before STARTDOC or after ENDDOC is refused. ENDDOC
// fails when the output does not take the document; deleting the context
// with the document open ends it as ENDDOC would.
//
// Does not: abort a document, collate, choose a tray, or print in colour.
#pragma once

#include <QPageLayout>
#include <QPdfWriter>
#include <memory>
#include <string>

#include "platform/qt/device_context.h"
#include "platform/qt/print_output.h"

namespace platform {

// The printer's default font: fixed pitch, so that printed columns line up.
QFont PrinterFont();

class PrinterContext : public DeviceContext {
 public:
  // A PDF file at path (code page 1252) on the system's paper, 300 dpi.
  static std::unique_ptr<PrinterContext> ForPdf(const std::string& path);
  // The print server's queue named name (code page 1252) on the queue's
  // default paper, 300 dpi; null when the server knows no such queue.
  static std::unique_ptr<PrinterContext> ForPrinter(const std::string& name);
  ~PrinterContext() override;

  int Escape(int escape, int count, const char* input, void* output) override;
  int DeviceCaps(int index) const override;
  bool IsPrinter() const override { return true; }

 protected:
  void BeforeDraw() override;

 private:
  PrinterContext(std::unique_ptr<PrintOutput> output, const QPageLayout& layout);
  int StartDoc(int count, const char* name);
  int NewFrame();
  int EndDoc();

  std::unique_ptr<PrintOutput> output_;
  std::unique_ptr<QPdfWriter> writer_;
  enum class Document { NotStarted, Open, Ended } document_ = Document::NotStarted;
  bool drawnOnPage_ = false;   // something was drawn on the open page
  bool pagePending_ = false;   // the page was ended; the next opens with the next draw
};

}  // namespace platform
