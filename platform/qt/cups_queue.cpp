#include "platform/qt/cups_queue.h"

#include <QByteArray>
#include <QDir>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QTemporaryFile>
#include <cstdio>
#include <cstring>

#include "platform/qt/cp1252.h"
#include "platform/qt/cups_library.h"
#include "platform/qt/printer_failure.h"
#include "platform/qt/system_paper.h"
#include "platform/services.h"

namespace platform {
namespace {

const QString NoLibrary = QStringLiteral("the print client library (libcups.so.2) cannot be loaded");

// A destination of the server with the lpoptions defaults merged in, freed
// when done; none without the library or the queue.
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
  // Why there is no destination named name.
  QString Failure(const QString& name) const {
    if (!cups) return NoLibrary;
    const QString server = QString::fromUtf8(cups->lastErrorString());
    if (cups->lastError() == IPP_STATUS_ERROR_NOT_FOUND)
      return name.isEmpty() ? QStringLiteral("the print server has no default printer")
                            : QStringLiteral("the print server has no printer %1").arg(name);
    return QStringLiteral("cannot reach the print server for the printer %1: %2").arg(name, server);
  }
  const CupsLibrary* cups;
  cups_dest_t* dest;
};

// The PWG media a name stands for, whatever its case: PWG and legacy names
// are lower case, PPD names begin with a capital.
pwg_media_t* PwgMedia(const CupsLibrary& cups, const QByteArray& name) {
  const QByteArray lower = name.toLower();
  if (pwg_media_t* media = cups.pwgMediaForPWG(lower.constData())) return media;
  if (pwg_media_t* media = cups.pwgMediaForLegacy(lower.constData())) return media;
  if (pwg_media_t* media = cups.pwgMediaForPPD(name.constData())) return media;
  QByteArray capital = lower;
  if (!capital.isEmpty()) capital[0] = QChar::toUpper(static_cast<char32_t>(capital[0])) & 0x7F;
  return cups.pwgMediaForPPD(capital.constData());
}

// The size and margins of the named media on the destination; the job asks
// for it by its PWG name, or by the name as given when libcups knows no PWG
// media for it.
std::optional<cups_size_t> MediaNamed(const Dest& dest, cups_dinfo_t* info, const QByteArray& name) {
  const CupsLibrary& cups = *dest.cups;
  cups_size_t size;
  if (pwg_media_t* pwg = PwgMedia(cups, name)) {
    const bool found =
        cups.getDestMediaByName(CUPS_HTTP_DEFAULT, dest.dest, info, pwg->pwg, CUPS_MEDIA_FLAGS_DEFAULT, &size) ||
        cups.getDestMediaBySize(CUPS_HTTP_DEFAULT, dest.dest, info, pwg->width, pwg->length, CUPS_MEDIA_FLAGS_DEFAULT,
                                &size);
    if (!found) {
      // A size the queue does not list: the whole sheet, no border known.
      std::memset(&size, 0, sizeof size);
      size.width = pwg->width;
      size.length = pwg->length;
    }
    std::snprintf(size.media, sizeof size.media, "%s", pwg->pwg);
    return size;
  }
  if (!cups.getDestMediaByName(CUPS_HTTP_DEFAULT, dest.dest, info, name.constData(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
    return std::nullopt;
  std::snprintf(size.media, sizeof size.media, "%s", name.constData());
  return size;
}

// The default paper of a destination with its margins: the lpoptions media,
// else the queue's media-default (cupsGetDestMediaDefault alone answers
// Letter for a queue whose default is A4); nothing when the server does not
// say.
std::optional<cups_size_t> DefaultMedia(const Dest& dest) {
  const CupsLibrary& cups = *dest.cups;
  cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest.dest);
  if (!info) return std::nullopt;
  const char* name = dest.Option("media");
  if (!name) {
    ipp_attribute_t* media = cups.findDestDefault(CUPS_HTTP_DEFAULT, dest.dest, info, "media");
    name = media ? cups.ippGetString(media, 0, nullptr) : nullptr;
  }
  std::optional<cups_size_t> size;
  if (name && *name) size = MediaNamed(dest, info, QByteArray(name));
  if (!size) {
    cups_size_t fallback;
    if (cups.getDestMediaDefault(CUPS_HTTP_DEFAULT, dest.dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &fallback)) size = fallback;
  }
  cups.freeDestInfo(info);
  if (!size || size->width <= 0 || size->length <= 0) return std::nullopt;
  return size;
}

void ReportRefusal(const QString& queue, const QString& title, const QString& reason) {
  std::fprintf(stderr, "quillfen: the print server did not take the document \"%s\" for %s: %s\n",
               title.toUtf8().constData(), queue.toUtf8().constData(), reason.toUtf8().constData());
}

// A stopped queue takes jobs and holds them until it is resumed, as lp
// leaves them there: the user is told where the document waits.
void NotePaused(const Dest& dest, const QString& queue) {
  const char* message = dest.Option("printer-state-message");
  QString note = QStringLiteral("The printer %1 is paused: the document waits in its queue until it is resumed.").arg(queue);
  if (message && *message) note += QStringLiteral("\n") + QString::fromUtf8(message);
  std::fprintf(stderr, "quillfen: %s\n", note.toUtf8().constData());
  MessageBox(nullptr, ToAnsi(note).c_str(), "Print", MB_OK | MB_ICONINFORMATION);
}

// The document is spooled to a temporary file and sent as one job at the end.
class QueueJob : public PrintOutput {
 public:
  QueueJob(const QString& name, const std::string& media)
      : name_(name), media_(media), file_(QDir::tempPath() + QStringLiteral("/quillfen-print-XXXXXX.pdf")) {}
  QIODevice* Device() override { return &file_; }
  bool Open() override {
    if (file_.open()) return true;
    SetPrinterFailure(QStringLiteral("cannot spool the document for %1: %2").arg(name_, file_.errorString()));
    return false;
  }
  bool Deliver(const QString& title) override;

 private:
  QString name_;
  std::string media_;
  QTemporaryFile file_;
};

bool QueueJob::Deliver(const QString& title) {
  if (!file_.flush()) {
    ReportRefusal(name_, title, file_.errorString());
    return false;
  }
  const Dest dest(name_);
  if (!dest.dest) {
    ReportRefusal(name_, title, dest.Failure(name_));
    return false;
  }
  const CupsLibrary& cups = *dest.cups;
  // The page was laid out on this media; every other default of the
  // destination (number-up, sides, ...) goes with the job as lp sends it.
  cups_option_t* options = nullptr;
  int count = 0;
  if (!media_.empty()) count = cups.addOption("media", media_.c_str(), count, &options);
  for (int i = 0; i < dest.dest->num_options; ++i) {
    const cups_option_t& option = dest.dest->options[i];
    if (!cups.getOption(option.name, count, options)) count = cups.addOption(option.name, option.value, count, &options);
  }
  const int job = cups.printFile2(CUPS_HTTP_DEFAULT, dest.dest->name, QFile::encodeName(file_.fileName()).constData(),
                                 title.toUtf8().constData(), count, options);
  cups.freeOptions(count, options);
  if (job <= 0) {
    ReportRefusal(name_, title, QString::fromUtf8(cups.lastErrorString()));
    return false;
  }
  if (const char* state = dest.Option("printer-state"); state && std::strcmp(state, "5") == 0) NotePaused(dest, name_);
  return true;
}

}  // namespace

QString DefaultQueue() {
  const Dest dest{QString()};
  return dest.dest ? QString::fromUtf8(dest.dest->name) : QString();
}

std::optional<QueuePaper> QueuePage(const QString& name) {
  const Dest dest(name);
  if (!dest.dest) {
    SetPrinterFailure(dest.Failure(name));
    return std::nullopt;
  }
  const std::optional<cups_size_t> media = DefaultMedia(dest);
  if (!media) return QueuePaper{QPageLayout(SystemPaperSize(), QPageLayout::Portrait, QMarginsF()), {}};
  // Hundredths of a millimetre.
  const auto mm = [](int value) { return value / 100.0; };
  const QPageSize size(QSizeF(mm(media->width), mm(media->length)), QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyMatch);
  return QueuePaper{QPageLayout(size, QPageLayout::Portrait,
                                QMarginsF(mm(media->left), mm(media->top), mm(media->right), mm(media->bottom)),
                                QPageLayout::Millimeter),
                    media->media};
}

std::unique_ptr<PrintOutput> QueueOutput(const QString& name, const std::string& media) {
  return std::make_unique<QueueJob>(name, media);
}

}  // namespace platform
