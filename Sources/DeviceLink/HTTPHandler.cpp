/*
 * Builds a page address from a host and a path, requests it without waiting, and turns the answer
 * into a list of values. A refused address skips the request, yet both routes end in
 * collectValues, which emits sgDoneParsing. The caller therefore needs to be connected to that
 * signal.
 */
#include "HTTPHandler.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace HTTPHandlerDetail {

// "http://" + the host, when the host is a plain name or address with an
// optional port and nothing that would change the request's path.
QUrl pageUrl(const QString& pathAndQuery, const QString& host)
{
    const QUrl base(QStringLiteral("http://") + host, QUrl::StrictMode);
    if (host.isEmpty() || !base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty()
        || !base.path().isEmpty() || base.hasQuery() || base.hasFragment())
        return QUrl();
    // The text is joined without a separator, so a path not starting with "/" could run into the
    // host: "printer" and ".local/x" would give the host "printer.local". The comparison below
    // rejects that.
    QUrl url(base.toString() + pathAndQuery, QUrl::StrictMode);
    return url.isValid() && url.host() == base.host() ? url : QUrl();
}

}

void HTTPHandler::get(const QString& pathAndQuery, const QString& host)
{
    const QUrl url = HTTPHandlerDetail::pageUrl(pathAndQuery, host);
    if (!url.isValid()) {
        // Deferred to the event loop, so the signal comes after get has returned, as it does for a
        // real reply.
        QTimer::singleShot(0, this, [this] { collectValues({}, false); });
        return;
    }
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // The printer is on the local network.
        m_network->setProxy(QNetworkProxy::NoProxy);
    }
    m_reply = m_network->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::finished, this, &HTTPHandler::parsePage);
}

void HTTPHandler::parsePage()
{
    QByteArray body = m_reply ? m_reply->readAll() : QByteArray();
    if (m_reply)
        m_reply->deleteLater();
    // Text after the first zero byte is dropped.
    const int end = body.indexOf('\0');
    if (end >= 0)
        body.truncate(end);
    const QString text = QString::fromLatin1(body);
    const bool isCMYK = text.contains(QLatin1String("undefined-source-cmyk-text-supported"));
    collectValues(text.split(QStringLiteral("</value>")), isCMYK);
}

void HTTPHandler::collectValues(const QStringList& parts, bool isCMYK)
{
    QStringList values;
    // Splitting at "</value>" leaves the first value in part 0, which is skipped: with values x, y
    // and z, only y and z can be reported.
    for (int i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.contains(QLatin1String("<value syntax=\"name\">")))
            values << part.mid(part.lastIndexOf(QLatin1Char('>')) + 1);
    }
    emit sgDoneParsing(values, isCMYK);
}
