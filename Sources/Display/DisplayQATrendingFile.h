#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QObject>
#include <QString>

class QFile;
class QIODevice;

// One XML file per display in the workspace's "DisplayQATrending" folder,
// holding the average delta E of each QA result the user added to the trend.
// Every operation reads the whole file and writes it again whole.
class DisplayQATrendingFile : public QObject
{
    Q_OBJECT
public:
    explicit DisplayQATrendingFile(QObject* parent = nullptr);
    ~DisplayQATrendingFile() override;

    // Empty for a key that cannot be a plain file name (empty, ".", "..",
    // or holding a path separator).
    static QString trendFilePath(const QString& key);
    // The key of a display's trend file: its hardware id, or its name when the
    // display reports none (a display without EDID).
    static QString displayKey(const QString& hardwareId, const QString& displayName);
    static bool openTrendFile(const QString& key, bool create, QFile& file, QDomDocument& doc, QDomElement& root);
    static bool addTrendEntry(const QString& key, double averageDeltaE);
    static bool removeTrendEntries(const QString& key, const QString& timePrefix);
    static QMap<QString, double> readTrendEntries(const QString& key);
    static bool deleteTrendFile(const QString& key);
    // Writes with an indentation of 4 in the document's own encoding, then
    // closes the device. False when that failed.
    static bool saveDocument(QIODevice* device, const QDomNode& node);

    // "2024 03 05 - 09:07:02": sorts in time order as plain text.
    static QString timeText(const QDateTime& time);

private:
    static bool writeDocument(const QString& path, const QDomDocument& doc);
};
