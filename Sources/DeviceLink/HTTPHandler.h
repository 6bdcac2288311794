#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a printer's attribute page over HTTP and reports the "name" values on it.
class HTTPHandler : public QObject
{
    Q_OBJECT
public:
    HTTPHandler() = default;

    // Asks the host ("name" or "name:port") for the path and query. A host
    // that is no plain host name or address is not asked: the result is then
    // an empty list, as for a request that failed.
    void get(const QString& pathAndQuery, const QString& host);
    // Values of the parts after the first that hold a value element of
    // syntax "name": the text after each part's last ">".
    void collectValues(const QStringList& parts, bool isCMYK);

signals:
    void sgDoneParsing(QStringList list, bool isCMYK);

public slots:
    void parsePage();

private:
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
