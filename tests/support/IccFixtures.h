#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Small ICC profiles written with LittleCMS into a folder, one per kind the
// program tells apart. Each function answers the file's path, or an empty
// text when the profile could not be written.
namespace IccFixtures {

QString displayProfile(const QString& folder);
QString rgbPrinterProfile(const QString& folder);
QString grayPrinterProfile(const QString& folder);
QString inputProfile(const QString& folder);
QString deviceLinkProfile(const QString& folder);
// A display profile whose 'meta' dictionary holds the pairs.
QString profileWithMetaData(const QString& folder, const QString& fileName, const QList<QPair<QString, QString>>& pairs);

}
