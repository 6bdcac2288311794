#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The CUPS side of printing: which destinations exist, which take PostScript
// (the colour engine's printer finder decides, as it does for the printer
// lists), and the submission of one document as one job.
namespace CupsDestinations {

using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// Document formats of the jobs: our PDF, and PostScript passed to the
// printer untouched.
extern const char* const PdfFormat;
extern const char* const RawFormat;

bool exists(const QString& name);
// The scheduler's default destination; empty when there is none.
QString defaultName();
bool acceptsPostScript(const QString& name);
// The job id, or 0 with the scheduler's reason.
int submit(const QString& destination, const QString& path, const QString& title, const char* format,
           const JobOptions& options, QString* error);

}
