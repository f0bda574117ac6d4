// The print server's queues through libcups: which queue is the default,
// the paper and printable area a queue prints on, and the delivery of a
// finished PDF to a queue as one job. The server is the one libcups finds
// (CUPS_SERVER, client.conf, else the local scheduler). A destination is
// read with the user's and the system's lpoptions defaults merged in
// (cupsGetNamedDest), and the job carries every one of them, as lp sends
// them. Internal to the platform.
//
// Does not: wait for the job to print, or follow the job after the server
// has taken it.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/print_output.h"

namespace platform {

// The server's (or the user's lpoptions) default queue; empty when there is none.
QString DefaultQueue();

// The paper a queue prints on: the user's or the system's media default
// (lpoptions), else the queue's own, else the system's paper; a media name
// is matched without regard to case, as a PWG name ("na_letter_8.5x11in"),
// a legacy name ("letter") or a PPD name ("Letter"). The layout's margins
// are the printer's unprintable border; media is the name the job asks for
// (empty: the job names none).
struct QueuePaper {
  QPageLayout layout;
  std::string media;
};
// Nothing, with the reason in PrinterFailure(), when the server knows no
// such queue or cannot be reached.
std::optional<QueuePaper> QueuePage(const QString& name);

// A job on the queue named name, under the document's title, on the given
// media. Delivery fails, with the server's reason, when the queue has gone
// or the server refuses the job; a paused (stopped) queue takes the job, as
// lp does, and a note says it waits there.
std::unique_ptr<PrintOutput> QueueOutput(const QString& name, const std::string& media);

}  // namespace platform
