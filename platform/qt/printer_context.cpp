#include "platform/qt/printer_context.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <cstring>

#include "platform/qt/cp1252.h"

namespace platform {
namespace {

constexpr int kPdfDpi = 300;
// A PDF page keeps the quarter-inch border a printer cannot print on, so
// that the printed page looks the same on paper and on screen.
constexpr qreal kPdfMarginPoints = 18;
constexpr int kSpError = -1;

// The document name: count bytes of input, or up to its end when count is 0.
QString DocumentName(int count, const char* input) {
  if (!input) return {};
  const std::size_t end = count > 0 ? strnlen(input, static_cast<std::size_t>(count)) : std::strlen(input);
  return FromAnsi(std::string_view(input, end));
}

}  // namespace

QFont PrinterFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(10);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

std::unique_ptr<PrinterContext> PrinterContext::ForPdf(const std::string& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(FromAnsi(path));
  printer->setResolution(kPdfDpi);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
                                     QPageLayout::Point));
  return std::unique_ptr<PrinterContext>(new PrinterContext(std::move(printer)));
}

std::unique_ptr<PrinterContext> PrinterContext::ForPrinter(const std::string& name) {
  const QString printerName = FromAnsi(name);
  if (QPrinterInfo::printerInfo(printerName).isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::NativeFormat);
  printer->setPrinterName(printerName);
  if (!printer->isValid()) return nullptr;
  return std::unique_ptr<PrinterContext>(new PrinterContext(std::move(printer)));
}

PrinterContext::PrinterContext(std::unique_ptr<QPrinter> printer)
    : DeviceContext(PrinterFont()), printer_(std::move(printer)) {
  UseDevice(printer_.get());
}

// Painting must end while the printer still exists: that finishes the document.
PrinterContext::~PrinterContext() { End(); }

int PrinterContext::Escape(int escape, int count, const char* input, void*) {
  switch (escape) {
    case STARTDOC: return StartDoc(count, input);
    case NEWFRAME: return NewFrame();
    case ENDDOC: return EndDoc();
    default: return 0;  // not supported
  }
}

int PrinterContext::StartDoc(int count, const char* name) {
  if (started_ || Painting()) return kSpError;
  printer_->setDocName(DocumentName(count, name));
  if (!Begin(printer_.get())) return kSpError;
  started_ = true;
  pagePending_ = false;
  return 1;
}

int PrinterContext::NewFrame() {
  if (!started_ || !OpenPendingPage()) return kSpError;
  pagePending_ = true;
  return 1;
}

int PrinterContext::EndDoc() {
  if (!started_) return kSpError;
  started_ = false;
  End();
  return 1;
}

// The first page opens with the document; later ones when first needed.
bool PrinterContext::OpenPendingPage() {
  if (!pagePending_) return true;
  if (!printer_->newPage()) return false;
  pagePending_ = false;
  return true;
}

void PrinterContext::BeforeDraw() { OpenPendingPage(); }

int PrinterContext::DeviceCaps(int index) const {
  const QRect printable = printer_->pageLayout().paintRectPixels(printer_->resolution());
  if (index == HORZRES) return printable.width();
  if (index == VERTRES) return printable.height();
  return 0;
}

}  // namespace platform
