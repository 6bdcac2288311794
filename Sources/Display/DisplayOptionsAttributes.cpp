/*
 * Turns display options into text pairs of an engine name-value map and reads such pairs back.
 * Writers format through numberText, flagText, xyzText and colorSpaceText; the readers all go
 * through lookUp, which reports a missing key as false so that its callers can fall back. Text
 * written by xyzText is what readXYZAttribute splits again.
 */
#include "DisplayOptionsAttributes.h"

#include "DisplayColorSpace.h"
#include "DisplayProfileOptionsInfo.h"
#include "EngineString.h"
#include "Exception.h"
#include "QuartzelUtilities.h"

#include "Quartzel.h"

namespace DisplayOptionsAttributes {

const QString ExtractedImageFilePathKey = QStringLiteral("ExtractedImageFilePath");
const QString MeasuredWhiteResultKey = QStringLiteral("MeasuredWhiteResult");
const QString MeasuredBlackResultKey = QStringLiteral("MeasuredBlackResult");
const QString StandardChartTypeKey = QStringLiteral("StandardChartType");
const QString RGBPrimariesKey = QStringLiteral("RGBPrimaries");
const QString ContrastRatioTypeKey = QStringLiteral("ContrastRatioType");
const QString ProfileForContrastRatioKey = QStringLiteral("ProfileForContrastRatio");
const QString FlareCorrectKey = QStringLiteral("FlareCorrect");
const QString LuminanceModeKey = QStringLiteral("Luminance_Measurement_Mode");
const QString WhitePointModeKey = QStringLiteral("Whitepoint_Measurement_Mode");
const QString LuxKey = QStringLiteral("Lux");
const QString WhitePointUvKey = QStringLiteral("WhitePointUPrimeVPrime");

QString numberText(double value)
{
    // Rounds as it formats: 100.12345 becomes "100.123" and 1234567 becomes "1.23457e+06", so a
    // value read back can differ from the one written.
    return QString::number(value, 'g', 6);
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString xyzText(const Quvx::XYZColorValue& value)
{
    return QStringLiteral("%1|%2|%3").arg(numberText(value.X()), numberText(value.Y()), numberText(value.Z()));
}

QString colorSpaceText(const DisplayColorSpace* colorSpace, const QList<double>& primaries)
{
    const int id = colorSpace ? colorSpace->colorSpaceId() : -1;
    // Both a missing colour space and one whose own id is -1 are written as 6.
    QString text = QString::number(id == -1 ? 6 : id);
    if (colorSpace && colorSpace->usesCustomPrimaries()) {
        // Extra coordinates are dropped and a short list is not padded. With id 3 and six values
        // the text looks like "3|0.64|0.33|0.3|0.6|0.15|0.06".
        for (double coordinate : primaries.mid(0, 6))
            text += QLatin1Char('|') + numberText(coordinate);
    }
    return text;
}

void addContrastRatioTypeName(QuvNameValueMapRef map, int type)
{
    const QString name = DisplayProfileOptionsInfo::contrastTypeNames().value(type, QStringLiteral("Unknown"));
    EngineString key(ContrastRatioTypeKey);
    EngineString value(name);
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapAddValue(map, key.uniString(), value.uniString(), &status);
    if (status != KZR_SUCCESS) {
        throw Exception(
            QStringLiteral("QuvNameValueMapAddValue(%1) failed, status = %2.").arg(ContrastRatioTypeKey).arg(status));
    }
}

void addContrastRatioAttributes(QuvNameValueMapRef map, int type, const QString& profile)
{
    QuartzelUtilities::addNameValue(map, ContrastRatioTypeKey, QString::number(type));
    // The profile is written for this one type only; for other types the argument is ignored.
    if (type == DisplayProfileOptionsInfo::FromPrinterProfile)
        QuartzelUtilities::addNameValue(map, ProfileForContrastRatioKey, profile);
}

void attachDisplayProfileMetaData(QuvNameValueMapRef map, int workflowType, double ambientLux, KZRStatus& status)
{
    if (!map)
        return;
    // Workflow types 2 and 4 give "True" for ProjectorProfile, the rest "False".
    const bool projector = workflowType == 2 || workflowType == 4;
    const QList<QPair<QString, QString>> pairs = {{QStringLiteral("MeasuredAmbient"), numberText(ambientLux)},
                                                  {QStringLiteral("ProjectorProfile"), flagText(projector)}};
    for (const auto& pair : pairs) {
        EngineString key(pair.first);
        EngineString value(pair.second);
        // The outcome is left in the caller's status, which the caller has to initialise and
        // check; nothing is thrown here, unlike in addContrastRatioTypeName.
        QuvNameValueMapAddValue(map, key.uniString(), value.uniString(), &status);
    }
}

bool lookUp(QuvNameValueMapRef map, const QString& key, QString& value)
{
    if (!map)
        return false;
    EngineString name(key);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef found = QuvNameValueMapGetValue(map, name.uniString(), &status);
    if (!found)
        return false;
    // The text is taken before the engine string is released. Since value is written before the
    // status is tested, it can be changed even when the result is false, so callers must go by the
    // return value.
    value = EngineString(found).text();
    QuvUniStringRelease(found);
    return status == KZR_SUCCESS;
}

QString stringAttribute(QuvNameValueMapRef map, const QString& key, const QString& fallback)
{
    QString value;
    return lookUp(map, key, value) ? value : fallback;
}

bool boolAttribute(QuvNameValueMapRef map, const QString& key, bool fallback)
{
    QString value;
    if (!lookUp(map, key, value))
        return fallback;
    // Any text but "True", in whatever case, reads as false; the fallback serves only a failed
    // lookup.
    return value.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

bool readXYZAttribute(QuvNameValueMapRef map, const QString& key, Quvx::XYZColorValue& value)
{
    // A missing key gives an empty text, which splits into one part and so fails the count of
    // three below.
    const QStringList parts = stringAttribute(map, key, QString()).split(QLatin1Char('|'));
    if (parts.size() != 3)
        return false;
    double numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toDouble(&ok);
        if (!ok)
            return false;
    }
    // Assigned only once all three parts have parsed, so a failed read leaves the caller's value
    // as it was.
    value = Quvx::XYZColorValue(numbers[0], numbers[1], numbers[2]);
    return true;
}

}
