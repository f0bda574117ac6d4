// The print server's queues through libcups: which queue is the default,
// the paper and printable area a queue prints on, and the delivery of a
// finished PDF to a queue as one job. The server is the one libcups finds
// (CUPS_SERVER, client.conf, else the local scheduler). Internal to the
// platform.
//
// Does not: choose options beyond the paper, wait for the job to print, or
// follow the job after the server has taken it.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>

#include "platform/qt/print_output.h"

namespace platform {

// The server's (or the user's lpoptions) default queue; empty when there is none.
QString DefaultQueue();

// The page of the queue's default paper, its margins the printer's
// unprintable border; nothing when the server knows no such queue.
std::optional<QPageLayout> QueuePage(const QString& name);

// A job on the queue named name, under the document's title. Delivery
// fails, with the server's reason, when the queue has gone, is stopped, or
// the server refuses the job.
std::unique_ptr<PrintOutput> QueueOutput(const QString& name);

}  // namespace platform
