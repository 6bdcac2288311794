/*
 * Tags an object of a CxF stream with its calibration standard, reads such a tag back, and
 * provides the one shared CxfWrapper. Writing turns the standard into a tag kind, plus a name
 * where one is needed; reading gets a text and searches it for known short names. Both report
 * failure by returning false and logging, and a failed engine read is also shown to the user.
 */
#include "CxfWrapper.h"

#include "CalibrationStandardNames.h"
#include "CxfEngineText.h"
#include "CxfMessages.h"
#include "EngineString.h"
#include "Logger.h"

#include <QCoreApplication>

namespace {

constexpr int UnknownTag = 0;
constexpr int KovaTag = 1;
constexpr int NamedTag = 2;

// Names of the standards tagged by name.
QString taggedName(int standard)
{
    switch (standard) {
    case PELD:
        return QStringLiteral("PELD");
    case VORQ:
        return QStringLiteral("VORQ");
    case NIST:
        return QStringLiteral("NIST");
    case CALIBRATION_STANDARD_REFERENCE:
        return QStringLiteral("Reference");
    default:
        return QString();
    }
}

}

CxfWrapper* CxfWrapper::getInstance()
{
    static CxfWrapper* instance = new CxfWrapper();
    return instance;
}

bool CxfWrapper::setCalibrationStandard(QuvStreamHandle stream, const QString& objectName, int standard)
{
    EngineString object(objectName);
    EngineString name(taggedName(standard));
    // KOVA gives kind 1 without a name, NIST gives kind 2 with "NIST", and a standard that
    // taggedName does not know gives kind 0 with a null name.
    const int kind = standard == KOVA ? KovaTag : (name.text().isEmpty() ? UnknownTag : NamedTag);
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3SetCalibrationStandard(stream, object.uniString(), kind, kind == NamedTag ? name.uniString() : nullptr,
                                  &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error setting calibration %1. Error: %2")
                                                   .arg(standard)
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

bool CxfWrapper::readCalibrationStandard(QuvStreamHandle stream, const QString& objectName, int& standard)
{
    try {
        QString read;
        const KZRStatus status = readCalibrationText(stream, objectName, read);
        if (status != KZR_SUCCESS) {
            const QString message =
                QCoreApplication::translate("CxfWrapper", "Error reading the calibration standard from the CxF file.\nError: %1")
                    .arg(static_cast<int>(status));
            Logger::mainLog()->error(LOG_LOCATION, message);
            CxfMessages::critical(message);
            return false;
        }
        // Assigned only after a successful read, so the caller's value survives a failure.
        standard = calibrationStandardFromName(read);
        return true;
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected error processing the CxF calibration standard."));
        return false;
    }
}

eDeviceCalibrationStandard calibrationStandardFromName(const QString& text)
{
    const QMap<int, QString> names = CalibrationStandardNames::instance()->names(3);
    for (auto name = names.constBegin(); name != names.constEnd(); ++name) {
        // An empty name is skipped because every text contains the empty string, so it would match
        // at once. QMap runs in key order, so the lowest matching standard wins.
        if (!name.value().isEmpty() && text.contains(name.value(), Qt::CaseInsensitive))
            return static_cast<eDeviceCalibrationStandard>(name.key());
    }
    return CALIBRATION_STANDARD_UNKNOWN;
}
