#include "platform/qt/cups_queue.h"

#include <QByteArray>
#include <QDir>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QTemporaryFile>
#include <cstdio>
#include <cstring>

#include "platform/qt/cups_library.h"
#include "platform/qt/system_paper.h"

namespace platform {
namespace {

// A destination of the server, freed when done; none without the library.
struct Dest {
  explicit Dest(const QString& name)
      : cups(Cups()),
        dest(cups ? cups->getNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.toUtf8().constData(), nullptr)
                  : nullptr) {}
  ~Dest() {
    if (dest) cups->freeDests(1, dest);
  }
  Dest(const Dest&) = delete;
  Dest& operator=(const Dest&) = delete;
  const char* Option(const char* key) const {
    return dest ? cups->getOption(key, dest->num_options, dest->options) : nullptr;
  }
  // Why there is no destination.
  const char* Failure() const { return cups ? cups->lastErrorString() : "the print client library is not available"; }
  const CupsLibrary* cups;
  cups_dest_t* dest;
};

// The default paper of a destination with its margins: the user's media
// option, else the queue's media-default (cupsGetDestMediaDefault alone
// answers Letter for a queue whose default is A4); nothing when the server
// does not say.
std::optional<cups_size_t> DefaultMedia(const Dest& dest) {
  const CupsLibrary& cups = *dest.cups;
  cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest.dest);
  if (!info) return std::nullopt;
  const char* name = dest.Option("media");
  if (!name) {
    ipp_attribute_t* media = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest.dest, info, "media");
    name = media ? cups.ippGetString(media, 0, nullptr) : nullptr;
  }
  cups_size_t size;
  bool found = name && cups.getDestMediaByName(CUPS_HTTP_DEFAULT, dest.dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size);
  // The job asks for the paper by the name the queue gave it, not by the
  // variant the size was found under (which may be a borderless one).
  if (found) std::snprintf(size.media, sizeof size.media, "%s", name);
  if (!found) found = cups.getDestMediaDefault(CUPS_HTTP_DEFAULT, dest.dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
  cups.freeDestInfo(info);
  if (!found || size.width <= 0 || size.length <= 0) return std::nullopt;
  return size;
}

void ReportRefusal(const QString& queue, const QString& title, const char* reason) {
  std::fprintf(stderr, "quillfen: the print server did not take the document \"%s\" for %s: %s\n",
               title.toUtf8().constData(), queue.toUtf8().constData(), reason);
}

// The document is spooled to a temporary file and sent as one job at the end.
class QueueJob : public PrintOutput {
 public:
  explicit QueueJob(const QString& name)
      : name_(name), file_(QDir::tempPath() + QStringLiteral("/quillfen-print-XXXXXX.pdf")) {}
  QIODevice* Device() override { return &file_; }
  bool Open() override {
    if (file_.open()) return true;
    std::fprintf(stderr, "quillfen: cannot spool the document for %s: %s\n", name_.toUtf8().constData(),
                 file_.errorString().toLocal8Bit().constData());
    return false;
  }
  bool Deliver(const QString& title) override;

 private:
  QString name_;
  QTemporaryFile file_;
};

bool QueueJob::Deliver(const QString& title) {
  if (!file_.flush()) {
    ReportRefusal(name_, title, file_.errorString().toLocal8Bit().constData());
    return false;
  }
  const Dest dest(name_);
  if (!dest.dest) {
    ReportRefusal(name_, title, dest.Failure());
    return false;
  }
  // A stopped queue would hold the job unprinted: refuse it, as nothing prints.
  if (const char* state = dest.Option("printer-state"); state && std::strcmp(state, "5") == 0) {
    const char* message = dest.Option("printer-state-message");
    const QByteArray reason = QByteArray("the queue is stopped") + (message && *message ? QByteArray(": ") + message : "");
    ReportRefusal(name_, title, reason.constData());
    return false;
  }
  const CupsLibrary& cups = *dest.cups;
  cups_option_t* options = nullptr;
  int count = 0;
  if (const std::optional<cups_size_t> media = DefaultMedia(dest)) count = cups.addOption("media", media->media, count, &options);
  const int job = cups.printFile2(CUPS_HTTP_DEFAULT, dest.dest->name, QFile::encodeName(file_.fileName()).constData(),
                                 title.toUtf8().constData(), count, options);
  cups.freeOptions(count, options);
  if (job <= 0) {
    ReportRefusal(name_, title, cups.lastErrorString());
    return false;
  }
  return true;
}

}  // namespace

QString DefaultQueue() {
  const Dest dest{QString()};
  return dest.dest ? QString::fromUtf8(dest.dest->name) : QString();
}

std::optional<QPageLayout> QueuePage(const QString& name) {
  const Dest dest(name);
  if (!dest.dest) return std::nullopt;
  const std::optional<cups_size_t> media = DefaultMedia(dest);
  if (!media) return QPageLayout(SystemPaperSize(), QPageLayout::Portrait, QMarginsF());
  // Hundredths of a millimetre.
  const auto mm = [](int value) { return value / 100.0; };
  const QPageSize size(QSizeF(mm(media->width), mm(media->length)), QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyMatch);
  return QPageLayout(size, QPageLayout::Portrait,
                     QMarginsF(mm(media->left), mm(media->top), mm(media->right), mm(media->bottom)),
                     QPageLayout::Millimeter);
}

std::unique_ptr<PrintOutput> QueueOutput(const QString& name) { return std::make_unique<QueueJob>(name); }

}  // namespace platform
