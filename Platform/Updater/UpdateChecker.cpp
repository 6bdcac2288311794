/*
 * Downloads a feed and reports the outcome by signal. After check has accepted the URL it returns
 * at once; limitSize watches the transfer, and finish later emits one of updateAvailable, upToDate
 * or checkFailed. The version to compare with waits in m_currentVersion meanwhile.
 */
#include "UpdateChecker.h"

#include "AppcastReader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

bool isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || (scheme == QLatin1String("file") && url.isLocalFile()));
}

}

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent)
{
    // Registration lets the item travel through queued signal connections.
    qRegisterMetaType<AppcastItem>();
}

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::check(const QString& feed, const QString& currentVersion)
{
    if (feed.trimmed().isEmpty())
        return false;
    const QUrl url(feed.trimmed(), QUrl::StrictMode);
    if (!isFetchable(url)) {
        emit checkFailed(QStringLiteral("feed refused, only https and file URLs are read: %1").arg(feed));
        return false;
    }
    m_currentVersion = currentVersion;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Redirects from https to plain http are refused, so the rule on feed URLs holds beyond the
    // first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) { limitSize(reply, received); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    return true;
}

void UpdateChecker::limitSize(QNetworkReply* reply, qint64 received)
{
    if (received > MaximumFeedSize) {
        // Set before abort, because abort makes the reply emit finished, and finish tells this
        // case from other errors by the property.
        reply->setProperty("tooLarge", true);
        reply->abort();
    }
}

void UpdateChecker::finish(QNetworkReply* reply)
{
    // Deletion is deferred because this runs inside a signal of the reply itself.
    reply->deleteLater();
    if (reply->property("tooLarge").toBool()) {
        emit checkFailed(QStringLiteral("feed larger than %1 bytes").arg(MaximumFeedSize));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit checkFailed(reply->errorString());
        return;
    }
    // Asking for one byte more than allowed reveals an oversized feed even if no progress signal
    // stopped it, without reading all of it.
    const QByteArray feed = reply->read(MaximumFeedSize + 1);
    if (feed.size() > MaximumFeedSize) {
        emit checkFailed(QStringLiteral("feed larger than %1 bytes").arg(MaximumFeedSize));
        return;
    }
    QList<AppcastItem> items;
    QString problem;
    if (!AppcastReader::read(feed, items, &problem)) {
        emit checkFailed(QStringLiteral("feed not readable, %1").arg(problem));
        return;
    }
    if (const std::optional<AppcastItem> newest = AppcastReader::newestAfter(items, m_currentVersion))
        emit updateAvailable(*newest);
    else
        emit upToDate();
}
