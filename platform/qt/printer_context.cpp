/*
 * Draws a document through a PDF writer into an output that is either a file or a print queue.
 * Escape drives it in the order STARTDOC, NEWFRAME after each page, ENDDOC, and the document state
 * rejects calls out of that order. Drawing passes through BeforeDraw, which starts a new page as
 * late as possible.
 */
#include "platform/qt/printer_context.h"

#include <QMarginsF>
#include <QPageSize>
#include <cstring>

#include "platform/qt/cp1252.h"
#include "platform/qt/cups_queue.h"
#include "platform/qt/printer_failure.h"
#include "platform/qt/system_paper.h"

namespace platform {
namespace {

// At this resolution one point is 300 / 72 pixels, so the 18-point margin below takes 75 pixels.
constexpr int kDpi = 300;
// A PDF page keeps the quarter-inch border a printer cannot print on, so
// that the printed page looks the same on paper and on screen.
constexpr qreal kPdfMarginPoints = 18;
constexpr int kSpError = -1;

// The document name: count bytes of input, or up to its end when count is 0.
QString DocumentName(int count, const char* input) {
  if (!input) return {};
  // A positive count is an upper bound: the name also ends at an earlier zero byte.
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
  const QMarginsF margins(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints);
  const QPageLayout layout(SystemPaperSize(), QPageLayout::Portrait, margins, QPageLayout::Point);
  return std::unique_ptr<PrinterContext>(new PrinterContext(PdfFileOutput(FromAnsi(path)), layout));
}

std::unique_ptr<PrinterContext> PrinterContext::ForPrinter(const std::string& name) {
  const QString queue = FromAnsi(name);
  const std::optional<QueuePaper> paper = QueuePage(queue);
  // Without a page description for the queue there is no context, so callers must expect null.
  if (!paper) return nullptr;
  return std::unique_ptr<PrinterContext>(new PrinterContext(QueueOutput(queue, paper->media), paper->layout));
}

// output_ has to be initialised before writer_, which writes to its device. The device is still
// closed here; StartDoc opens it.
PrinterContext::PrinterContext(std::unique_ptr<PrintOutput> output, const QPageLayout& layout)
    : DeviceContext(PrinterFont()), output_(std::move(output)), writer_(std::make_unique<QPdfWriter>(output_->Device())) {
  writer_->setResolution(kDpi);
  writer_->setPageLayout(layout);
  writer_->setCreator(QStringLiteral("Quillfen"));
  UseDevice(writer_.get());
}

// Painting must end while the writer still exists.
PrinterContext::~PrinterContext() {
  // A document left open is finished and delivered, not dropped.
  if (document_ == Document::Open) EndDoc();
  End();
}

int PrinterContext::Escape(int escape, int count, const char* input, void*) {
  switch (escape) {
    case STARTDOC: return StartDoc(count, input);
    case NEWFRAME: return NewFrame();
    case ENDDOC: return EndDoc();
    default: return 0;  // not supported
  }
}

int PrinterContext::StartDoc(int count, const char* name) {
  // A context that has ended its document refuses a second one.
  if (document_ != Document::NotStarted || Painting()) return kSpError;
  writer_->setTitle(DocumentName(count, name));
  if (!output_->Open()) return kSpError;
  if (!Begin(writer_.get())) {
    SetPrinterFailure(QStringLiteral("the document \"%1\" could not begin").arg(writer_->title()));
    return kSpError;
  }
  ClearPrinterFailure();
  document_ = Document::Open;
  drawnOnPage_ = pagePending_ = false;
  return 1;
}

int PrinterContext::NewFrame() {
  if (document_ != Document::Open) return kSpError;
  // The page break is only noted here. Draw, NEWFRAME, draw, NEWFRAME, ENDDOC therefore gives two
  // pages with no blank one at the end, and a repeated NEWFRAME without drawing adds nothing.
  if (drawnOnPage_) {
    pagePending_ = true;
    drawnOnPage_ = false;
  }
  return 1;
}

// One document per context: the writer is done once the document ends.
int PrinterContext::EndDoc() {
  if (document_ != Document::Open) return kSpError;
  document_ = Document::Ended;
  // Painting ends first, so that the PDF is complete when Deliver hands it on.
  End();
  const bool delivered = output_->Deliver(writer_->title());
  return delivered ? 1 : kSpError;
}

void PrinterContext::BeforeDraw() {
  if (pagePending_) {
    // The break must come before the first drawing of the next page, or that drawing would land on
    // the previous one.
    writer_->newPage();
    pagePending_ = false;
  }
  drawnOnPage_ = true;
}

int PrinterContext::DeviceCaps(int index) const {
  // The area inside the margins, in device pixels. Any index other than the two sizes gives 0.
  const QRect printable = writer_->pageLayout().paintRectPixels(writer_->resolution());
  if (index == HORZRES) return printable.width();
  if (index == VERTRES) return printable.height();
  return 0;
}

}  // namespace platform
