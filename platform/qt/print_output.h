// Where a printed document goes once it is complete: a PDF file, or a
// queue of the print server (cups_queue.h). The document is written as PDF
// into the output's device from STARTDOC on and handed on at ENDDOC, so a
// failure to deliver it is known there and can be reported. Internal to the
// platform.
//
// Does not: draw, or know the page layout.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

namespace platform {

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  // The device the PDF goes to; not open until Open.
  virtual QIODevice* Device() = 0;
  // Opens the device at the start of the document; false, with the reason
  // on standard error, when it cannot be opened.
  virtual bool Open() = 0;
  // Hands the finished document on; false, with the reason on standard
  // error, when it did not get there. A document not delivered leaves
  // nothing behind.
  virtual bool Deliver(const QString& title) = 0;
};

// A PDF file at path, replaced only when the whole document is written.
std::unique_ptr<PrintOutput> PdfFileOutput(const QString& path);

}  // namespace platform
