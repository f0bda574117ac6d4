#include "platform/qt/print_output.h"

#include <QSaveFile>
#include <cstdio>

#include "platform/qt/printer_failure.h"

namespace platform {
namespace {

// The file is written beside its final name and renamed over it at the end,
// so a document that fails halfway leaves the old file as it was.
class PdfFile : public PrintOutput {
 public:
  explicit PdfFile(const QString& path) : file_(path) {}
  QIODevice* Device() override { return &file_; }
  bool Open() override {
    if (file_.open(QIODevice::WriteOnly)) return true;
    Report("cannot be created");
    return false;
  }
  bool Deliver(const QString&) override {
    if (file_.commit()) return true;
    Report("could not be written");
    return false;
  }

 private:
  void Report(const char* what) const {
    SetPrinterFailure(QStringLiteral("the PDF file %1 %2: %3").arg(file_.fileName(), QLatin1String(what), file_.errorString()));
  }
  QSaveFile file_;
};

}  // namespace

std::unique_ptr<PrintOutput> PdfFileOutput(const QString& path) { return std::make_unique<PdfFile>(path); }

}  // namespace platform
