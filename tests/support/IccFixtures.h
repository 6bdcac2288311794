#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// Small ICC profiles written with LittleCMS into a folder, one per kind the
// program tells apart. Each function answers the file's path, or an empty
// text when the profile could not be written.
namespace IccFixtures {

QString displayProfile(const QString& folder);
QString rgbPrinterProfile(const QString& folder);
QString grayPrinterProfile(const QString& folder);
QString inputProfile(const QString& folder);
QString deviceLinkProfile(const QString& folder);
// A copy of a profile as another program would leave it: without this
// product's CxF3 data and 'meta' dictionary.
QString withoutOwnData(const QString& source, const QString& target);
// A CMYK device link whose 'meta' dictionary holds the pairs.
QString deviceLinkWithMetaData(const QString& path, const QList<QPair<QString, QString>>& pairs);
// A display profile whose 'meta' dictionary holds the pairs.
QString profileWithMetaData(const QString& folder, const QString& fileName, const QList<QPair<QString, QString>>& pairs);
// A display profile (channels 0) or a printer profile of 3 (RGB) to 8
// channels with the pairs in its 'meta' dictionary and, unless the text is
// empty, a CxF3 document in the engine's private tag.
// A display profile with the pairs in its 'meta' dictionary and, when it
// holds 768 values (red, green, blue), those as its 'vcgt' curves.
QString calibratedDisplayProfile(const QString& path, const QList<QPair<QString, QString>>& pairs,
                                 const QVector<quint16>& calibration);
QString taggedProfile(const QString& path, int channels, const QList<QPair<QString, QString>>& pairs,
                      const QByteArray& cxfText);
// A display profile named "qa-" + name, with or without this product's
// mark, a 'lumi' tag (white of luminance Y, chromaticity near D65) and a
// Bradford 'chad' tag.
QString qaDisplayProfile(const QString& folder, const QString& name, bool own, bool lumi, bool chad,
                         double luminance = 100.0);

}
