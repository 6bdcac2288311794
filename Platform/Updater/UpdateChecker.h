#pragma once

#include "AppcastItem.h"

#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches an appcast feed once and tells whether it offers a version above
// the program's own. Only https and local file feeds are fetched: a plain
// http feed could be changed on its way and point users at a false download.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts the check. An empty feed does nothing and returns false; a feed
    // that is not an https or file URL returns false after checkFailed.
    bool check(const QString& feed, const QString& currentVersion);

    // Largest feed read, in bytes.
    static constexpr qint64 MaximumFeedSize = 1024 * 1024;
    static constexpr int TransferTimeoutMs = 30000;

signals:
    void updateAvailable(const AppcastItem& item);
    void upToDate();
    void checkFailed(const QString& reason);

private:
    void limitSize(QNetworkReply* reply, qint64 received);
    void finish(QNetworkReply* reply);

    QNetworkAccessManager* m_network = nullptr;
    QString m_currentVersion;
};
