#pragma once

#include <Quartzel.h>
#include "XYZColorValue.h"

#include <QList>
#include <QString>

class DisplayColorSpace;

// Custom attributes and dictionary metadata of the display options: keys,
// text formats and the small readers and writers of single pairs.
namespace DisplayOptionsAttributes {

extern const QString ExtractedImageFilePathKey;
extern const QString MeasuredWhiteResultKey;
extern const QString MeasuredBlackResultKey;
extern const QString StandardChartTypeKey;
extern const QString RGBPrimariesKey;
extern const QString ContrastRatioTypeKey;
extern const QString ProfileForContrastRatioKey;
extern const QString FlareCorrectKey;
extern const QString LuminanceModeKey;
extern const QString WhitePointModeKey;
extern const QString LuxKey;
// The u', v' of a white entered so, beside its Y, x, y in the documents.
extern const QString WhitePointUvKey;

// Six significant digits, shortest form.
QString numberText(double value);
QString flagText(bool flag);
// "X|Y|Z".
QString xyzText(const Quvx::XYZColorValue& value);
// The colour-space id ("6" without one), then "|x|y" of the three custom
// primaries when the colour space uses them.
QString colorSpaceText(const DisplayColorSpace* colorSpace, const QList<double>& primaries);

// The type's name ("Unknown" without one); an engine refusal throws.
void addContrastRatioTypeName(QuvNameValueMapRef map, int type);
// The type's number, and the printer profile for type 3.
void addContrastRatioAttributes(QuvNameValueMapRef map, int type, const QString& profile);
// "MeasuredAmbient" and "ProjectorProfile"; nothing without a map.
void attachDisplayProfileMetaData(QuvNameValueMapRef map, int workflowType, double ambientLux, KZRStatus& status);

// The value of the key; false when the map has none or reports a status.
bool lookUp(QuvNameValueMapRef map, const QString& key, QString& value);
QString stringAttribute(QuvNameValueMapRef map, const QString& key, const QString& fallback);
bool boolAttribute(QuvNameValueMapRef map, const QString& key, bool fallback);
// The three numbers of an XYZ text; false when it is not one.
bool readXYZAttribute(QuvNameValueMapRef map, const QString& key, Quvx::XYZColorValue& value);

}
