/*
 * Looks up CUPS destinations and sends files to them over the default server connection. Names
 * have the form "queue" or "queue/instance"; the lookups handle both parts, while submit()
 * addresses the queue alone. A job is created first, then its single document is streamed and
 * finished, and a failure after the creation cancels the job.
 */
#include "CupsDestinations.h"

#include <Quartzel.h>

#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>

#include <vector>

const char* const CupsDestinations::PdfFormat = "application/pdf";
const char* const CupsDestinations::RawFormat = "application/vnd.cups-raw";

bool CupsDestinations::exists(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QByteArray utf8 = name.toUtf8();
    // "Laser/draft" gives queue "Laser" and instance "draft". "Laser" and "Laser/" both leave the
    // instance empty, which is passed on as null.
    const int slash = utf8.indexOf('/');
    const QByteArray queue = slash < 0 ? utf8 : utf8.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : utf8.mid(slash + 1);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    cupsFreeDests(dest ? 1 : 0, dest);
    return dest != nullptr;
}

QString CupsDestinations::defaultName()
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        return QString();
    QString name = QString::fromUtf8(dest->name);
    if (dest->instance)
        name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    cupsFreeDests(1, dest);
    return name;
}

bool CupsDestinations::acceptsPostScript(const QString& name)
{
    KZRStatus status = 0;
    QuvPrinterFinderRef finder = QuvPrinterFinderObjectCreate(&status);
    if (!finder || status != 0)
        return false;
    QuvUniStringRef text = QuvUniStringCreate(name.toUtf8().constData());
    // The status has to be evaluated here, because releasing the finder writes to the same
    // variable.
    const bool answer = QuvPrinterFinderIsPostscriptPrinter(finder, text, &status) && status == 0;
    QuvUniStringRelease(text);
    QuvPrinterFinderObjectRelease(finder, &status);
    return answer;
}

int CupsDestinations::submit(const QString& destination, const QString& path, const QString& title, const char* format,
                             const JobOptions& options, QString* error)
{
    // Returns 0 so that it can serve as the result of submit(); real job ids are positive.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return 0;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(path));
    const QByteArray queue = destination.section(QLatin1Char('/'), 0, 0).toUtf8();
    int count = 0;
    cups_option_t* cupsOptions = nullptr;
    // cupsAddOption may move the array and replaces an option of the same name, so count and
    // pointer are both carried from call to call.
    for (const auto& option : options)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0)
        return fail(QString::fromUtf8(cupsLastErrorString()));
    const QByteArray document = QFileInfo(path).fileName().toUtf8();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, document.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return fail(QString::fromUtf8(cupsLastErrorString()));
    }
    bool written = true;
    // An empty chunk before the end of the file means a read error and stops the loop. A file of
    // 150 KB goes out as 64, 64 and 22 KB.
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        written = !chunk.isEmpty()
                  && cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    // Also called after a failed write, to end the request that cupsStartDocument opened. Status
    // values up to IPP_STATUS_OK_CONFLICTING are variants of success.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        // Fetched before the cancel, which is a request of its own and can replace the last error.
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return fail(reason.isEmpty() ? QStringLiteral("The job could not be sent") : reason);
    }
    return job;
}
