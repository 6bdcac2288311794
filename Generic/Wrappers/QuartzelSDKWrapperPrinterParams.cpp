/*
 * Fills the engine's printer parameters from profile settings, a viewing illuminant, chart data
 * and the caller's attributes, and hands back an owned reference or null. The
 * createPrinterProfileParams() overloads build on one another: the shortest creates the parameters
 * and has printerProfileParamsFromSettings() fill them, the longer ones add the illuminant and
 * then the attributes. Ownership on failure differs: printerProfileParamsFromSettings() releases
 * the parameters itself, while setPrinterParamsViewIlluminant() and mergeCustomAttributes() leave
 * that to their callers. Custom attributes are merged, so a later stage adds to what an earlier
 * one stored.
 */
#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "CxfWrapper.h"
#include "EngineString.h"
#include "Logger.h"
#include "PrinterParamsTables.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelUtilities.h"
#include "TestChartInfo.h"
#include "ViewingIlluminant.h"

#include <QVector>

#include <functional>

namespace {

// The location is a parameter so that the entry carries the caller's LOG_LOCATION. The text goes
// through fromLatin1(), so messages must stay within Latin-1.
void logError(const QString& location, const char* text)
{
    Logger::mainLog()->error(location, QString::fromLatin1(text));
}

// The sub-objects of one filling of printer parameters, released together
// with the parameters when a step fails.
struct ParamsFilling
{
    // Released by fail() only; after a success it is left to the caller. The struct has no
    // destructor, so a return that goes past both fail() and releaseParts() releases nothing.
    QuvProfilePrinterParamsRef params;
    QuvInkLimitRef inkLimit = nullptr;
    QuvBlackGenerationRef blackGeneration = nullptr;

    // Nulling both references makes a second call do nothing. printerProfileParamsFromSettings()
    // depends on that: it calls this once the plain values are set, and a later fail() calls it
    // again.
    void releaseParts()
    {
        if (inkLimit)
            QuvInkLimitRelease(inkLimit);
        if (blackGeneration)
            QuvBlackGenerationRelease(blackGeneration);
        inkLimit = nullptr;
        blackGeneration = nullptr;
    }
    // Callers write return filling.fail(...), so the false goes straight to their own caller. The
    // parameters are gone afterwards and must not be used or released again.
    bool fail(const QString& location, const char* text)
    {
        releaseParts();
        QuvProfilePrinterParamsRelease(params);
        logError(location, text);
        return false;
    }
};

// Gives the engine the names of inks 1 to count in one array, so entry 0 belongs to ink 1. It logs
// nothing itself; the caller does that on false.
bool setExtraColorNames(QuvProfilePrinterParamsRef params, const ProfileSettingsInfo& settings, int count)
{
    QVector<EngineString> names;
    names.reserve(count);
    for (int ink = 1; ink <= count; ++ink)
        names.append(EngineString(settings.plusNColor(ink).name()));
    // The handles are taken from the finished list, and names stays in scope until the engine call
    // has returned, so no string is moved or destroyed while the engine reads its handle.
    QVector<QuvUniStringRef> handles;
    for (EngineString& name : names)
        handles.append(name.uniString());
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsSetExtraColorNames(params, handles.constData(), count, &status);
    return status == KZR_SUCCESS;
}

using Setter = std::function<void(KZRStatus*)>;

// Perceptual values, table depth and sizes, colour space and adaptation in
// this order; the text of the first step that fails, or null.
const char* setPlainValues(QuvProfilePrinterParamsRef params, const ProfileSettingsInfo& settings,
                           QuvColorSpace colorSpace)
{
    using namespace PrinterParamsTables;
    // The lambdas capture by reference, which works because the list is run and dropped inside
    // this function; do not keep the steps any longer. The messages are string literals, so the
    // returned pointer stays valid after the list is gone.
    const QList<QPair<Setter, const char*>> steps{
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetSaturation(params, settings.saturation(), s); },
         "Error calling QuvProfilePrinterParamsSetSaturation()"},
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetSmoothness(params, settings.smoothness(), s); },
         "Error calling QuvProfilePrinterParamsSetSmoothness()"},
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetContrast(params, settings.contrast(), s); },
         "Error calling QuvProfilePrinterParamsSetContrast()"},
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetNeutralizeGray(params, settings.neutralizeGray(), s); },
         "Error calling QuvProfilePrinterParamsSetNeutralizeGray()"},
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetTableBitDepth(params, settings.tableBitDepth(), s); },
         "Error calling QuvProfilePrinterParamsSetTableBitDepth()"},
        {[&](KZRStatus* s) {
             // The settings keep the table size as an index, which tableSizeEnum() turns into the
             // engine's code. This direction also needs the colour space; the B to A call below
             // does without it.
             QuvProfilePrinterParamsSetTableSizeAToBWithEnum(params, tableSizeEnum(settings.aToBTableSize()),
                                                             colorSpace, s);
         },
         "Error calling QuvProfilePrinterParamsSetTableSizeAToBWithEnum()"},
        {[&](KZRStatus* s) {
             QuvProfilePrinterParamsSetTableSizeBToAWithEnum(params, tableSizeEnum(settings.bToATableSize()), s);
         },
         "Error calling QuvProfilePrinterParamsSetTableSizeBToAWithEnum()"},
        {[&](KZRStatus* s) { QuvProfilePrinterParamsSetColorSpace(params, colorSpace, s); },
         "Error calling QuvProfilePrinterParamsSetColorSpace()"},
        {[&](KZRStatus* s) {
             QuvProfilePrinterParamsSetChromaticAdaptation(params, adaptationCode(settings.chromaticAdaptation()), s);
         },
         "Error calling QuvProfilePrinterParamsSetChromaticAdaptation()"},
    };
    for (const auto& step : steps) {
        // Each step starts with a fresh status, and the first failure ends the loop. If the third
        // step fails, saturation and smoothness are already set, but the caller then discards the
        // parameters as a whole.
        KZRStatus status = KZR_SUCCESS;
        step.first(&status);
        if (status != KZR_SUCCESS)
            return step.second;
    }
    return nullptr;
}

}

// Adds attributes to the map the parameters already hold, or sets a new map when none can be read.
// It neither logs nor releases params, so callers have to act on the returned status.
KZRStatus QuartzelSDKWrapper::mergeCustomAttributes(QuvProfilePrinterParamsRef params,
                                                    const QMap<QString, QString>& attributes)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    // A null map with a successful status would look like success to the caller, so it becomes
    // KZR_FAILURE; a real error code is passed on as it is.
    if (!map || status != KZR_SUCCESS)
        return status == KZR_SUCCESS ? KZR_FAILURE : status;
    QuartzelUtilities::qMapToNameValueMap(map, attributes);
    // The read has a status of its own because its failure is no error here: it only leads to the
    // branch that sets map alone, and must not show up in the returned status.
    KZRStatus readStatus = KZR_SUCCESS;
    QuvNameValueMapRef held = QuvProfilePrinterParamsGetCustomAttributes(params, &readStatus);
    if (held && readStatus == KZR_SUCCESS) {
        // The held map stays the parameters'; the combination is set back.
        QuvNameValueMapAppend(held, map, &status);
        if (status == KZR_SUCCESS)
            QuvProfilePrinterParamsSetCustomAttributes(params, held, &status);
    } else {
        QuvProfilePrinterParamsSetCustomAttributes(params, map, &status);
    }
    // Both branches end here, whether or not their calls succeeded. map was created in this method
    // and so is released in it, while held is not.
    QuvNameValueMapRelease(map);
    return status;
}

// Consumes params on failure: after a false return they have been released. On success they remain
// the caller's. One status variable can serve step after step because each step is tested before
// the next one uses it.
bool QuartzelSDKWrapper::printerProfileParamsFromSettings(QuvProfilePrinterParamsRef params,
                                                          const ProfileSettingsInfo& settings)
{
    ParamsFilling filling{params};
    if (!params) {
        logError(LOG_LOCATION, "Error calling QuvProfilePrinterParamsCreate()");
        return false;
    }
    const QuvColorSpace colorSpace = PrinterParamsTables::engineColorSpace(settings.colorSpace());
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsSetProfileVersion(params, settings.profileVersion(), &status);
    if (status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetProfileVersion()");
    QuvProfilePrinterParamsSetEmbeddedProfileVersion(params, settings.embeddedProfileVersion(), &status);
    if (status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetEmbeddedProfileVersion()");
    // Stored in filling before the test, so that fail() also releases an object that came back
    // together with an error status. The black generation below follows the same pattern.
    filling.inkLimit = QuvInkLimitCreate(colorSpace, int(settings.inkLimit()), &status);
    if (!filling.inkLimit || status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvInkLimitCreate()");
    QuvProfilePrinterParamsSetInkLimit(params, filling.inkLimit, &status);
    if (status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetInkLimit()");
    filling.blackGeneration = createBlackGen(settings, status);
    if (!filling.blackGeneration || status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling createBlackGen()");
    QuvProfilePrinterParamsSetBlackGeneration(params, filling.blackGeneration, &status);
    if (status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetBlackGeneration()");
    // A failed extra-ink step has been logged; the parameters go on without names.
    const int extraInks = setPrinterParamsExtraInkGeneration(colorSpace, params, settings);
    // extraInks is -1 for a colour space without extra inks and also after a failure, and both
    // skip the names. With two extra inks it is 2, and the names of inks 1 and 2 are set. Unlike a
    // failed ink generation, failed names end the filling.
    if (extraInks > 0 && !setExtraColorNames(params, settings, extraInks))
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetAdditionalColors()");
    if (const char* failedStep = setPlainValues(params, settings, colorSpace))
        return filling.fail(LOG_LOCATION, failedStep);
    // Both parts have been handed to their setters and are not needed below. Their fields are null
    // after this, so the fail() calls that follow release just the parameters.
    filling.releaseParts();
    const QMap<QString, QString> attributes = settings.toCustomAttributes();
    if (!attributes.isEmpty() && mergeCustomAttributes(params, attributes) != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Failed to set custom attributes into the profile params.");
    QuvProfilePrinterParamsSetEnableCxfData(params, settings.enableCxfData(), &status);
    if (status != KZR_SUCCESS)
        return filling.fail(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetEnableCxfData()");
    return true;
}

// Returns a black generation that the caller has to release, or null. The caller must test the
// pointer as well as the status.
QuvBlackGenerationRef QuartzelSDKWrapper::createBlackGen(const ProfileSettingsInfo& settings, KZRStatus& status)
{
    // Negative types count as too large.
    if (unsigned(settings.blackType()) >= 3u) {
        // Types 0, 1 and 2 get past the test. With a 32-bit int, -1 turns into 4294967295 as
        // unsigned and is refused just like 3.
        status = KZRStatus(47);
        return nullptr;
    }
    const QList<BlackCoordinate> points = settings.blackCoordinates();
    // One entry per point, allocated beforehand, because blackCurvePointArrays() gets raw pointers
    // and cannot grow the vectors. The engine is then given the count it returns, not
    // points.size().
    QVector<double> x(points.size());
    QVector<double> y(points.size());
    const int count = QuartzelUtilities::blackCurvePointArrays(points, x.data(), y.data());
    return QuvBlackGenerationCreate(settings.useMaximumBlack, settings.intelligentBlack(), x.constData(),
                                    y.constData(), count, PrinterParamsTables::strengthCode(settings.blackCurveType()),
                                    double(settings.blackWidth()), &status);
}

// Sets an ink generation for each extra ink of the colour space and returns their number. The
// result -1 stands for no extra inks as well as for a failure, and only the log tells them apart.
// A failure at ink 3 leaves inks 1 and 2 set in params.
int QuartzelSDKWrapper::setPrinterParamsExtraInkGeneration(QuvColorSpace colorSpace, QuvProfilePrinterParamsRef params,
                                                           const ProfileSettingsInfo& settings)
{
    const int count = PrinterParamsTables::extraInkCount(colorSpace);
    if (count == 0)
        return -1;
    for (int ink = 1; ink <= count; ++ink) {
        const PlusNColor color = settings.plusNColor(ink);
        // The settings keep just a preset number for the curve; the preset supplies the points as
        // two parallel arrays. curve has to stay alive through the create call, which gets
        // pointers into it.
        const PrinterParamsTables::InkCurve curve = PrinterParamsTables::inkCurvePreset(color.inkCurve);
        KZRStatus status = KZR_SUCCESS;
        QuvInkGenerationRef generation =
            QuvInkGenerationCreate(color.intelligentInk, curve.amounts.constData(), curve.positions.constData(),
                                   curve.amounts.size(), &status, color.neutralAmount, color.hueLikeness);
        if (!generation || status != KZR_SUCCESS) {
            if (generation)
                QuvInkGenerationRelease(generation);
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error %1 in QuvInkGenerationCreate()").arg(status));
            return -1;
        }
        QuvProfilePrinterParamsSetExtraColorInkGeneration(params, generation, ink, &status);
        // Released before the status is looked at, so neither the error return nor the next turn
        // of the loop leaves it behind.
        QuvInkGenerationRelease(generation);
        if (status != KZR_SUCCESS) {
            Logger::mainLog()->error(
                LOG_LOCATION,
                QStringLiteral("Error %1 in QuvProfilePrinterParamsSetExtraColorInkGeneration()").arg(status));
            return -1;
        }
    }
    return count;
}

// Makes a light that suits the kind of illuminant, wraps it in an environment and returns that for
// the caller to release. Null is the sign of failure: status can still be KZR_SUCCESS when the
// engine gives no object and reports no error, so a test of status alone is not enough.
QuvViewingEnvironmentRef QuartzelSDKWrapper::createViewingEnvRef(const ViewingIlluminant& illuminant,
                                                                 KZRStatus& status)
{
    QuvIlluminantRef light = nullptr;
    status = KZR_SUCCESS;
    switch (illuminant.kind()) {
    case ViewingIlluminant::StandardKind:
        light = QuvIlluminantCreateForStandard(QuvIlluminantType(illuminant.illuminantType()), &status);
        break;
    case ViewingIlluminant::DaylightKind:
        light = QuvIlluminantCreateForDaylight(illuminant.daylightTemperature(), &status);
        break;
    case ViewingIlluminant::MeasuredKind: {
        Quvx::SpectralColorValue spectrum = illuminant.spectrum();
        light = QuvIlluminantCreateForCustom(spectrum, &status);
        // Only a light that was really made gets a name. If its creation failed, the break leads
        // to the common test after the switch, which logs the code and returns null.
        if (light && status == KZR_SUCCESS) {
            EngineString name(illuminant.name());
            QuvIlluminantSetName(light, name.uniString(), &status);
            if (status != KZR_SUCCESS) {
                Logger::mainLog()->error(LOG_LOCATION, QString());
                // This return bypasses the common test, so the light has to be released here.
                // status keeps the code of the failed naming for the caller.
                QuvIlluminantRelease(light);
                return nullptr;
            }
        }
        break;
    }
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown illuminant type"));
        // No engine call has run on this path, so the error is set by hand; status would otherwise
        // still hold the KZR_SUCCESS from the start.
        status = KZR_FAILURE;
        return nullptr;
    }
    if (!light || status != KZR_SUCCESS) {
        if (light)
            QuvIlluminantRelease(light);
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to construct illuminant ref. Error code") + statusName(status));
        return nullptr;
    }
    QuvViewingEnvironmentRef environment = QuvViewingEnvironmentCreateWithIlluminant(light, &status);
    // The light is needed only to make the environment. Releasing it before the test leaves the
    // returns below with nothing but the environment to care for.
    QuvIlluminantRelease(light);
    if (!environment || status != KZR_SUCCESS) {
        if (environment)
            QuvViewingEnvironmentRelease(environment);
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to create the viewing env. Error code") + statusName(status));
        return nullptr;
    }
    return environment;
}

// Does not release params: on false they are still the caller's, possibly with the illuminant
// already set, since the attribute merge comes after it.
bool QuartzelSDKWrapper::setPrinterParamsViewIlluminant(QuvProfilePrinterParamsRef params,
                                                        const ViewingIlluminant& illuminant)
{
    KZRStatus status = KZR_SUCCESS;
    QuvViewingEnvironmentRef environment = createViewingEnvRef(illuminant, status);
    if (!environment || status != KZR_SUCCESS) {
        logError(LOG_LOCATION, "Error calling createViewingEnvRef()");
        return false;
    }
    QuvProfilePrinterParamsSetViewIlluminant(params, environment, &status);
    QuvViewingEnvironmentRelease(environment);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetViewIlluminant()");
        return false;
    }
    // The illuminant's attributes are empty; merging them makes sure the
    // parameters carry an attribute map.
    if (mergeCustomAttributes(params, QMap<QString, QString>()) != KZR_SUCCESS) {
        logError(LOG_LOCATION, "Error calling QuvProfilePrinterParamsSetCustomAttributes()");
        return false;
    }
    return true;
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(&status);
    if (!params)
        return nullptr;
    // No release on failure, because printerProfileParamsFromSettings() has already done it;
    // another one here would release the parameters twice.
    return printerProfileParamsFromSettings(params, settings) ? params : nullptr;
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                                          const ViewingIlluminant& illuminant)
{
    QuvProfilePrinterParamsRef params = createPrinterProfileParams(settings);
    // Here the release is needed, in contrast to the overload above, because a failed
    // setPrinterParamsViewIlluminant() leaves the parameters alive.
    if (params && !setPrinterParamsViewIlluminant(params, illuminant)) {
        QuvProfilePrinterParamsRelease(params);
        return nullptr;
    }
    return params;
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                                          const ViewingIlluminant& illuminant,
                                                                          const TestChartInfo& chart)
{
    return createPrinterProfileParams(settings, illuminant, chart, QMap<QString, QString>());
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createPrinterProfileParams(const ProfileSettingsInfo& settings,
                                                                          const ViewingIlluminant& illuminant,
                                                                          const TestChartInfo& chart,
                                                                          const QMap<QString, QString>& attributes)
{
    QuvProfilePrinterParamsRef params = createPrinterProfileParams(settings, illuminant);
    if (!params) {
        logError(LOG_LOCATION, "Failed to create profile params ref from profile setting.");
        return nullptr;
    }
    // The caller's attributes go in after the chart's, and QMap::insert() replaces the value of an
    // existing key, so the caller wins. Chart values {a: 1, b: 2} and caller values {b: 3} give
    // {a: 1, b: 3}.
    QMap<QString, QString> combined = chart.toAttributeMap();
    for (auto entry = attributes.constBegin(); entry != attributes.constEnd(); ++entry)
        combined.insert(entry.key(), entry.value());
    if (mergeCustomAttributes(params, combined) != KZR_SUCCESS) {
        logError(LOG_LOCATION, "Failed to set custom attributes into the profile params.");
        QuvProfilePrinterParamsRelease(params);
        return nullptr;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsSetEnableCxfData(params, settings.enableCxfData(), &status);
    CxfWrapper::getInstance()->setNColorNames(params, chart);
    return params;
}

// Makes parameters that carry a viewing illuminant and an attribute map, with no profile settings
// applied. The caller has to release them.
QuvProfilePrinterParamsRef QuartzelSDKWrapper::createViewIlluminantParams(const ViewingIlluminant& illuminant)
{
    KZRStatus status = KZR_SUCCESS;
    QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(&status);
    if (!params || status != KZR_SUCCESS) {
        if (params)
            QuvProfilePrinterParamsRelease(params);
        logError(LOG_LOCATION, "Error calling QuvProfilePrinterParamsCreate()");
        return nullptr;
    }
    if (!setPrinterParamsViewIlluminant(params, illuminant)) {
        QuvProfilePrinterParamsRelease(params);
        return nullptr;
    }
    return params;
}

QuvProfilePrinterParamsRef QuartzelSDKWrapper::createDefaultPrinterProfileParams(int colorSpaceIndex,
                                                                                 const PlusNColorInfo* inks)
{
    ProfileSettingsInfo settings;
    // The reset comes first, so that the inks and the colour space are laid over the default
    // values. Null inks are allowed and just skip setPlusNColorInfo().
    settings.reset(true);
    if (inks)
        settings.setPlusNColorInfo(inks);
    settings.setColorSpace(colorSpaceIndex);
    return createPrinterProfileParams(settings);
}

// Both engine strings are locals that live until the add call has returned. The outcome is neither
// tested nor logged here, so the caller has to look at status.
void QuartzelSDKWrapper::addCStringNameValue(QuvNameValueMapRef map, const char* name, const QString& value,
                                             KZRStatus& status)
{
    EngineString engineName{QString::fromUtf8(name)};
    EngineString engineValue(value);
    QuvNameValueMapAddValue(map, engineName.uniString(), engineValue.uniString(), &status);
}
